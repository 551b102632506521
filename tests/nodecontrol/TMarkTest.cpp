/*
 * Drives the node control TMark as a host would: it sets properties, sends pointer and key events
 * and reads back signals, part geometry, window regions and painted pixels. Sizes and event
 * positions are in twips, converted by factors that are static and so shared by all controls; with
 * 15 twips per pixel a node of 1050 by 450 twips takes 70 by 30 pixels. Setting a node type draws
 * it, which decides the visible parts, surface colour, caption look and region, and a resize lays
 * the parts out and draws the type again. Reading a stored property set does not draw.
 */
#include "TMark.h"

#include "TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <ostream>

// Readable failures of texts and lists of texts.
void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

using Part = TMark::Part;

// A white canvas holding node controls, shown offscreen so that sizes take
// effect at once. Each test starts at 15 twips per pixel.
class TMarkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The factors are static, so a value left by another test would change every size and
        // position measured here.
        TMark::setTwipsPerPixel(15, 15);
        canvas.setAutoFillBackground(true);
        QPalette pal = canvas.palette();
        // White shows wherever a control's region lets the canvas through, which the pixel checks
        // below rely on.
        pal.setColor(QPalette::Window, Qt::white);
        canvas.setPalette(pal);
        canvas.resize(900, 400);
        canvas.show();
    }
    // Tests outside this fixture use the same static factors, so they are put back here even when
    // a test stopped at a failed assertion.
    void TearDown() override { TMark::setTwipsPerPixel(15, 15); }

    // A control of w by h twips at the current factors, of the given type.
    TMark* place(double w, double h, int nodeType = TMark::Nothing, QPoint at = {})
    {
        // The canvas owns the control and deletes it with itself, so a test deletes one only to
        // clear the space for the next.
        auto* mark = new TMark(&canvas);
        mark->move(at);
        // Twips become whole pixels: 1050 by 450 at 15 twips per pixel gives 70 by 30. The size is
        // set before the type, so that the type is drawn at its final size.
        mark->resize(int(std::lround(w / TMark::twipsPerPixelX())), int(std::lround(h / TMark::twipsPerPixelY())));
        mark->show();
        // Nothing is the type a new control already has. Leaving it unset keeps the control
        // undrawn, with the colours and the empty mask that the tests on defaults and regions
        // expect.
        if (nodeType != TMark::Nothing) {
            // ASSERT_TRUE cannot be used here, because it returns without a value and this
            // function must return the control.
            EXPECT_TRUE(mark->setNodeType(nodeType));
        }
        return mark;
    }

    // The inner widgets are found by object name, so renaming them in the control makes these
    // helpers return null.
    static QLabel* caption(TMark* mark) { return mark->findChild<QLabel*>(QStringLiteral("Label1")); }
    static QPlainTextEdit* commentBox(TMark* mark)
    {
        return mark->findChild<QPlainTextEdit*>(QStringLiteral("txtComment"));
    }

    QWidget canvas;
};

// Records the control's events in the order they are raised, while it lives.
struct EventLog {
    QStringList events;
    // Context object of the connections below: when it is destroyed they are cut, so a control
    // that outlives the log does not write into it. It is declared after events and therefore
    // destroyed before the list.
    QObject alive;
    explicit EventLog(TMark* mark)
    {
        QObject::connect(mark, &TMark::Click, &alive, [this] { events << "Click"; });
        QObject::connect(mark, &TMark::DblClick, &alive, [this] { events << "DblClick"; });
        QObject::connect(mark, &TMark::TextChange, &alive, [this] { events << "TextChange"; });
        QObject::connect(mark, &TMark::KeyDown, &alive, [this](int k, int s) { events << QString("KeyDown %1 %2").arg(k).arg(s); });
        QObject::connect(mark, &TMark::KeyPress, &alive, [this](int a) { events << QString("KeyPress %1").arg(a); });
        QObject::connect(mark, &TMark::KeyUp, &alive, [this](int k, int s) { events << QString("KeyUp %1 %2").arg(k).arg(s); });
        // Builds one slot for each pointer signal, tagged with its name. An entry reads as name,
        // button, shift state, x and y, for example "MouseDown 2 2 115 130".
        const auto pointer = [this](const char* name) {
            return [this, name](int b, int s, float x, float y) {
                events << QString("%1 %2 %3 %4 %5").arg(name).arg(b).arg(s).arg(double(x)).arg(double(y));
            };
        };
        QObject::connect(mark, &TMark::MouseDown, &alive, pointer("MouseDown"));
        QObject::connect(mark, &TMark::MouseMove, &alive, pointer("MouseMove"));
        QObject::connect(mark, &TMark::MouseUp, &alive, pointer("MouseUp"));
    }
};

void SendMove(QWidget* target, QPoint pos, Qt::MouseButtons held, Qt::KeyboardModifiers mods = {})
{
    // A move has no button that caused it, hence NoButton, and the pressed buttons travel in the
    // held state. QTest::mouseMove takes neither buttons nor modifiers, so the event is built by
    // hand.
    QMouseEvent move(QEvent::MouseMove, QPointF(pos), target->mapToGlobal(QPointF(pos)), Qt::NoButton, held, mods);
    QApplication::sendEvent(target, &move);
}

// What the window system delivers for a double click: its second press comes
// as a double-click event.
void DoubleClick(QWidget* target, QPoint pos)
{
    const QPointF global = target->mapToGlobal(QPointF(pos));
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // The buttons state of a Qt mouse event describes the moment after it, so a release of the
        // last button reports none.
        const bool down = type != QEvent::MouseButtonRelease;
        QMouseEvent event(type, QPointF(pos), global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton, {});
        QApplication::sendEvent(target, &event);
    }
}

// A key typed with the modifiers already held.
void TypeKey(QWidget* target, int key, Qt::KeyboardModifiers mods = {}, const QString& text = {})
{
    // The event goes straight to the widget, so it needs no focus. Keys such as Delete are sent
    // with no text, and the control then raises no KeyPress for them.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(target, &release);
}

} // namespace

TEST(TilemarkLibrary, CreatesItsControlByProgrammaticIdentifier)
{
    QWidget host;
    // The host is declared first, so the pointer deletes the control before the host goes; the
    // control then leaves its parent's child list and is not deleted twice.
    std::unique_ptr<QWidget> made(CreateTilemarkControl(QStringLiteral("Tilemark.TMark"), &host));
    EXPECT_NE(qobject_cast<TMark*>(made.get()), nullptr);
    EXPECT_EQ(made->parentWidget(), &host);
    // The identifier matches in any letter case, and a control without a parent belongs to the
    // caller.
    std::unique_ptr<QWidget> anyCase(CreateTilemarkControl(QStringLiteral("tilemark.tmark"), nullptr));
    EXPECT_NE(qobject_cast<TMark*>(anyCase.get()), nullptr);
    EXPECT_EQ(CreateTilemarkControl(QStringLiteral("Tilemark.Other"), nullptr), nullptr);
    EXPECT_EQ(CreateTilemarkControl(QString(), nullptr), nullptr);
}

