/*
 * Checks zooming from the menu click through the ratio question to the new node geometry, edge
 * ends and surface size. ClickZoom takes the user's path, so its answers must be queued
 * beforehand, while Zoom is given the ratio and GetRatio only asks for it. Zooming in may only
 * need to grow the surface, whereas zooming out fits it to the main window's room or to the nodes,
 * whichever needs more.
 */
#include "CanvasFixture.h"
#include "ShellShots.h"
#include "platform/TwipsGeometry.h"
#include "shell/MainVerticalMenu.h"
#include "zoomview/ZoomForm.h"

#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QToolBar>

namespace {

const QString kWrongFormat = QStringLiteral("WRONG NUMBER FORMAT!!");
const QString kMoreThanOne = QStringLiteral("PLEASE GIVE A ZOOM RATIO MORE THAN ONE!!");

struct Geometry {
    double left, top, width, height;
    // Compares the doubles exactly, which holds here because the ratios 2 and 3 applied to these
    // whole numbers, and halving back, lose nothing.
    bool operator==(const Geometry&) const = default;
};

// GoogleTest prints through this when a comparison fails; without it the message would show raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Geometry& g)
{
    return out << g.left << ", " << g.top << " " << g.width << " x " << g.height;
}

Geometry GeometryOf(const LabelsD& node) { return {node.Left(), node.Top(), node.Width(), node.Height()}; }

class CanvasZoom : public CanvasFixture {
protected:
    void ClickZoom(int item) { main->VerticalMenu_ItemClick(MainMenuGroup::Drawing, item); }
    static constexpr int ZoomInItem = 2;
    static constexpr int ZoomOutItem = 3;

    // The room the main window gives a surface zoomed out.
    double RoomAcross() const
    {
        // Measured from the live window at each call, so the expected value follows the window's
        // real size instead of a fixed number.
        return TwipsGeometry::TwipsX(main->frameGeometry().width()) -
               TwipsGeometry::TwipsX(main->VMenuCoolBar().width()) - 200;
    }
    double RoomDown() const
    {
        // The main bar's height goes in unconverted, unlike the frame and status bar heights,
        // which are pixels.
        return TwipsGeometry::TwipsY(main->frameGeometry().height()) - main->MainBarHeight() -
               TwipsGeometry::TwipsY(main->StatusBar1().height());
    }

