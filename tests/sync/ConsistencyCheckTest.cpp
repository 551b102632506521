// The consistency check on a scenario canvas: every provider edge goes and
// one is drawn per pair of nodes that recorded relationships link.

#include "../canvas/NodeFixture.h"
#include "SyncShots.h"

#include "canvas/SelectedLinesCollection.h"
#include "model/CanvasBookkeeping.h"
#include "model/FunctionRecords.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "shell/VerticalMenu.h"
#include "sync/CheckConsistencyFunctions.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>

#include <tuple>
#include <vector>

namespace {

// An edge as the check leaves it: its ends with their grab points and its type.
using EdgeShape = std::tuple<QString, int, QString, int, int>;

class ConsistencyCheck : public NodeFixture {
protected:
    std::shared_ptr<LabelsD> Add(const char* name, int nodeType, double left, double top)
    {
        auto node = form->Labels().Add(left, 1200, top, 450, name, nodeType);
        node->setReady(true);
        return node;
    }
    static ActivityProperties& Activity(const std::shared_ptr<LabelsD>& node)
    {
        return dynamic_cast<ActivityProperties&>(*node->Properties());
    }
    static RecordSet_Outputs& Attributes(const std::shared_ptr<LabelsD>& node)
    {
        return *dynamic_cast<RecordSetProperties&>(*node->Properties()).RecordSet_Outputs();
    }

    // Activity1 whose three inputs are fed by RS1's three attributes, a stray
    // provider edge drawn by hand from RS2 and a description edge from RS1.
    void BuildFedActivity()
    {
        rs1 = Add("RS1", TMark::Recordset, 300, 300);
        activity1 = Add("Activity1", TMark::Activity, 3300, 300);
        rs2 = Add("RS2", TMark::Recordset, 300, 2100);
        for (const char* key : {"AU_ID", "AU_NAME", "AU_CITY"}) {
            Attributes(rs1).Add(key, 1, key)->ParentKeyName = "RS1";
            const auto input = Activity(activity1).Act_Inputs()->Add(key, 1, 1, key);
            input->ParentKeyName = "Activity1";
            input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, QStringLiteral("RS1.") + key);
        }
        Connect(*form, rs2->Index(), 3, activity1->Index(), 1);
        ASSERT_NE(form->Lines().addFullLine(rs1->Index(), 2, activity1->Index(), 2, EdgeTypeDescription, AngleStraight),
                  nullptr);
    }

    std::vector<EdgeShape> Edges() const
    {
        std::vector<EdgeShape> edges;
        for (const auto& edge : form->Lines())
            edges.emplace_back(Node(*form, edge->FromLabel())->Caption(), edge->FromGrabbingPoint(),
                               Node(*form, edge->ToLabel())->Caption(), edge->ToGrabbingPoint(), edge->EdgeType());
        return edges;
    }

    bool Check(MsgResult answer)
    {
        prompts.answer(answer);
        return CheckConsistency(*form);
    }

    std::shared_ptr<LabelsD> rs1, activity1, rs2;
};

TEST_F(ConsistencyCheck, CancelChangesNothingAndAnswersFalse)
{
    BuildFedActivity();
    const auto before = Edges();

    EXPECT_FALSE(Check(MsgResult::Cancel));
    EXPECT_EQ(Edges(), before);
    ASSERT_EQ(prompts.messages().size(), 1u);
    const PromptCall ask = prompts.messages().front();
    EXPECT_EQ(ask.text, "This Action Will Delete All Non Consistent Provider Relationships!\r\n"
                        "Are you Sure You Want to Continue?");
    EXPECT_EQ(ask.title, "Checking Consistency");
    EXPECT_EQ(ask.icon, MsgIcon::Exclamation);
    EXPECT_EQ(ask.buttons, MsgButtons::OKCancel);
}

TEST_F(ConsistencyCheck, ThreeFedInputsGiveOneEdgeTheStrayGoesAndTheDescriptionStays)
{
    BuildFedActivity();

    EXPECT_TRUE(Check(MsgResult::OK));
    const std::vector<EdgeShape> once{
        {"RS1", 2, "Activity1", 2, EdgeTypeDescription},
        {"RS1", 3, "Activity1", 1, EdgeTypeProvider},
    };
    EXPECT_EQ(Edges(), once);
    for (const auto& edge : form->Lines())
        EXPECT_EQ(edge->Angle(), AngleStraight);
    EXPECT_EQ(form->MousePointer(), 1) << "the arrow again";
    EXPECT_EQ(Node(*form, rs2->Index())->StartingLines().Count(), 0);

    EXPECT_TRUE(Check(MsgResult::OK));
    EXPECT_EQ(Edges(), once) << "a second run changes nothing";
    form->grab().save(QDir::temp().filePath(QStringLiteral("consistency-check.png")));
}

// What the window shows, not what a fresh rendering would: its backing store.
TEST_F(ConsistencyCheck, TheScreenShowsTheRedrawnEdgesAtOnce)
{
    BuildFedActivity();
    // Drawn by hand to other points of the activity, one of them bent and
    // selected: the check draws them anew at its own points.
    Connect(*form, rs1->Index(), 4, activity1->Index(), 3);
    const auto bent = Connect(*form, rs1->Index(), 2, activity1->Index(), 5);
    form->SelectedLines().Add(bent->Index());
    bent->setAngle(AngleNone);
    bent->setXm(2000);
    bent->setYm(1500);
    QApplication::processEvents();

    EXPECT_TRUE(Check(MsgResult::OK));
    QApplication::processEvents();
    QWidget& canvasArea = *form->parentWidget();
    const QRect area(canvasArea.mapTo(main, QPoint(0, 0)), canvasArea.size());
    const QImage shown =
        main->screen()->grabWindow(main->winId()).toImage().copy(area).convertToFormat(QImage::Format_RGB32);
    const QImage fresh = main->grab().toImage().copy(area).convertToFormat(QImage::Format_RGB32);
    shown.save(ShotPath(QStringLiteral("consistency-check-shown.png")));
    ASSERT_EQ(shown.size(), fresh.size());
    QRect stale;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != fresh.pixel(x, y))
                stale |= QRect(x, y, 1, 1);
    EXPECT_TRUE(stale.isNull()) << "stale pixels at " << stale.x() << ", " << stale.y() << ", " << stale.width()
                                << " x " << stale.height();
}