TEST(TilemarkLibrary, NodeEnumerationKeepsItsStoredNames)
{
    const QStringList names = {"Nothing",   "Data Type", "Function Type", "Constant", "Attribute_", "Recordset",
                               "Function_", "Parameter", "Activity",      "Log",      "Comment"};
    // The index in the list is the enumeration value, so a reordered or inserted enumerator shows
    // up as a wrong name.
    for (int v = 0; v < names.size(); ++v)
        EXPECT_EQ(TMark::NodeName(v), names[v]) << v;
    // -1 and 11 are the neighbours of the valid range 0 to 10 and give an empty name.
    EXPECT_EQ(TMark::NodeName(-1), QString());
    EXPECT_EQ(TMark::NodeName(11), QString());
    EXPECT_EQ(TMark::Comment, 10);
    EXPECT_EQ(TMark::Activity, 8);
}

TEST(TilemarkLibrary, RefusesTwipsFactorsThatCannotConvert)
{
    // Different factors for the two axes would reveal a mix-up between them.
    EXPECT_TRUE(TMark::setTwipsPerPixel(12, 20));
    EXPECT_EQ(TMark::twipsPerPixelX(), 12);
    EXPECT_EQ(TMark::twipsPerPixelY(), 20);
    for (double bad : {0.0, -15.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        EXPECT_FALSE(TMark::setTwipsPerPixel(bad, 15));
        // The pair is refused as a whole: the valid 15 for x is not taken either, which the check
        // for 12 after the loop shows.
        EXPECT_FALSE(TMark::setTwipsPerPixel(15, bad));
    }
    EXPECT_EQ(TMark::twipsPerPixelX(), 12);
    // This test has no fixture to put the static factors back.
    TMark::setTwipsPerPixel(15, 15);
}

// ---- Events -------------------------------------------------------------

TEST_F(TMarkTest, PressOnCaptionReachesHostShiftedByCaptionsLeftAndTop)
{
    // One twip a pixel, so the press lands on twips (5, 7) of the caption.
    TMark::setTwipsPerPixel(1, 1);
    TMark* mark = place(1050, 450, TMark::Activity);
    // The caption starts 100 twips from the left and the top of the control, which is the shift
    // the press must gain on its way to the host.
    EXPECT_EQ(mark->part(Part::Label1).bounds, QRectF(100, 100, 850, 250));
    QSignalSpy down(mark, &TMark::MouseDown);
    QTest::mousePress(caption(mark), Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
    ASSERT_EQ(down.size(), 1);
    EXPECT_EQ(down[0][0].toInt(), 1);
    EXPECT_EQ(down[0][1].toInt(), 0);
    // 5 twips inside the caption plus its left edge at 100 give 105, and 7 plus its top at 100
    // give 107.
    EXPECT_EQ(down[0][2].toFloat(), 105.0f);
    EXPECT_EQ(down[0][3].toFloat(), 107.0f);
    // Else QTest keeps the button down for the tests after.
    QTest::mouseRelease(caption(mark), Qt::LeftButton, Qt::NoModifier, QPoint(5, 7));
}

TEST_F(TMarkTest, PointerEventsCarryButtonShiftAndControlTwipsFromEveryPart)
{
    TMark* mark = place(1050, 450, TMark::Recordset);
    EventLog log(mark);

    // Caption at Left 100, Top 100: its pixel (1, 2) is twips (15, 30) in it.
    QTest::mousePress(caption(mark), Qt::RightButton, Qt::ControlModifier, QPoint(1, 2));
    QTest::mouseRelease(caption(mark), Qt::RightButton, Qt::ControlModifier, QPoint(1, 2));
    // Moves report all held buttons as a sum, left 1 + middle 4 = 5, and the modifiers likewise,
    // shift 1 + alt 4 = 5. Pixel (2, 2) is 30 twips each way, and the caption's offset makes that
    // 130.
    SendMove(caption(mark), QPoint(2, 2), Qt::LeftButton | Qt::MiddleButton, Qt::ShiftModifier | Qt::AltModifier);
    // The surface itself: pixel (3, 2) is twips (45, 30).
    QTest::mousePress(mark, Qt::MiddleButton, Qt::ShiftModifier, QPoint(3, 2));
    QTest::mouseRelease(mark, Qt::MiddleButton, Qt::ShiftModifier | Qt::ControlModifier, QPoint(3, 2));
    SendMove(mark, QPoint(4, 1), Qt::NoButton);
    // Presses and releases name the one button that changed: left 1, right 2, middle 4. Ctrl
    // counts 2 in the shift state, so the release with shift and ctrl reports 3. The caption's
    // positions include its offset of 100, those of the surface do not.
    EXPECT_EQ(log.events, QStringList({
                              "MouseDown 2 2 115 130",
                              "MouseUp 2 2 115 130",
                              "MouseMove 5 5 130 130",
                              "MouseDown 4 1 45 30",
                              "MouseUp 4 3 45 30",
                              "MouseMove 0 0 60 15",
                          }));

    // The comment box at Left 0, Top 0: positions from the box's own corner.
    ASSERT_TRUE(mark->setNodeType(TMark::Comment));
    log.events.clear();
    QWidget* viewport = commentBox(mark)->viewport();
    // The pointer events arrive at the viewport, which may lie inside the box's frame. Mapping to
    // the box gives the position the host is expected to see, at 15 twips a pixel.
    const QPoint inBox = viewport->mapTo(commentBox(mark), QPoint(6, 4));
    QTest::mousePress(viewport, Qt::RightButton, Qt::NoModifier, QPoint(6, 4));
    ASSERT_EQ(log.events.size(), 1);
    EXPECT_EQ(log.events[0], QString("MouseDown 2 0 %1 %2").arg(inBox.x() * 15).arg(inBox.y() * 15));
    QTest::mouseRelease(viewport, Qt::RightButton, Qt::NoModifier, QPoint(6, 4));
}

TEST_F(TMarkTest, ClicksAndDoubleClicksOnSurfaceCaptionAndCommentBoxReachHost)
{
    TMark* mark = place(1500, 750, TMark::Log);
    struct Case {
        const char* name;
        QWidget* target;
    };
    const Case cases[] = {
        {"surface", mark},
        {"caption", caption(mark)},
        {"comment box", nullptr}, // shown below
    };
    for (const Case& c : cases) {
        QWidget* target = c.target;
        // The box is shown only for a comment, so the type changes when its turn comes. The case
        // has to stay last, because the surface and caption rounds run on a control of type Log.
        if (!target) {
            ASSERT_TRUE(mark->setNodeType(TMark::Comment));
            target = commentBox(mark)->viewport();
        }
        EventLog log(mark);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(2, 3));
        DoubleClick(target, QPoint(2, 3));
        QTest::mouseClick(target, Qt::RightButton, Qt::NoModifier, QPoint(2, 3));
        QStringList kinds;
        // Keeps only the event name in front of the first blank, because the positions differ from
        // part to part.
        for (const QString& e : log.events)
            kinds << e.section(' ', 0, 0);
        // A double click's second press is the DblClick; only the left button clicks.
        EXPECT_EQ(kinds, QStringList({"MouseDown", "MouseUp", "Click", "MouseDown", "MouseUp", "Click", "DblClick",
                                      "MouseUp", "MouseDown", "MouseUp"}))
            << c.name;
    }
}

// The window system hands a press to the part under the pointer; Qt turns
// it away from a disabled part only after the control's own watch on its
// caption and comment box has seen it. A control that is disabled, or lies
// in a disabled window, raises nothing from any part.
TEST_F(TMarkTest, ADisabledControlOrOneInADisabledWindowRaisesNothing)
{
    // The events below enter through the native window and are routed by Qt to the part under the
    // pointer, which needs a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    TMark* log = place(1500, 750, TMark::Log, QPoint(10, 10));
    TMark* comment = place(1500, 750, TMark::Comment, QPoint(200, 10));
    QWindow* window = canvas.windowHandle();
    // Positions are taken on the canvas, since the window and not the part receives the events.
    const QPoint onCaption = caption(log)->mapTo(&canvas, caption(log)->rect().center());
    const QPoint inBox = commentBox(comment)->viewport()->mapTo(&canvas, QPoint(6, 4));
    const auto everything = [&] {
        for (const QPoint at : {onCaption, inBox}) {
            QTest::mouseMove(window, at);
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            QTest::mouseDClick(window, Qt::LeftButton, {}, at);
            QTest::mouseClick(window, Qt::RightButton, {}, at);
        }
    };
    // Two ways to the same state: the controls disabled themselves, or their parent widget, which
    // in Qt disables its children with it.
    const struct {
        const char* name;
        std::function<void(bool)> disable;
    } cases[] = {
        {"the controls disabled",
         [&](bool off) {
             log->setEnabled(!off);
             comment->setEnabled(!off);
         }},
        {"their window disabled", [&](bool off) { canvas.setEnabled(!off); }},
    };
    for (const auto& c : cases) {
        EventLog logEvents(log);
        EventLog commentEvents(comment);
        c.disable(true);
        everything();
        EXPECT_EQ(logEvents.events, QStringList()) << c.name;
        EXPECT_EQ(commentEvents.events, QStringList()) << c.name;
        c.disable(false);
        // The same gestures are repeated on the enabled controls. Without this the empty logs
        // could also mean that the pointer had missed the parts.
        everything();
        EXPECT_TRUE(logEvents.events.contains("DblClick")) << c.name << ", enabled again";
        EXPECT_TRUE(commentEvents.events.contains("DblClick")) << c.name << ", enabled again";
    }
}

TEST_F(TMarkTest, KeysOfTheSurfaceReachHostButKeysTypedIntoTheCommentBoxDoNot)
{
    TMark* mark = place(1500, 750, TMark::Comment);
    EventLog log(mark);
    TypeKey(mark, Qt::Key_Delete);
    TypeKey(mark, Qt::Key_A, {}, "a");
    TypeKey(mark, Qt::Key_A, Qt::ShiftModifier, "A");
    TypeKey(mark, Qt::Key_Delete, Qt::ControlModifier);
    TypeKey(mark, Qt::Key_Return, {}, "\r");
    TypeKey(mark, Qt::Key_F2);
    TypeKey(mark, Qt::Key_4, Qt::KeypadModifier, "4");
    TypeKey(mark, Qt::Key_Semicolon, Qt::AltModifier, ";");
    // KeyDown and KeyUp carry Windows virtual-key codes, KeyPress the character: A gives 65 with
    // either letter, but KeyPress 97 for "a" and 65 for "A". Delete and F2 have no character and
    // so no KeyPress. The 4 of the number pad has a code of its own, 100, and the keypad modifier
    // does not show in the shift state.
    EXPECT_EQ(log.events, QStringList({
                              "KeyDown 46 0", "KeyUp 46 0",
                              "KeyDown 65 0", "KeyPress 97", "KeyUp 65 0",
                              "KeyDown 65 1", "KeyPress 65", "KeyUp 65 1",
                              "KeyDown 46 2", "KeyUp 46 2",
                              "KeyDown 13 0", "KeyPress 13", "KeyUp 13 0",
                              "KeyDown 113 0", "KeyUp 113 0",
                              "KeyDown 100 0", "KeyPress 52", "KeyUp 100 0",
                              "KeyDown 186 4", "KeyPress 59", "KeyUp 186 4",
                          }));

    // Auto-repeat raises KeyDown again but KeyUp only at the end.
    log.events.clear();
    // The last argument marks the event as an auto-repeat. The repeated press is passed on, the
    // repeated release is held back.
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(mark, &held);
    QKeyEvent repeatedUp(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(mark, &repeatedUp);
    EXPECT_EQ(log.events, QStringList({"KeyDown 46 0"}));

    log.events.clear();
    QPlainTextEdit* box = commentBox(mark);
    QTest::keyClicks(box, "hi");
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClick(box, Qt::Key_Escape);
    // Two typed letters change the text twice. Delete at the end of the text and Escape change
    // nothing, and none of the keys reaches the host as a key event.
    EXPECT_EQ(log.events, QStringList({"TextChange", "TextChange"}));
    EXPECT_EQ(mark->Text(), "hi");
}

TEST_F(TMarkTest, TextWriteRaisesOneTextChangeAndKeepsCrLfLineBreaks)
{
    TMark* mark = place(1500, 750, TMark::Comment);
    QSignalSpy changes(mark, &TMark::TextChange);
    QSignalSpy marks(mark, &TMark::PropertyChanged);
    mark->setText("First line\r\nsecond line");
    // The write must arrive as a single change, not as one for clearing the old text and one for
    // setting the new.
    EXPECT_EQ(changes.size(), 1);
    EXPECT_EQ(mark->Text(), "First line\r\nsecond line");
    // The editor holds line breaks as a bare line feed, so the control has to turn them back into
    // CR LF when Text is read.
    EXPECT_EQ(commentBox(mark)->toPlainText(), "First line\nsecond line");
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(marks[0][0].toString(), "Text");
}

// ---- Properties -----------------------------------------------------------

TEST_F(TMarkTest, EveryPropertyWriteMarksItsNameChanged)
{
    TMark* mark = place(1050, 450);
    // The name is both the failure label and the text that PropertyChanged must carry, so it has
    // to match the property's exact spelling.
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"BackColor", [&] { mark->setBackColor(0x123456); }},
        {"ForeColor", [&] { mark->setForeColor(0xFF); }},
        {"Enabled", [&] { mark->setEnabled(false); }},
        {"Font", [&] { mark->setFont(QFont("Serif", 15)); }},
        {"BackStyle", [&] { mark->setBackStyle(0); }},
        {"BorderStyle", [&] { mark->setBorderStyle(1); }},
        {"Caption", [&] { mark->setCaption("Orders"); }},
        {"MousePointer", [&] { mark->setMousePointer(5); }},
        {"ToolTipText", [&] { mark->setToolTipText("tip"); }},
        {"NodeType", [&] { mark->setNodeType(TMark::Parameter); }},
        {"Text", [&] { mark->setText("text"); }},
    };
    for (const auto& [name, write] : writes) {
        // A new spy for each write counts that write alone. NodeType also changes colours and
        // caption alignment, yet only its own name may be reported.
        QSignalSpy marks(mark, &TMark::PropertyChanged);
        write();
        ASSERT_EQ(marks.size(), 1) << name;
        EXPECT_EQ(marks[0][0].toString(), name);
    }
}