    void ExpectInputAsked(const PromptCall& call, const char* inOut)
    {
        EXPECT_EQ(call.kind, PromptCall::Input);
        EXPECT_EQ(call.text, QStringLiteral("ZOOM %1 RATIO :").arg(QLatin1String(inOut)));
        EXPECT_EQ(call.title, QStringLiteral("Zooming %1").arg(QLatin1String(inOut)));
        EXPECT_TRUE(call.defaultText.isEmpty());
    }
    void ExpectExclamation(const PromptCall& call, const QString& text)
    {
        EXPECT_EQ(call.kind, PromptCall::Message);
        EXPECT_EQ(call.text, text);
        EXPECT_EQ(call.title, ProgramTitle());
        EXPECT_EQ(call.icon, MsgIcon::Exclamation);
        EXPECT_EQ(call.buttons, MsgButtons::OK);
    }
};

TEST_F(CanvasZoom, AWrongAnswerAndATooSmallRatioAreAskedAgainThenTheNodesGrow)
{
    auto node = AddNode(*form, "A1", TMark::Activity);
    ASSERT_EQ(GeometryOf(*node), (Geometry{100, 100, 1050, 450}));
    // Each refused answer uses up two entries, the input and the OK on its box. "0,5" is read as
    // one half, a number but not above one, so it gets the other message.
    prompts.answerInput("abc").answer(MsgResult::OK).answerInput("0,5").answer(MsgResult::OK).answerInput("3");

    ClickZoom(ZoomInItem);

    const auto& calls = prompts.calls();
    ASSERT_EQ(calls.size(), 5u);
    ExpectInputAsked(calls[0], "IN");
    ExpectExclamation(calls[1], kWrongFormat);
    ExpectInputAsked(calls[2], "IN");
    ExpectExclamation(calls[3], kMoreThanOne);
    ExpectInputAsked(calls[4], "IN");
    // Position and size are both multiplied: 100 becomes 300, 1050 becomes 3150 and 450 becomes
    // 1350.
    EXPECT_EQ(GeometryOf(*node), (Geometry{300, 300, 3150, 1350}));
    EXPECT_EQ(form->PicForm().Width(), DrawForm::SurfaceWidth) << "wide enough already";
    EXPECT_EQ(form->PicForm().Height(), DrawForm::SurfaceHeight);
    EXPECT_TRUE(main->StatusPanel().text().isEmpty());
    EXPECT_EQ(form->MousePointer(), 1);
    // A window left with updates off would no longer repaint, so the zoom has to end with them on.
    EXPECT_TRUE(form->updatesEnabled());
    main->grab().save(ShotPath("zoomed-in-by-3.png"));
}

TEST_F(CanvasZoom, ARatioReadsWithAPointOrACommaInAnyLocale)
{
    // "1.000" must read as one, not as a thousand, even in German, where the point groups digits.
    // Zero is answered as a wrong format, while -3 counts as too small.
    const struct {
        const char* typed;
        double ratio; // 0: refused as no number, 1: refused as too small
    } cases[] = {
        {"2.5", 2.5}, {"2,5", 2.5}, {" 4 ", 4}, {"1e1", 10}, {"1.000", 1}, {"1", 1},
        {"-3", 1},    {"0", 0},     {"abc", 0}, {"inf", 0}, {"nan", 0},    {"2.5.1", 0},
    };
    // The default locale is process-wide, so the one in force is kept to be put back after the
    // loops.
    const QLocale before;
    for (const QLocale::Language language : {QLocale::English, QLocale::German}) {
        QLocale::setDefault(QLocale(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " in " + QLocale::languageToString(language).toStdString());
            prompts.clear();
            prompts.answerInput(QString::fromLatin1(c.typed));
            // A refusal needs an OK for the box and an answer to the repeated question; the null
            // string stands for Cancel, which yields 1.
            if (c.ratio <= 1)
                prompts.answer(MsgResult::OK).answerInput(QString());
            const double ratio = main->GetRatio(QStringLiteral("OUT"));
            if (c.ratio > 1) {
                EXPECT_EQ(ratio, c.ratio);
                EXPECT_EQ(prompts.calls().size(), 1u);
            } else {
                EXPECT_EQ(ratio, 1) << "the question again, then Cancel";
                ASSERT_EQ(prompts.calls().size(), 3u);
                EXPECT_EQ(prompts.calls()[1].text, c.ratio == 0 ? kWrongFormat : kMoreThanOne);
            }
        }
    }
    QLocale::setDefault(before);
}

TEST_F(CanvasZoom, ZoomingInGrowsASurfaceTheNodesPassAndTheEdgesFollow)
{
    auto node = AddNode(*form, "A1", TMark::Activity);
    auto other = AddNode(*form, "RS1", TMark::Recordset, 300, 600);
    auto edge = form->Lines().addFullLine(other->Index(), 3, node->Index(), 1, EdgeTypeProvider, AngleStraight);
    // Made smaller than the zoomed nodes will need, so that the surface has to grow.
    form->PicForm().Move(0, 0, 1500, 1000);

    main->Zoom(true, 2);

    EXPECT_EQ(GeometryOf(*node), (Geometry{200, 200, 2100, 900}));
    EXPECT_EQ(GeometryOf(*other), (Geometry{600, 1200, 2100, 900}));
    // The second node reaches furthest: 600 + 2100 = 2700 across and 1200 + 900 = 2100 down. The
    // surface keeps 200 beyond that on the right and 500 below.
    EXPECT_EQ(form->PicForm().Width(), 2700 + 200);
    EXPECT_EQ(form->PicForm().Height(), 2100 + 500);
    // The edge must meet the same grab points it was added with, 3 on its source and 1 on its
    // target, at their new places.
    EXPECT_TRUE(Point(edge->X1(), edge->Y1()) == other->GrabPoint(3));
    EXPECT_TRUE(Point(edge->X2(), edge->Y2()) == node->GrabPoint(1));

    // Back out: the nodes return, and the surface takes the room the main
    // window gives, which is more than they need.
    main->Zoom(false, 2);
    EXPECT_EQ(GeometryOf(*node), (Geometry{100, 100, 1050, 450}));
    EXPECT_EQ(GeometryOf(*other), (Geometry{300, 600, 1050, 450}));
    EXPECT_DOUBLE_EQ(form->PicForm().Width(), RoomAcross());
    EXPECT_DOUBLE_EQ(form->PicForm().Height(), RoomDown());
    EXPECT_TRUE(main->StatusPanel().text().isEmpty());
}

TEST_F(CanvasZoom, ZoomingOutFitsTheSurfaceToNodesThatNeedMoreThanTheRoom)
{
    form->PicForm().Move(0, 0, 5 * RoomAcross(), 5 * RoomDown());
    // Three rooms out, halved, is still one and a half rooms plus half the node's width, so the
    // nodes and not the room decide the surface's size.
    auto far = AddNode(*form, "A1", TMark::Activity, 3 * RoomAcross(), 3 * RoomDown());
    main->Zoom(false, 2);
    const double right = far->Left() + far->Width();
    const double bottom = far->Top() + far->Height();
    ASSERT_GT(right, RoomAcross());
    EXPECT_EQ(form->PicForm().Width(), right + 200);
    EXPECT_EQ(form->PicForm().Height(), bottom + 500);
}

TEST_F(CanvasZoom, CancelZoomsByOneWhichOnlyFitsTheSurface)
{
    auto node = AddNode(*form, "A1", TMark::Activity);
    prompts.answerInput(QString());
    ClickZoom(ZoomOutItem);
    ExpectInputAsked(prompts.last(), "OUT");
    EXPECT_EQ(GeometryOf(*node), (Geometry{100, 100, 1050, 450}));
    // Cancel is therefore not without effect: the nodes keep their geometry, but the surface is
    // still fitted to the room.
    EXPECT_DOUBLE_EQ(form->PicForm().Width(), RoomAcross());
    EXPECT_DOUBLE_EQ(form->PicForm().Height(), RoomDown());
}

TEST_F(CanvasZoom, WithoutAnActiveWindowNothingIsAskedAndNothingHappens)
{
    prompts.answer(MsgResult::OK);
    CloseScenario();
    ASSERT_EQ(main->ActiveForm(), nullptr);
    // Drops the box answered while closing, so the final check sees only what the zoom commands
    // ask.
    prompts.clear();
    ClickZoom(ZoomInItem);
    ClickZoom(ZoomOutItem);
    main->Zoom(true, 2);
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(CanvasZoom, TheZoomWindowZoomsLikeACanvas)
{
    auto onCanvas = AddNode(*form, "A1", TMark::Activity);
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.SetParForm(form);
    // Showing the zoom window makes it the active one, which is where the menu's zoom goes.
    zoom.ShowWindow();
    auto node = AddNode(zoom, "Activity2", TMark::Activity);
    prompts.answerInput("2");
    ClickZoom(ZoomInItem);
    EXPECT_EQ(GeometryOf(*node), (Geometry{200, 200, 2100, 900}));
    EXPECT_EQ(GeometryOf(*onCanvas), (Geometry{100, 100, 1050, 450})) << "only the active window";
}

TEST_F(CanvasZoom, ARatioThatWouldCarryANodeOutOfReachIsCutToTheLimit)
{
    auto node = AddNode(*form, "A1", TMark::Activity);
    auto other = AddNode(*form, "RS1", TMark::Recordset, 4000, 100);
    // A valid number above one, so it is not refused and no second question comes; only the ratio
    // applied is reduced.
    prompts.answerInput("1e30");
    ClickZoom(ZoomInItem);
    // This node lies furthest right, ending at 4000 + 1050 = 5050 before the zoom, so it sets the
    // ratio: the limit divided by 5050.
    const double right = other->Left() + other->Width();
    EXPECT_NEAR(right, MDIForm1::ZoomExtentLimit, 1);
    EXPECT_NEAR(node->Left() / 100, right / (4000 + 1050), 1e-3) << "every node by the same ratio";
    // The limit holds for the nodes' extent; the surface still adds its 200 beyond it.
    EXPECT_NEAR(form->PicForm().Width(), right + 200, 1);
}

} // namespace