// As a user does it: an edge drawn by hand with the pointer ends below the
// activity, and the pointer goes from there straight to the vertical menu to
// start the check. Where the edge ended nothing stays, not even the marker
// of the grab point the pointer last hovered.
TEST_F(ConsistencyCheck, NothingStaysWhereAnEdgeDrawnByHandEndedWhenThePointerLeftForTheMenu)
{
    BuildFedActivity();
    main->DrawMode = QStringLiteral("Provider");
    QWidget& from = Control(*form, rs1->Index());
    QWidget& to = Control(*form, activity1->Index());
    const auto pixels = [](double x, double y) { return QPoint(TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y)); };
    // Below the middle of each, within its shape: a recordset's grab point 4,
    // an activity's 5.
    const QPoint below = pixels(600, 270);
    QTest::mouseMove(&from, below);
    QTest::mousePress(&from, Qt::LeftButton, {}, below);
    const QPoint over = from.mapFromGlobal(to.mapToGlobal(below));
    QTest::mouseMove(&from, over);
    QTest::mouseRelease(&from, Qt::LeftButton, {}, over);
    QTest::mouseMove(&to, below);
    const auto drawn = form->Lines().Item(QString::number(form->LinesNo));
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->ToGrabbingPoint(), 5);
    const QPoint oldEnd = pixels(drawn->X2(), drawn->Y2());
    QWidget& menu = main->VerticalMenu();
    QTest::mouseMove(&menu, menu.rect().center());

    EXPECT_TRUE(Check(MsgResult::OK));
    QApplication::processEvents();
    EXPECT_EQ(form->Lines().Item(QString::number(drawn->Index())), nullptr);
    EXPECT_FALSE(form->Grabber().Visible());
    const QImage surface = form->PicForm()->grab().toImage();
    surface.save(ShotPath(QStringLiteral("consistency-check-old-end.png")));
    EXPECT_EQ(surface.pixelColor(oldEnd), form->PicForm()->palette().color(QPalette::Base));
}

// Which edge each kind of recorded relationship gives, read on the consumer's side.
TEST_F(ConsistencyCheck, EachRecordedRelationshipGivesItsEdge)
{
    rs1 = Add("RS1", TMark::Recordset, 300, 300);
    activity1 = Add("Activity1", TMark::Activity, 3300, 300);
    const auto activity2 = Add("Activity2", TMark::Activity, 6300, 300);
    rs2 = Add("RS2", TMark::Recordset, 9300, 300);
    Attributes(rs1).Add("AU_ID", 1, "AU_ID")->ParentKeyName = "RS1";
    auto& a1 = Activity(activity1);
    auto& a2 = Activity(activity2);
    a1.Act_Outputs()->Add("AU_ID", 1, 3, "AU_ID")->ParentKeyName = "Activity1";
    // Activity2 is fed by Activity1 (twice, names compare without case) and
    // regulated by RS1 through a parameter and a function input.
    const auto in2 = a2.Act_Inputs()->Add("AU_ID", 1, 2, "AU_ID");
    in2->ProvidedFrom()->Add("Activity1", SourceKindActivityOutput, "Activity1.OUT.AU_ID");
    in2->ProvidedFrom()->Add("ACTIVITY1", SourceKindActivityOutput, "ACTIVITY1.OUT.AU_NAME");
    const auto param = a2.Act_Parameters()->Add("LIMIT", 1, 0, "LIMIT");
    param->RegulatedFrom()->Add("RS1", SourceKindRecordSet, "RS1.AU_ID");
    // Links inside the activity and a constant draw nothing.
    param->RegulatedFrom()->Add("Activity2", SourceKindInputFromRecordSet, ".IN.AU_ID");
    param->RegulatedFrom()->Add("Const1", SourceKindConstant, "Const1");
    // RS2 is written by Activity2.
    Attributes(rs2).Add("AU_ID", 1, "AU_ID")->ProvidedFrom()->Add("Activity2", SourceKindRecordSet,
                                                                   "Activity2.OUT.AU_ID");

    EXPECT_TRUE(Check(MsgResult::OK));
    const std::vector<EdgeShape> expected{
        {"Activity1", 4, "Activity2", 1, EdgeTypeProvider},
        {"RS1", 3, "Activity2", 5, EdgeTypeProvider},
        {"Activity2", 4, "RS2", 1, EdgeTypeProvider},
    };
    EXPECT_EQ(Edges(), expected);
}

TEST_F(ConsistencyCheck, ACanvasWithoutRelationshipsLosesItsProviderEdges)
{
    rs1 = Add("RS1", TMark::Recordset, 300, 300);
    activity1 = Add("Activity1", TMark::Activity, 3300, 300);
    Connect(*form, rs1->Index(), 3, activity1->Index(), 1);
    Connect(*form, activity1->Index(), 4, rs1->Index(), 1);

    EXPECT_TRUE(Check(MsgResult::OK));
    EXPECT_EQ(form->Lines().Count(), 0);
}

} // namespace