TEST_F(TMarkTest, PropertiesAreWrittenByNameAndGoToTheirParts)
{
    TMark* mark = place(1050, 450, TMark::Recordset);
    // setProperty answers true only for a property declared in the class; an unknown name would
    // become a dynamic property and answer false.
    EXPECT_TRUE(mark->setProperty("Caption", "Orders"));
    EXPECT_TRUE(mark->setProperty("ToolTipText", "the orders"));
    EXPECT_TRUE(mark->setProperty("NodeType", int(TMark::Activity)));
    EXPECT_TRUE(mark->setProperty("MousePointer", 5));
    EXPECT_EQ(caption(mark)->text(), "Orders");
    EXPECT_EQ(mark->property("Caption").toString(), "Orders");
    // The tooltip belongs to the caption only.
    EXPECT_EQ(caption(mark)->toolTip(), "the orders");
    EXPECT_EQ(mark->toolTip(), QString());
    EXPECT_EQ(mark->NodeType(), TMark::Activity);
    EXPECT_EQ(mark->cursor().shape(), Qt::SizeAllCursor);
    ASSERT_TRUE(mark->setMousePointer(0));
    // Pointer 0 removes the control's own cursor instead of setting an arrow, so the cursor of its
    // parent shows again.
    EXPECT_FALSE(mark->testAttribute(Qt::WA_SetCursor));

    // The caption's font changes, the comment box keeps its own.
    const QFont boxFont = commentBox(mark)->font();
    // The box's font is read before this write, so the comparison below would notice the font
    // spreading to a child it is not meant for.
    mark->setFont(QFont("Serif", 17));
    EXPECT_EQ(mark->Font().pointSize(), 17);
    EXPECT_EQ(caption(mark)->font().pointSize(), 17);
    EXPECT_EQ(commentBox(mark)->font(), boxFont);

    // Caption text is shown as written, never as markup.
    mark->setCaption("<b>x</b>");
    EXPECT_EQ(caption(mark)->textFormat(), Qt::PlainText);
}

