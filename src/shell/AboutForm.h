#pragma once

#include "shell/SingleWindow.h"

#include <QWidget>

// The about box: one window, shown without blocking and without an owner.
class AboutForm final : public QWidget, public SingleWindow<AboutForm> {
    Q_OBJECT
    friend class SingleWindow<AboutForm>;
    AboutForm() = default;
};

// The Help menus' "About": shows the about box. It has no content yet, so
// nothing is shown.
void ShowAboutForm();
