#pragma once

#include <QWidget>

#if defined(TILEMARK_LIBRARY)
#define TILEMARK_EXPORT Q_DECL_EXPORT
#else
#define TILEMARK_EXPORT Q_DECL_IMPORT
#endif

// The node control: draws one node of a canvas as the shape of its node type.
class TILEMARK_EXPORT TMark : public QWidget {
    Q_OBJECT
public:
    explicit TMark(QWidget* parent = nullptr);
};

// Creates a control of the library by its programmatic identifier
// ("Tilemark.TMark"); null for any other identifier.
TILEMARK_EXPORT QWidget* CreateTilemarkControl(const QString& progId, QWidget* parent);
