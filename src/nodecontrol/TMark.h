#pragma once

#include <QLineF>
#include <QPainterPath>
#include <QPolygon>
#include <QRectF>
#include <QVariantMap>
#include <QWidget>

#include <array>
#include <optional>

#if defined(TILEMARK_LIBRARY)
#define TILEMARK_EXPORT Q_DECL_EXPORT
#else
#define TILEMARK_EXPORT Q_DECL_IMPORT
#endif

class QLabel;
class QPainter;
class QPlainTextEdit;

// The node control: draws one node of a scenario graph as the shape of its
// node type, clips its window to that shape (so clicks beside the shape reach
// the canvas behind it) and raises its pointer, key and text events to the
// window that holds it.
//
// The host speaks twips: event positions are twips from the control's top left
// corner, and the layout of the inner parts is kept in twips. Pixels and twips
// are converted with the twips-per-pixel factors set by setTwipsPerPixel.
// Colours are Windows colour values (0x00BBGGRR; 0x800000nn is system colour nn).
class TILEMARK_EXPORT TMark : public QWidget {
    Q_OBJECT
    // In the order of the control's interface.
    Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
    Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)
    Q_PROPERTY(QFont Font READ Font WRITE setFont)
    Q_PROPERTY(int BackStyle READ BackStyle WRITE setBackStyle)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(quintptr hwnd READ hwnd)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)
    Q_PROPERTY(QString ToolTipText READ ToolTipText WRITE setToolTipText)
    Q_PROPERTY(int NodeType READ NodeType WRITE setNodeType)
    Q_PROPERTY(QString Text READ Text WRITE setText)

public:
    // The node kinds the control draws; NodeName gives the names as stored.
    enum Node : qint32 {
        Nothing = 0,
        DataType = 1,
        FunctionType = 2,
        Constant = 3,
        Attribute_ = 4,
        Recordset = 5,
        Function_ = 6,
        Parameter = 7,
        Activity = 8,
        Log = 9,
        Comment = 10,
    };
    Q_ENUM(Node)
    // "Data Type", "Attribute_"...; empty for a value outside the enumeration.
    static QString NodeName(int node);

    explicit TMark(QWidget* parent = nullptr);
    ~TMark() override;

    // Twips per pixel, horizontally and vertically, for every control of the
    // library. Until set they follow the primary screen's logical DPI
    // (1440 / DPI). A change shows at a control's next resize or NodeType
    // write. Factors that are not positive and finite are refused.
    static bool setTwipsPerPixel(double tx, double ty);
    static double twipsPerPixelX();
    static double twipsPerPixelY();

    // The surface's back colour. A write also colours the caption label, the
    // cylinder parts and the comment box; the node type's colour replaces the
    // surface's at the next resize or NodeType write.
    quint32 BackColor() const;
    void setBackColor(quint32 color);
    // The caption's text colour.
    quint32 ForeColor() const;
    void setForeColor(quint32 color);
    // Whether the surface takes mouse and keyboard input; written with
    // QWidget::setEnabled.
    bool Enabled() const;
    // The caption's font; written with QWidget::setFont (the comment box keeps
    // its own). Without a font of its own the control shows its container's.
    QFont Font() const;
    // 0 transparent, 1 opaque; other values are refused (false).
    int BackStyle() const;
    bool setBackStyle(int style);
    // 0 none, 1 single line; other values are refused (false).
    int BorderStyle() const;
    bool setBorderStyle(int style);
    Q_INVOKABLE void Refresh();
    QString Caption() const;
    void setCaption(const QString& caption);
    // The native handle of the control's window: 0 while it has none (the
    // control is drawn inside its container's window unless made native).
    quintptr hwnd() const;
    // The system pointers by number: 0 default, 1 arrow, 2 cross, 3 I-beam,
    // 5 and 15 four-way arrow, 6 to 9 the sizing pointers, 10 up arrow,
    // 11 hourglass, 12 no drop, 13 arrow and hourglass, 14 arrow and question
    // mark, 99 custom (no icon: default). Other values are refused (false).
    int MousePointer() const;
    bool setMousePointer(int pointer);
    // Shown while the pointer rests on the caption.
    QString ToolTipText() const;
    void setToolTipText(const QString& text);
    // The stored node type. A value outside -32768..32767 is refused (false,
    // an overflow) before anything changes; any other is stored and drawn
    // (values outside the enumeration draw nothing).
    int NodeType() const;
    bool setNodeType(int node);
    // The comment box's text, with CR LF line breaks.
    QString Text() const;
    void setText(const QString& text);

    // The persisted property set: names in their stored order, defaults, the
    // values that differ from their defaults, and reading a stored set back.
    // Reading gives an absent name its default. A value that cannot be taken
    // (wrong type, out of range) leaves its property as it was, the rest is
    // read, and the answer is false. Reading draws nothing: a stored NodeType
    // shows at the next resize or NodeType write.
    static const QStringList& propertyNames();
    QVariant propertyDefault(const QString& name) const;
    QVariantMap writeProperties() const;
    bool readProperties(const QVariantMap& bag);

    // The inner parts, for inspection. StackingOrder lists them front to back;
    // the comment box is in front of all whenever shown.
    enum class Part { Label1, LogImage, RSLine0, RSLine1, RSOval0, RSRect, Shape1, RSOval1, txtComment };
    enum class ShapeForm { Rectangle, Oval, Circle };
    struct PartState {
        bool visible = false;
        QRectF bounds;      // twips: Left, Top, Width, Height (not for lines)
        QLineF line;        // twips: X1, Y1, X2, Y2 (lines only)
        quint32 color = 0;  // back colour (fill of the shapes)
    };
    static const std::array<Part, 9>& StackingOrder();
    const PartState& part(Part which) const;
    ShapeForm Shape1Form() const;
    Qt::Alignment captionAlignment() const;