TEST_F(TMarkTest, RefusedValuesChangeNothing)
{
    TMark* mark = place(1050, 450, TMark::Activity);
    const QRegion triangle = mark->mask();
    QSignalSpy marks(mark, &TMark::PropertyChanged);
    // The node type is stored as a signed 16-bit number, so 32767 and -32768 are the last values
    // it takes; these lie just outside or far beyond.
    for (int overflow : {40000, 32768, -32769, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()})
        EXPECT_FALSE(mark->setNodeType(overflow)) << overflow;
    EXPECT_FALSE(mark->setMousePointer(16));
    EXPECT_FALSE(mark->setMousePointer(-1));
    EXPECT_FALSE(mark->setBackStyle(2));
    EXPECT_FALSE(mark->setBorderStyle(-1));
    EXPECT_EQ(marks.size(), 0);
    EXPECT_EQ(mark->NodeType(), TMark::Activity);
    // Refused values must not trigger a drawing either: the region is still the activity's
    // triangle.
    EXPECT_EQ(mark->mask(), triangle);
    EXPECT_EQ(mark->MousePointer(), 0);
    EXPECT_EQ(mark->BackStyle(), 1);
    EXPECT_EQ(mark->BorderStyle(), 0);
}

TEST_F(TMarkTest, NodeTypesOutsideTheEnumerationAreStoredButDrawNothing)
{
    TMark* mark = place(1050, 450, TMark::Activity);
    const QRegion triangle = mark->mask();
    // These values fit into 16 bits but name no node type. They are stored and written out, while
    // region, surface colour and caption alignment stay as the activity left them.
    for (int value : {11, 32767, -32768, -1}) {
        ASSERT_TRUE(mark->setNodeType(value));
        EXPECT_EQ(mark->NodeType(), value);
        EXPECT_EQ(mark->writeProperties().value("NodeType").toInt(), value);
        EXPECT_EQ(mark->mask(), triangle);
        EXPECT_EQ(mark->BackColor(), 0x0u);
        EXPECT_EQ(mark->captionAlignment(), Qt::AlignLeft);
    }
    // A resize draws the stored type again, which still draws nothing.
    mark->resize(100, 40);
    EXPECT_EQ(mark->mask(), triangle);
}

TEST_F(TMarkTest, BackColorColoursTheInnerPartsButTheNodeTypeColoursTheSurface)
{
    TMark* activity = place(1050, 450, TMark::Activity);
    activity->setBackColor(0x00FF00);
    EXPECT_EQ(activity->BackColor(), 0x00FF00u);
    for (Part p : {Part::Label1, Part::RSRect, Part::RSOval0, Part::RSOval1, Part::txtComment})
        EXPECT_EQ(activity->part(p).color, 0x00FF00u);
    // One pixel more is enough for a resize, which draws the type again. That puts the surface
    // back to the activity's black, while the inner parts keep the green that was set.
    activity->resize(activity->width() + 1, activity->height());
    EXPECT_EQ(activity->BackColor(), 0x0u);
    EXPECT_EQ(activity->part(Part::Label1).color, 0x00FF00u);

    TMark* recordset = place(1050, 450, TMark::Recordset, QPoint(100, 0));
    recordset->setBackColor(0x80FFFF);
    recordset->resize(recordset->width(), recordset->height() + 1);
    EXPECT_EQ(recordset->BackColor(), 0xFFFFFFu);
    const QImage look = recordset->grab().toImage();
    // Colours are stored with red in the lowest byte: 0x80FFFF is red FF, green FF and blue 80.
    EXPECT_EQ(look.pixelColor(3, 15), QColor(0xFF, 0xFF, 0x80)); // the cylinder
    EXPECT_EQ(look.pixelColor(0, 0), QColor(Qt::white));                                     // the surface
}

