#pragma once

#include "canvas/ControlArray.h"

#include <QPixmap>
#include <QPointer>
#include <QScrollBar>
#include <QWidget>

class LineControl;

// The kinds of control a drawing window is made of. Pointer events carry the
// button code, the shift code and X, Y in twips from the control's top left
// corner (platform/PointerCodes.h).

// A control that raises the pointer events. The second press of a left
// double click raises nothing, as a double click is no second press.
class PointerControl : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void MouseDown(int button, int shift, double x, double y);
    // button: the buttons held.
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

// The drawing surface: holds the nodes, edge boxes and the other controls of
// the drawing and paints the line controls beneath them, the grab marker last.
class DrawingSurface final : public PointerControl {
    Q_OBJECT
public:
    explicit DrawingSurface(QWidget* parent);

    void setLineControls(const ControlArray<LineControl>* lines, const LineControl* marker);
    // Repaints the pixels a line control covered or covers now.
    void invalidate(const QRect& pixels);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ControlArray<LineControl>* m_lines = nullptr;
    const LineControl* m_marker = nullptr;
};

// A line control: no widget, no events; the surface paints it between its
// two points, in twips of the surface. Loaded elements start hidden.
class LineControl {
public:
    explicit LineControl(DrawingSurface* surface) : m_surface(surface) {}

    double X1() const { return m_x1; }
    double Y1() const { return m_y1; }
    double X2() const { return m_x2; }
    double Y2() const { return m_y2; }
    void setX1(double x) { change([&] { m_x1 = x; }); }
    void setY1(double y) { change([&] { m_y1 = y; }); }
    void setX2(double x) { change([&] { m_x2 = x; }); }
    void setY2(double y) { change([&] { m_y2 = y; }); }

    bool Visible() const { return m_visible; }
    void setVisible(bool visible) { change([&] { m_visible = visible; }); }
    // A Windows colour value.
    quint32 BorderColor() const { return m_color; }
    void setBorderColor(quint32 color) { change([&] { m_color = color; }); }
    // Pixels.
    int BorderWidth() const { return m_width; }
    void setBorderWidth(int width) { change([&] { m_width = width; }); }
    // 0 transparent, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot, 6 inside solid.
    int BorderStyle() const { return m_style; }
    void setBorderStyle(int style) { change([&] { m_style = style; }); }
    void Refresh() const;

    // Colour, width and style of the model; hidden.
    void CopyLook(const LineControl& model);
    void Paint(QPainter& painter, const QPalette& palette) const;
    // The pixels it covers on its surface.
    QRect PixelBounds() const;

private:
    template <typename Change>
    void change(Change&& apply)
    {
        const bool shown = m_visible;
        const QRect before = shown ? PixelBounds() : QRect();
        apply();
        if (m_surface && (shown || m_visible))
            m_surface->invalidate(before.united(PixelBounds()));
    }

    QPointer<DrawingSurface> m_surface;
    double m_x1 = 0;
    double m_y1 = 0;
    double m_x2 = 0;
    double m_y2 = 0;
    bool m_visible = true;
    quint32 m_color = 0x80000008; // window text
    int m_width = 1;
    int m_style = 1;
};

// An edge box: an image control without background. It shows its picture
// and, by its border style and appearance, a single or a sunken border.
class EdgeBox final : public PointerControl {
    Q_OBJECT
public:
    explicit EdgeBox(QWidget* parent);

    QPixmap Picture() const { return m_picture; }
    void setPicture(const QPixmap& picture);
    // 0 none, 1 fixed single.
    int BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(int style);
    // 0 flat, 1 3D.
    int Appearance() const { return m_appearance; }
    void setAppearance(int appearance);

    void CopyLook(const EdgeBox& model);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    int m_borderStyle = 0;
    int m_appearance = 0;
};

// A transparent rectangle with only its border drawn: the resize ghost and
// the rubber band. It takes no pointer events and shows above the nodes.
class BorderFrame final : public QWidget {
    Q_OBJECT
public:
    BorderFrame(Qt::PenStyle style, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Qt::PenStyle m_style;
};

// The focus sink: takes the keyboard focus away from the nodes, painted in
// the surface's colour so it does not show.
class FocusSink final : public QWidget {
    Q_OBJECT
public:
    explicit FocusSink(QWidget* parent);

signals:
    void KeyUp(int keyCode, int shift);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

// The corner handle between the scroll bars, which resizes the surface.
class CornerHandle final : public PointerControl {
    Q_OBJECT
public:
    explicit CornerHandle(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A scroll bar whose maximum may be set below its minimum of 0: the bar then
// keeps the value 0 and reports the maximum it was given. The changes are
// twips; a change below 1 moves by 1.
class CanvasScrollBar final : public QScrollBar {
    Q_OBJECT
public:
    CanvasScrollBar(Qt::Orientation orientation, QWidget* parent);

    int Max() const { return m_max; }
    void setMax(int max);
    int Value() const { return value(); }
    void setValue(int value) { QScrollBar::setValue(value); }
    int SmallChange() const { return m_smallChange; }
    void setSmallChange(int change);
    int LargeChange() const { return m_largeChange; }
    void setLargeChange(int change);

private:
    int m_max = 0;
    int m_smallChange = 1;
    int m_largeChange = 1;
};
