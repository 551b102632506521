#pragma once

#include "shell/SingleWindow.h"

#include <QWidget>

// The login to a source database, opened from the recordset editor; the main
// window's exit closes it.
class frmDBLogin final : public QWidget, public SingleWindow<frmDBLogin> {
    Q_OBJECT
    friend class SingleWindow<frmDBLogin>;
    frmDBLogin() = default;
};