// ---- Layout ---------------------------------------------------------------

TEST_F(TMarkTest, LayoutFollowsEveryResizeWithItsFloors)
{
    TMark::setTwipsPerPixel(1, 1); // any twips size is a pixel size
    struct Case {
        int w, h;
        QRectF label, shape1;
    };
    // The caption is the control's width less 200, at least 10, and always 250 high in these
    // cases; its top is (height - 250) / 2, at least 10. So 271 gives 10.5, while 250 gives 0 and
    // is raised to 10. The outline lies 20 inside each edge and is at least 10 each way: 150 gives
    // a width of 110, and 30 would give -10 and is raised to 10.
    const Case cases[] = {
        {1050, 450, {100, 100, 850, 250}, {20, 20, 1010, 410}},
        {150, 450, {100, 100, 10, 250}, {20, 20, 110, 410}},
        {1050, 250, {100, 10, 850, 250}, {20, 20, 1010, 210}},
        {1050, 270, {100, 10, 850, 250}, {20, 20, 1010, 230}},
        {1050, 271, {100, 10.5, 850, 250}, {20, 20, 1010, 231}},
        {30, 30, {100, 10, 10, 250}, {20, 20, 10, 10}},
    };
    // One control goes through all the sizes, so a layout that builds on the previous one instead
    // of the current size would fail from the second case on.
    TMark* mark = place(100, 100, TMark::Recordset);
    for (const Case& c : cases) {
        mark->resize(c.w, c.h);
        EXPECT_EQ(mark->part(Part::Label1).bounds, c.label) << c.w << "x" << c.h;
        EXPECT_EQ(mark->part(Part::Shape1).bounds, c.shape1) << c.w << "x" << c.h;
        EXPECT_EQ(mark->part(Part::LogImage).bounds, QRectF(0, 0, c.w, c.h));
        EXPECT_EQ(mark->part(Part::txtComment).bounds, QRectF(0, 0, c.w, c.h));
    }
    // The caption and the comment box sit on the nearest pixels.
    mark->resize(1050, 450);
    EXPECT_EQ(caption(mark)->geometry(), QRect(100, 100, 850, 250));
    EXPECT_EQ(commentBox(mark)->geometry(), QRect(0, 0, 1050, 450));
}

TEST_F(TMarkTest, RecordsetIsArrangedAsACylinder)
{
    TMark* mark = place(1050, 450, TMark::Recordset);
    // All heights come from the control's 450: each oval is a quarter high (112.5), and the body
    // starts at an eighth (56.25) and is three quarters high (337.5). The body thus runs from the
    // middle of the top oval to the middle of the bottom one, at 393.75.
    EXPECT_EQ(mark->part(Part::RSRect).bounds, QRectF(20, 56.25, 1010, 337.5));
    EXPECT_EQ(mark->part(Part::RSLine0).line, QLineF(10, 56.25, 10, 393.75));
    EXPECT_EQ(mark->part(Part::RSLine1).line, QLineF(1040, 56.25, 1040, 393.75));
    EXPECT_EQ(mark->part(Part::RSOval0).bounds, QRectF(10, 0, 1030, 112.5));
    EXPECT_EQ(mark->part(Part::RSOval1).bounds, QRectF(10, 337.5, 1030, 112.5));
    const std::array<Part, 9> frontToBack = {Part::txtComment, Part::Label1, Part::LogImage, Part::RSLine0, Part::RSLine1,
                                             Part::RSOval0,    Part::RSRect, Part::Shape1,   Part::RSOval1};
    // The order decides what covers what: the upper oval lies over the body, the body over the
    // lower oval, and the comment box over everything.
    EXPECT_EQ(TMark::StackingOrder(), frontToBack);

    // Narrower than the cylinder needs: the values are kept, nothing fails.
    mark->resize(2, 30);
    // 2 pixels are 30 twips, so the body's 40 less makes -10 and the oval's 20 less makes 10. At 1
    // pixel the oval drops to 15 - 20 = -5. These values have no floor, so painting has to cope
    // with negative widths.
    EXPECT_EQ(mark->part(Part::RSRect).bounds.width(), -10);
    EXPECT_EQ(mark->part(Part::RSOval0).bounds.width(), 10);
    mark->resize(1, 30);
    EXPECT_EQ(mark->part(Part::RSOval0).bounds.width(), -5);
    EXPECT_FALSE(mark->grab().isNull());
}

// ---- Shapes ---------------------------------------------------------------