signals:
    // The nine events of the control. Button: 1 left, 2 right, 4 middle (the
    // buttons held, for MouseMove); Shift: 1 Shift, 2 Ctrl, 4 Alt; X, Y in
    // twips from the control's top left corner. KeyCode is the Windows
    // virtual-key code (46 Delete); KeyAscii the character typed.
    void TextChange();
    void Click();
    void DblClick();
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

    // A property was written: the container should store the property set.
    void PropertyChanged(const QString& name);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void DrawShape(qint16 node);
    void ShowRecordSetShape();
    void HideRecordSetShape();
    void ArrangeRecordSetShape();

    PartState& state(Part which);
    void layoutParts();
    void placeChildParts();
    void applyCaptionLook();
    void applyCommentLook();
    QColor toQColor(quint32 color) const;
    void raisePointerEvent(QWidget* source, QMouseEvent* event, QPointF partPixels, QPointF partTwips);
    void paintPart(QPainter& painter, Part which) const;
    void markChanged(const char* name);

    std::array<PartState, 9> m_parts;
    QLabel* m_label = nullptr;
    QPlainTextEdit* m_txtComment = nullptr;

    qint16 m_nodeType = 0;
    quint32 m_backColor = 0x8000000F;
    quint32 m_foreColor = 0x80000012;
    int m_backStyle = 1;
    int m_borderStyle = 0;
    int m_mousePointer = 0;
    ShapeForm m_shape1Form = ShapeForm::Rectangle;
    Qt::Alignment m_captionAlignment = Qt::AlignHCenter;

    // The window region last built, its outline for antialiased painting and
    // the activity triangle's corners. No region: the whole window shows.
    std::optional<QPainterPath> m_regionOutline;
    QPolygon m_triangle;

    QWidget* m_leftPressedOn = nullptr;  // a click needs press and release on one part
    bool m_reading = false;              // reading a stored set marks nothing changed
    bool m_lastEnabled = true;
    QFont m_lastFont;
};

// Creates a control of the library by its programmatic identifier
// ("Tilemark.TMark"); null for any other identifier.
TILEMARK_EXPORT QWidget* CreateTilemarkControl(const QString& progId, QWidget* parent);
