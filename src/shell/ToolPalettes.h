#pragma once

#include "platform/SingleWindow.h"

#include <QList>
#include <QString>
#include <QWidget>

class QAction;
class QActionGroup;
class QMenu;
class QToolButton;

// Where a tool palette lies: floating, back in the main window's cool bar,
// or along the left, right or bottom edge of the main window's client area.
enum DockCode : int { DockNone = 0, DockUp = 1, DockLeft = 2, DockRight = 3, DockDown = 4 };

// A palette's tool bar: buttons of one tool group (pressing one releases the
// others), each a checkable QAction named by its key, laid out in rows that
// wrap at the bar's width, so a bar one button wide is a column. A right
// button pressed over the bar or one of its buttons is reported.
class PaletteBar final : public QWidget {
    Q_OBJECT
public:
    explicit PaletteBar(QWidget* parent);

    QAction* AddButton(const QString& key, const QString& tooltip);
    // Every button takes this size, in pixels.
    QSize ButtonSize() const;
    // The height the rows of buttons take at that width, in pixels.
    int RowsHeight(int width) const;
    // The button widget of a button, for the mouse.
    QToolButton* ButtonWidget(const QAction* button) const;
    // Lays the buttons out at the bar's width; a hidden bar gets no resize
    // events to do it.
    void LayoutButtons();

signals:
    void ButtonClick(QAction* button);
    void RightButtonDown(QPoint screenPos);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int ButtonsPerRow(int width) const;

    QActionGroup* m_group = nullptr;
    QList<QToolButton*> m_buttons;
};

// A floating top-most tool window with a copy of the node or edge tools,
// shown instead of its band of the main window's cool bar. It exists, hidden,
// whenever its buttons are set, shown or not. Positions and sizes of the dock
// commands are twips of the outer window (frame included); Left and Top are
// screen positions.
class ToolPalette : public QWidget {
    Q_OBJECT
public:
    // The dock state; written only by the palette itself.
    int Docked = DockNone;

    // The dock commands, also run by the "Docking" menu's items. Each moves
    // and resizes the window (shown or hidden) and marks its own item.
    void DockL_Click();
    void DockR_Click();
    void DockD_Click();
    // Back into the main window's cool bar: the palette closes.
    void DockU_Click();

    // "EdgeBar" or "NodeBar".
    PaletteBar& ToolBar() const { return *m_bar; }
    // The "Docking" menu, shown only as a popup, and its item of a command.
    QMenu& Dock() const { return *m_dock; }
    QAction* DockItem(DockCode code) const;

    // The outer window in twips.
    double Left() const;
    double Top() const;
    double Width() const;
    double Height() const;
    // The tool bar's button width and height in twips.
    double ButtonWidth() const;
    double ButtonHeight() const;

    // A click on a tool button, by key: the main window's bars follow and the
    // key becomes the current tool; the focus stays where it is.
    void ToolBar_ButtonClick(const QString& key);
    // The tool bar's mouse report: the right button pops up "Docking".
    void ToolBar_MouseDown(int button, QPoint screenPos);

    struct Design;

protected:
    explicit ToolPalette(const Design& design);
    // Floating where it is: neither moved nor resized.
    void DockNo_Click();
    // The close step: never refused; the band comes back into the cool bar.
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Load();
    // The tool bar fills the window's width and takes the rows it needs.
    void FitToolBar();
    void Place(double left, double top, double width, double height);
    void SetCheckMarks(DockCode code);

    const Design& m_design;
    PaletteBar* m_bar = nullptr;
    QMenu* m_dock = nullptr;
};

// The node tools' palette, "Nodes".
class NodeForm final : public ToolPalette, public SingleWindow<NodeForm> {
    Q_OBJECT
    friend class SingleWindow<NodeForm>;
    NodeForm();
};

// The edge tools' palette, "Edges".
class EdgeForm final : public ToolPalette, public SingleWindow<EdgeForm> {
    Q_OBJECT
    friend class SingleWindow<EdgeForm>;
    EdgeForm();

public:
    using ToolPalette::DockNo_Click;
};