TEST_F(TMarkTest, EachNodeTypeShowsItsPartsColoursAndCaption)
{
    enum Outline { None, Rect, Oval, Circle };
    struct Row {
        int type;
        bool log, box;
        Outline shape1;
        bool cylinder;
        quint32 surface;
        Qt::Alignment align;
        quint32 text;
    };
    // Columns: log picture, comment box, outline, cylinder, surface colour, caption alignment and
    // caption colour. Comment is not in the table, since it leaves the caption as it finds it; it
    // is checked after the loop.
    const Row rows[] = {
        {TMark::Nothing, false, false, None, false, 0xFFFFFF, Qt::AlignHCenter, 0xFFFFFF},
        {TMark::DataType, false, false, Oval, false, 0x0, Qt::AlignHCenter, 0xFFFFFF},
        {TMark::FunctionType, false, false, Rect, false, 0x0, Qt::AlignHCenter, 0xFFFFFF},
        {TMark::Constant, false, false, Circle, false, 0x0, Qt::AlignHCenter, 0xFFFFFF},
        {TMark::Attribute_, false, false, Oval, false, 0xFFFFFF, Qt::AlignHCenter, 0x0},
        {TMark::Recordset, false, false, None, true, 0xFFFFFF, Qt::AlignHCenter, 0x0},
        {TMark::Function_, false, false, Rect, false, 0xFF0000, Qt::AlignHCenter, 0xFFFFFF},
        {TMark::Parameter, false, false, Rect, false, 0xFFFFFF, Qt::AlignHCenter, 0x0},
        {TMark::Activity, false, false, None, false, 0x0, Qt::AlignLeft, 0xFFFFFF},
        {TMark::Log, true, false, None, false, 0xFFFFFF, Qt::AlignHCenter, 0x0},
    };
    for (const Row& r : rows) {
        // From a look that shows everything the row might leave behind.
        TMark* mark = place(1050, 450, TMark::Log);
        // The steps show the log picture, the cylinder, the comment box and the circle in turn, so
        // a part that the final type forgets to hide is still visible and fails its check.
        mark->setNodeType(TMark::Recordset);
        mark->setNodeType(TMark::Comment);
        mark->setNodeType(TMark::Constant);
        ASSERT_TRUE(mark->setNodeType(r.type));
        const auto shown = [&](Part p) { return mark->part(p).visible; };
        EXPECT_EQ(shown(Part::LogImage), r.log) << r.type;
        EXPECT_EQ(shown(Part::txtComment), r.box) << r.type;
        EXPECT_EQ(commentBox(mark)->isVisible(), r.box) << r.type;
        EXPECT_EQ(shown(Part::Shape1), r.shape1 != None) << r.type;
        // The form matters only while the outline is shown; a hidden one may keep the form of an
        // earlier type.
        if (r.shape1 != None) {
            const TMark::ShapeForm form = r.shape1 == Rect   ? TMark::ShapeForm::Rectangle
                                        : r.shape1 == Oval ? TMark::ShapeForm::Oval
                                                           : TMark::ShapeForm::Circle;
            EXPECT_EQ(mark->Shape1Form(), form) << r.type;
        }
        for (Part p : {Part::RSRect, Part::RSOval0, Part::RSOval1, Part::RSLine0, Part::RSLine1})
            EXPECT_EQ(shown(p), r.cylinder) << r.type;
        EXPECT_EQ(mark->BackColor(), r.surface) << r.type;
        EXPECT_EQ(mark->captionAlignment(), r.align) << r.type;
        EXPECT_EQ(mark->ForeColor(), r.text) << r.type;
        EXPECT_TRUE(shown(Part::Label1));
        // All controls are placed at the same spot, so each is removed before the next one comes.
        delete mark;
    }

    // A comment leaves the caption's look as it was and hides it behind its box.
    TMark* comment = place(1500, 750, TMark::Activity);
    ASSERT_TRUE(comment->setNodeType(TMark::Comment));
    EXPECT_EQ(comment->captionAlignment(), Qt::AlignLeft);
    EXPECT_EQ(comment->ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(comment->BackColor(), 0xFFFFFFu);
    // childAt returns the topmost child at a point, so the box's viewport must lie above the
    // caption there.
    EXPECT_EQ(comment->childAt(caption(comment)->geometry().center()), commentBox(comment)->viewport());
}

TEST_F(TMarkTest, TheCaptionShowsInForeColorWhateverTheHostsBackgroundRole)
{
    // A child without roles of its own takes the background role from its parent, and Qt derives
    // the text role from it: with Base it is Text instead of WindowText. A caption coloured
    // through WindowText alone would lose its white here.
    canvas.setBackgroundRole(QPalette::Base);
    TMark* mark = place(1050, 450, TMark::Function_);
    mark->setCaption(QStringLiteral("Fun1"));
    ASSERT_EQ(mark->ForeColor(), 0xFFFFFFu);
    const QImage shown = mark->grab().toImage();
    const QRect label = caption(mark)->geometry();
    // Looks for one bright pixel in the caption's area. The pure blue behind it has a lightness of
    // about 127, so a value above 200 can only come from the letters, however their edges are
    // smoothed.
    int lightest = 0;
    for (int y = label.top(); y <= label.bottom(); ++y)
        for (int x = label.left(); x <= label.right(); ++x)
            lightest = std::max(lightest, shown.pixelColor(x, y).lightness());
    EXPECT_GT(lightest, 200) << "white text on the blue function";
}

TEST_F(TMarkTest, WindowRegionFollowsTheNodeType)
{
    // The whole control in pixels: 1050 / 15 by 450 / 15.
    const QRegion box(0, 0, 70, 30);
    // bounds: the box the region fills (the triangle's slanted edges may
    // leave out its outermost pixels).
    struct Case {
        int type;
        QList<QPoint> inside, outside;
        QRect bounds;
        bool exact = true;
    };
    // The circle is as wide as the shorter side, 30, and centred: (70 - 30) / 2 = 20, so it covers
    // the columns 20 to 49. The triangle has its base on the left and its tip at the middle of the
    // right edge; at column 35 it spans roughly the rows 7.5 to 22.5, so 10 and 20 are inside, 5
    // and 25 outside.
    const Case cases[] = {
        {TMark::DataType, {{35, 15}, {2, 15}, {35, 1}}, {{0, 0}, {69, 0}, {0, 29}, {69, 29}}, QRect(0, 0, 70, 30)},
        {TMark::Attribute_, {{35, 15}, {67, 15}}, {{1, 1}, {68, 28}}, QRect(0, 0, 70, 30)},
        {TMark::Constant, {{35, 15}, {21, 15}, {35, 0}}, {{19, 15}, {50, 15}, {20, 0}, {49, 29}}, QRect(20, 0, 30, 30)},
        // The triangle lets its right-hand corners through.
        {TMark::Activity, {{1, 15}, {35, 10}, {35, 20}, {66, 15}, {0, 1}, {0, 28}}, {{69, 0}, {69, 29}, {35, 5}, {35, 25}},
         QRect(0, 0, 70, 30), false},
    };
    for (const Case& c : cases) {
        TMark* mark = place(1050, 450, c.type);
        const QRegion region = mark->mask();
        if (c.exact)
            EXPECT_EQ(region.boundingRect(), c.bounds) << c.type;
        else
            EXPECT_TRUE(c.bounds.contains(region.boundingRect())) << c.type;
        for (QPoint p : c.inside)
            EXPECT_TRUE(region.contains(p)) << c.type << " " << p.x() << "," << p.y();
        for (QPoint p : c.outside)
            EXPECT_FALSE(region.contains(p)) << c.type << " " << p.x() << "," << p.y();
        delete mark;
    }
    // These types take the full box as their region. That includes the recordset, whose corners
    // beside the cylinder still belong to the control.
    for (int type : {TMark::FunctionType, TMark::Recordset, TMark::Function_, TMark::Parameter, TMark::Log,
                     TMark::Comment}) {
        TMark* mark = place(1050, 450, type);
        EXPECT_EQ(mark->mask(), box) << type;
        delete mark;
    }
}

// Halves go to the even neighbour: 20.5 becomes 20, but 21.5 becomes 22. Rounding halves up would
// fail the first circle and cutting them off the second. Both edges of a circle round the same way
// here, so its width stays 30.
TEST_F(TMarkTest, RegionMeasuresRoundHalvesToEven)
{
    // 71 by 30 pixels: the circle's left edge is 20.5, its right 50.5.
    TMark* constant = place(1065, 450, TMark::Constant);
    EXPECT_EQ(constant->mask().boundingRect(), QRect(20, 0, 30, 30));
    // 73 by 30: 21.5 and 51.5.
    constant->resize(73, 30);
    EXPECT_EQ(constant->mask().boundingRect(), QRect(22, 0, 30, 30));
    // Square and upright controls centre the circle vertically.
    constant->resize(30, 30);
    EXPECT_EQ(constant->mask().boundingRect(), QRect(0, 0, 30, 30));
    constant->resize(30, 70);
    // On an upright control the shorter side is the width, so the circle starts at row (70 - 30) /
    // 2 = 20.
    EXPECT_EQ(constant->mask().boundingRect(), QRect(0, 20, 30, 30));

    // 70 by 29 pixels: the tip lies at 14.5, rounded to 14, so the widest
    // rows are 13 and 14 (at 15 they would be 14 and 15).
    TMark* activity = place(1050, 435, TMark::Activity);
    EXPECT_TRUE(activity->mask().contains(QPoint(67, 13)));
    EXPECT_FALSE(activity->mask().contains(QPoint(67, 15)));
}

TEST_F(TMarkTest, CurvedRegionsAreSymmetricInTheirBox)
{
    struct Case {
        int type;
        double w, h;
        QRect box;
    };
    const Case cases[] = {
        {TMark::Constant, 1050, 450, QRect(20, 0, 30, 30)},
        // 31 by 70 pixels: top 19.5 and bottom 50.5 go to 20 and 50.
        {TMark::Constant, 465, 1050, QRect(0, 20, 31, 30)},
        {TMark::DataType, 1050, 450, QRect(0, 0, 70, 30)},
        {TMark::Attribute_, 1065, 225, QRect(0, 0, 71, 15)},
    };
    for (const Case& c : cases) {
        TMark* mark = place(c.w, c.h, c.type);
        const QRegion region = mark->mask();
        EXPECT_EQ(region.boundingRect(), c.box) << c.type;
        const QRect& b = c.box;
        for (int y = b.top(); y <= b.bottom(); ++y)
            for (int x = b.left(); x <= b.right(); ++x) {
                // Each pixel is compared with its mirror image in the box: with columns 20 to 49,
                // column 21 pairs with 69 - 21 = 48. ASSERT stops at the first difference instead
                // of reporting thousands, and the canvas then still owns and deletes the control.
                const bool in = region.contains(QPoint(x, y));
                ASSERT_EQ(in, region.contains(QPoint(b.left() + b.right() - x, y))) << c.type << " " << x << "," << y;
                ASSERT_EQ(in, region.contains(QPoint(x, b.top() + b.bottom() - y))) << c.type << " " << x << "," << y;
            }
        delete mark;
    }
}

TEST_F(TMarkTest, ATypeWithoutDrawingKeepsThePreviousRegion)
{
    TMark* fresh = place(1050, 450);
    // In Qt an empty mask means that none is set, not that nothing is visible.
    EXPECT_TRUE(fresh->mask().isEmpty()); // never clipped: the whole box shows

    TMark* mark = place(1050, 450, TMark::Activity, QPoint(0, 100));
    const QRegion triangle = mark->mask();
    ASSERT_TRUE(mark->setNodeType(TMark::Nothing));
    // Nothing colours the surface white but sets no region, so the activity's triangle stays in
    // force.
    EXPECT_EQ(mark->mask(), triangle);
    EXPECT_EQ(mark->BackColor(), 0xFFFFFFu);
    mark->resize(80, 40); // still nothing new to clip to
    // The triangle keeps the measures of the 70 by 30 box and does not grow with the control.
    EXPECT_EQ(mark->mask(), triangle);

    // Only the triangle of the white box takes the pointer; beside it is the canvas.
    const QImage look = canvas.grab(QRect(mark->pos(), QSize(80, 40))).toImage();
    EXPECT_EQ(look.pixelColor(2, 15), QColor(Qt::white));
    // Qt's hit test follows the mask, so a point beside the triangle finds no child although it
    // lies inside the control's rectangle.
    EXPECT_EQ(canvas.childAt(mark->pos() + QPoint(69, 1)), nullptr);
    EXPECT_EQ(canvas.childAt(mark->pos() + QPoint(2, 15)), mark);
}

// ---- Persisted property set -------------------------------------------------

TEST_F(TMarkTest, PropertySetKeepsItsOrderAndDefaults)
{
    TMark* mark = place(1050, 450);
    EXPECT_EQ(TMark::propertyNames(), QStringList({"BackColor", "ForeColor", "Enabled", "Font", "BackStyle", "BorderStyle",
                                                   "Caption", "MousePointer", "ToolTipText", "NodeType", "Text"}));
    EXPECT_EQ(mark->propertyDefault("BackColor").toUInt(), 0x8000000Fu);
    EXPECT_EQ(mark->propertyDefault("ForeColor").toUInt(), 0x80000012u);
    // The default font is the host's, so it depends on the parent of the control and is no fixed
    // value.
    EXPECT_EQ(mark->propertyDefault("Font").value<QFont>(), canvas.font());
    EXPECT_EQ(mark->propertyDefault("Caption").toString(), "Label1");

    // A new control is all defaults, so its stored set is empty.
    TMark fresh;
    // Only properties that differ from their default are written, which keeps the set of an
    // untouched control empty.
    EXPECT_TRUE(fresh.writeProperties().isEmpty());
    EXPECT_EQ(fresh.NodeType(), 0);
    EXPECT_EQ(fresh.Caption(), "Label1");
    EXPECT_EQ(fresh.BackColor(), 0x8000000Fu);
    EXPECT_EQ(fresh.ForeColor(), 0x80000012u);
    EXPECT_TRUE(fresh.Enabled());
    EXPECT_EQ(fresh.BackStyle(), 1);
}

TEST_F(TMarkTest, PropertySetRoundTripsAndAbsentNamesTakeTheirDefaults)
{
    TMark* source = place(1050, 450);
    source->setBackColor(0x123456);
    source->setForeColor(0xFF);
    source->setEnabled(false);
    source->setFont(QFont("Serif", 13));
    source->setBackStyle(0);
    source->setBorderStyle(1);
    source->setCaption("Orders");
    source->setMousePointer(5);
    source->setToolTipText("tip");
    // The type is set after the colours and draws at once, so the surface and caption colours set
    // above give way to the parameter's. The set therefore stores 0xFFFFFF and not 0x123456.
    source->setNodeType(TMark::Parameter);
    source->setText("one\r\ntwo");
    const QVariantMap bag = source->writeProperties();
    EXPECT_EQ(bag.size(), 11);
    EXPECT_EQ(bag.value("BackColor").toUInt(), 0xFFFFFFu); // the parameter's surface

    TMark* copy = place(1050, 450, TMark::Nothing, QPoint(0, 100));
    QSignalSpy marks(copy, &TMark::PropertyChanged);
    EXPECT_TRUE(copy->readProperties(bag));
    // Reading a stored set is no edit by the user of the control, so no property is reported as
    // changed.
    EXPECT_EQ(marks.size(), 0);
    EXPECT_EQ(copy->writeProperties(), bag);
    EXPECT_EQ(copy->Caption(), "Orders");
    EXPECT_EQ(copy->ToolTipText(), "tip");
    EXPECT_EQ(copy->Text(), "one\r\ntwo");
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->Font().pointSize(), 13);
    EXPECT_EQ(copy->cursor().shape(), Qt::SizeAllCursor);
    // Read without drawing: the parameter shows at the next resize.
    EXPECT_EQ(copy->NodeType(), TMark::Parameter);
    // The type is known but not yet drawn, so there is no region until the resize below brings it,
    // at the new width of 71 pixels.
    EXPECT_TRUE(copy->mask().isEmpty());
    copy->resize(copy->width() + 1, copy->height());
    EXPECT_EQ(copy->mask(), QRegion(0, 0, 71, 30));

    // An empty set puts every property back to its default.
    EXPECT_TRUE(copy->readProperties({}));
    EXPECT_TRUE(copy->writeProperties().isEmpty());
    EXPECT_EQ(copy->Font(), canvas.font());
}

TEST_F(TMarkTest, StoredBackColorGoesToTheSurfaceOnly)
{
    // The canvas's hidden template: white on white in "MS Sans Serif".
    TMark* mark = place(1050, 450);
    // The parts' colours are taken before the read, as the values that must survive it.
    std::map<Part, quint32> design;
    for (Part p : {Part::Label1, Part::RSRect, Part::RSOval0, Part::RSOval1, Part::txtComment})
        design[p] = mark->part(p).color;
    ASSERT_TRUE(mark->readProperties({{"BackColor", 16777215}, {"ForeColor", 16777215}, {"Font", QFont("MS Sans Serif")}}));
    EXPECT_EQ(mark->BackColor(), 0xFFFFFFu);
    EXPECT_EQ(mark->ForeColor(), 0xFFFFFFu);
    EXPECT_EQ(mark->Font().family(), QFont("MS Sans Serif").family());
    for (const auto& [p, color] : design)
        EXPECT_EQ(mark->part(p).color, color);
    // The setter reaches the inner parts, the read does not; the two ways of giving a back colour
    // must not be merged.
    mark->setBackColor(0xABCDEF);
    EXPECT_EQ(mark->part(Part::RSRect).color, 0xABCDEFu);
}

TEST_F(TMarkTest, StoredValuesThatCannotBeTakenLeaveTheirPropertyAndTheRestIsRead)
{
    TMark* mark = place(1050, 450, TMark::Log);
    // Three entries are refused: a type beyond 16 bits, a style that does not exist and a pointer
    // that is no number. The answer is false, yet the caption and the colour in the same set are
    // still taken.
    EXPECT_FALSE(mark->readProperties({{"NodeType", 40000}, {"BackStyle", 7}, {"MousePointer", "arrow"}, {"Caption", "LOG"},
                                       {"BackColor", -2147483633}}));
    EXPECT_EQ(mark->NodeType(), TMark::Log);
    EXPECT_EQ(mark->BackStyle(), 1);
    EXPECT_EQ(mark->MousePointer(), 0);
    EXPECT_EQ(mark->Caption(), "LOG");
    // -2147483633 and 0x8000000F are the same 32 bits: adding 4294967296 gives 2147483663.
    EXPECT_EQ(mark->BackColor(), 0x8000000Fu); // a colour stored as a signed number
}

// ---- Looking at it ------------------------------------------------------------

TEST_F(TMarkTest, AllElevenNodeTypesSideBySide)
{
    // Two rows: the default node size, and twice that to see the shapes.
    canvas.resize(1000, 200);
    struct Node {
        int type;
        QString caption;
    };
    QList<Node> nodes;
    // The list is filled in the order of the enumeration, so a type's value is also its index,
    // here and in marks for the first row.
    for (int type = TMark::Nothing; type <= TMark::Comment; ++type)
        nodes.append({type, TMark::NodeName(type)});
    nodes[TMark::Log].caption = "LOG";
    QList<TMark*> marks;
    for (int row = 0; row < 2; ++row) {
        const int scale = row + 1;
        int x = 6;
        for (const Node& n : nodes) {
            const double w = (n.type == TMark::Comment ? 1500 : 1050) * scale;
            const double h = (n.type == TMark::Comment ? 750 : 450) * scale;
            TMark* mark = place(w, h, TMark::Nothing, QPoint(x, row == 0 ? 10 : 70));
            // The colour is set before the type is drawn, so it stays on the inner parts while the
            // surface takes the type's own colour. It shows on the recordset's cylinder, as
            // 0xC0FFFF with red in the low byte.
            mark->setBackColor(n.type == TMark::Recordset ? 0xC0FFFF : 0xFFFFFF);
            mark->setCaption(n.caption);
            mark->setToolTipText(n.caption);
            ASSERT_TRUE(mark->setNodeType(n.type));
            if (n.type == TMark::Comment)
                mark->setText("A comment\r\non two lines");
            x += mark->width() + 6;
            marks.append(mark);
        }
        // The second row is wider than the 1000 pixels set above: ten controls of 140, one of 200
        // and the gaps of 6 make 1672. Without growing the canvas the picture would cut it off.
        canvas.resize(std::max(canvas.width(), x), canvas.height());
    }
    const QImage shot = canvas.grab().toImage();
    // The environment variable picks the folder for the picture; unset, it goes to the test
    // environment's root.
    const QString folder = qEnvironmentVariableIsSet("VELKOR_SHOT_DIR") ? qEnvironmentVariable("VELKOR_SHOT_DIR")
                                                                         : TestEnvironment::Root();
    // Saving an image does not create missing folders.
    QDir().mkpath(folder);
    EXPECT_TRUE(shot.save(QDir(folder).filePath("tmark-node-types.png")));

    // What the shot must show, at a few telling pixels of the first row.
    const auto at = [&](int type, QPoint p) { return shot.pixelColor(marks[type]->pos() + p); };
    // Positions count from the control's own corner. The outline starts at 20 twips, about 1.3
    // pixels, so column 1 shows the black line of the function and column 3 already its blue
    // inside.
    EXPECT_EQ(at(TMark::DataType, {35, 4}), QColor(Qt::black));
    EXPECT_EQ(at(TMark::DataType, {0, 0}), QColor(Qt::white)); // the canvas around the oval
    EXPECT_EQ(at(TMark::Activity, {69, 0}), QColor(Qt::white));
    EXPECT_EQ(at(TMark::Activity, {4, 3}), QColor(Qt::black));
    EXPECT_EQ(at(TMark::Function_, {3, 3}), QColor(Qt::blue));
    EXPECT_EQ(at(TMark::Function_, {1, 10}), QColor(Qt::black)); // its outline
    EXPECT_EQ(at(TMark::Parameter, {1, 10}), QColor(Qt::black));
    EXPECT_EQ(at(TMark::Recordset, {3, 15}), QColor(0xFF, 0xFF, 0xC0));
}
