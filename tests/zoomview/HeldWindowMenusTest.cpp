// A held window's menus: every item is off and does nothing, but the few
// that touch no held window. The canvas and the zoom, each held every way the
// program holds it; the items found by walking the menus as they stand, so an
// item added later is covered without being named here.

#include "ZoomFixture.h"

#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "ldl/LDLForm.h"
#include "repositorywindows/ViewScenarios.h"
#include "shell/AboutForm.h"
#include "shell/MenuHandlers.h"
#include "zoomview/DataTypeProp.h"
#include "zoomview/FunctionProp.h"

#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <ostream>
#include <string>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

enum class Held { Canvas, Zoom };
enum class Holder {
    ActivityEditor,
    RecordSetEditor,
    LDLWizard,
    ZoomOverIt,
    AttributeDialog,
    ParameterDialog,
    ConstantDialog,
    FunctionDialog
};

struct HoldCase {
    Held held;
    Holder holder;
};

const char* ToString(Holder h)
{
    switch (h) {
    case Holder::ActivityEditor: return "ActivityEditor";
    case Holder::RecordSetEditor: return "RecordSetEditor";
    case Holder::LDLWizard: return "LDLWizard";
    case Holder::ZoomOverIt: return "ZoomOverIt";
    case Holder::AttributeDialog: return "AttributeDialog";
    case Holder::ParameterDialog: return "ParameterDialog";
    case Holder::ConstantDialog: return "ConstantDialog";
    case Holder::FunctionDialog: return "FunctionDialog";
    }
    return "?";
}
std::string NameOf(const HoldCase& c)
{
    return std::string(c.held == Held::Canvas ? "Canvas" : "Zoom") + "By" + ToString(c.holder);
}
void PrintTo(const HoldCase& c, std::ostream* os) { *os << NameOf(c); }

// Every node, edge and deleted node of the window, and everything each
// node's record holds: two windows print alike exactly when nothing of them
// changed.
QStringList Describe(const DrawingWindow& window)
{
    QStringList lines;
    for (const std::shared_ptr<LabelsD>& node : window.Labels()) {
        lines << s("node %1 %2 key %3 type %4 at %5, %6 size %7 x %8 ready %9 tip %10")
                     .arg(node->Index())
                     .arg(node->Caption(), node->KeyName())
                     .arg(node->NodeType())
                     .arg(node->Left())
                     .arg(node->Top())
                     .arg(node->Width())
                     .arg(node->Height())
                     .arg(node->Ready())
                     .arg(node->ToolTipText());
        lines << DescribeRecord(node->Properties().get());
    }
    for (const auto& edge : window.Lines())
        lines << s("edge %1: %2>%3 type %4 angle %5")
                     .arg(edge->Index())
                     .arg(edge->FromLabel())
                     .arg(edge->ToLabel())
                     .arg(edge->EdgeType())
                     .arg(edge->Angle());
    lines << DescribeDeletedNodes(window.DeletedNodes());
    return lines;
}

// The menus of the window and their submenus, as the menu bar shows them.
QList<QMenu*> MenusOf(const DrawingWindow& window)
{
    QList<QMenu*> menus = window.MenuBarMenus();
    for (qsizetype i = 0; i < menus.size(); ++i)
        for (QAction* entry : menus[i]->actions())
            if (entry->menu())
                menus << entry->menu();
    return menus;
}

bool OnWhileHeld(const QMenu& menu, const QAction& item)
{
    const QStringList& on = DrawingWindow::ItemsOnWhileHeld();
    return on.contains(item.objectName()) || on.contains(menu.objectName());
}

// RS1 (X, Y) feeds A1 (input X, output Z, parameter P, the type function F)
// and A1 feeds RS2 (Z), both ends of each provider relationship recorded.
class HeldWindowMenus : public ZoomFixture, public ::testing::WithParamInterface<HoldCase> {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        rs1 = RecordSet(s("RS1"), 100, 500);
        a1 = Activity(s("A1"), 3000, 1000);
        rs2 = RecordSet(s("RS2"), 6000, 500);
        for (const char* key : {"X", "Y"})
            Attribute(*rs1, s(key));
        Attribute(*rs2, s("Z"));
        const auto input = Input(*a1, s("X"));
        input->ProvidedFrom()->Add(s("RS1"), SourceKindRecordSet, s("RS1.X"));
        RecordSetOf(*rs1).RecordSet_Outputs()->Item(s("X"))->ProviderFor()->Add(s("A1"), SourceKindRecordSet,
                                                                                 s("A1.IN.X"));
        const auto output = Output(*a1, s("Z"));
        output->ProviderFor()->Add(s("RS2"), SourceKindRecordSet, s("RS2.Z"));
        RecordSetOf(*rs2).RecordSet_Outputs()->Item(s("Z"))->ProvidedFrom()->Add(s("A1"), SourceKindActivityOutput,
                                                                                  s("A1.OUT.Z"));
        Parameter(*a1, s("P"));
        TypeFunction(*a1, s("F"), 1, 1);
        Feed(*rs1, *a1);
        Feed(*a1, *rs2);
    }
    void TearDown() override
    {
        LDLForm::UseModalRunner({});
        ProcessDeletes();
        ZoomFixture::TearDown();
    }

    // The zoom's first node of the type.
    static std::shared_ptr<LabelsD> ZoomNodeOfType(const ZoomForm& zoom, int nodeType)
    {
        for (const auto& node : zoom.Labels())
            if (node->NodeType() == nodeType)
                return node;
        return nullptr;
    }

    // Opens the holder on the window; answers its CANCEL, null when it did
    // not open.
    template <class Opener, class Base>
    static QPushButton* Opened(void (*show)(DrawingWindow&), DrawingWindow& window,
                               QPushButton& (Base::*cancelButton)() const)
    {
        show(window);
        Opener* holder = Opener::Loaded();
        return holder ? &(holder->*cancelButton)() : nullptr;
    }

    // The window held the case's way while `check` runs, released after.
    void WhileHeld(const HoldCase& c, const std::function<void(DrawingWindow& held)>& check)
    {
        if (c.holder == Holder::LDLWizard) {
            bool ran = false;
            LDLForm::UseModalRunner([&](LDLForm& wizard) {
                ran = true;
                wizard.show();
                check(*canvas);
                wizard.Click(WizardControl::cmdCancel);
            });
            canvas->CurrentNode = a1->Index();
            canvas->MenuItem(s("CreateFromLDLM"))->trigger();
            EXPECT_TRUE(ran) << "the wizard opened";
            return;
        }
        if (c.held == Held::Canvas && c.holder == Holder::ZoomOverIt) {
            ZoomForm& zoom = Zoom(*a1);
            check(*canvas);
            prompts.answer(MsgResult::No);
            EXPECT_TRUE(zoom.CloseWindow());
            ProcessDeletes();
            return;
        }
        DrawingWindow* window = canvas;
        ZoomForm* zoom = nullptr;
        if (c.held == Held::Zoom)
            window = zoom = &Zoom(*a1);
        const auto onNode = [&](const std::shared_ptr<LabelsD>& node) {
            if (!node)
                throw std::runtime_error("no node to open the holder on");
            window->ActiveLabel = node->Index();
            window->CurrentNode = node->Index();
        };
        QPointer<QPushButton> cancel;
        switch (c.holder) {
        case Holder::ActivityEditor:
            onNode(zoom ? zoom->Labels().Item(QString::number(zoom->CentralActivityNo)) : a1);
            cancel = Opened<ActivityEditorWindow>(ShowActivityProperties, *window, &ActivityEditorWindow::CancelButton);
            break;
        case Holder::RecordSetEditor:
            onNode(zoom ? ZoomNode(s("RS1")) : rs1);
            cancel = Opened<RecordSetProp>(ShowRecordSetProperties, *window, &RecordSetProp::CancelButton);
            break;
        case Holder::AttributeDialog:
            onNode(ZoomNodeOfType(*zoom, TMark::Attribute_));
            cancel = Opened<AttributeProp>(ShowAttributeProperties, *zoom, &SubNodeProp::Cancel);
            break;
        case Holder::ParameterDialog:
            onNode(ZoomNodeOfType(*zoom, TMark::Parameter));
            cancel = Opened<ParameterProp>(ShowParameterProperties, *zoom, &SubNodeProp::Cancel);
            break;
        case Holder::ConstantDialog: {
            const auto constant = zoom->Labels().Add(3000, 450, 4500, 450, s("C1"), TMark::Constant);
            constant->setReady(true);
            onNode(constant);
            cancel = Opened<ConstantProp>(ShowConstantProperties, *zoom, &SubNodeProp::Cancel);
            break;
        }
        case Holder::FunctionDialog:
            onNode(ZoomNodeOfType(*zoom, TMark::Function_));
            cancel = Opened<FunctionProp>(ShowFunctionProperties, *zoom, &SubNodeProp::Cancel);
            break;
        case Holder::LDLWizard:
        case Holder::ZoomOverIt: break;
        }
        ASSERT_NE(cancel, nullptr) << "the holder opened";
        const QPointer<DrawingWindow> held = window;
        check(*window);
        ASSERT_TRUE(held && cancel) << "the window and its holder are still there";
        cancel->click();
        ProcessDeletes();
        EXPECT_FALSE(held->IsHeld()) << "released";
        if (zoom) {
            prompts.answer(MsgResult::No);
            EXPECT_TRUE(zoom->CloseWindow());
            ProcessDeletes();
        }
    }

    // What the open windows hold, a line a fact.
    std::string DescribeAll() const
    {
        QStringList lines = Describe(*canvas);
        if (const ZoomForm* zoom = ZoomForm::Loaded())
            lines << s("zoom") << Describe(*zoom);
        return lines.join(u'\n').toStdString();
    }

    // Runs the item one way, the windows an item on the list opens closed
    // again; nothing the windows hold may change.
    void ExpectNothingChangesBy(const QString& what, QAction& item, const std::function<void()>& press)
    {
        const std::string before = DescribeAll();
        // The one item on the list that asks something first: no name given.
        if (item.isEnabled() && item.objectName() == s("NewScenarioM"))
            prompts.answerInput(QString());
        press();
        if (ViewScenarios* dialog = ViewScenarios::Loaded())
            dialog->CancelButton().click();
        AboutForm::Unload();
        ProcessDeletes();
        EXPECT_EQ(DescribeAll(), before) << what.toStdString();
    }

    std::shared_ptr<LabelsD> rs1, a1, rs2;
};

// Each item of the held window's menus, found by walking them as they open
// (the Window menu lists its entries then), is off unless the list names it;
// neither its trigger nor a click on it in the open menu changes any node,
// member or relationship of the windows.
TEST_P(HeldWindowMenus, EveryItemIsOffButTheStatedFewAndNoneChangesTheWindows)
{
    const HoldCase& c = GetParam();
    WhileHeld(c, [&](DrawingWindow& held) {
        ASSERT_TRUE(held.IsHeld());
        int items = 0;
        for (QMenu* menu : MenusOf(held)) {
            for (qsizetype i = 0;; ++i) {
                menu->popup(QPoint(20, 20)); // fills the Window list as the user's opening does
                const QList<QAction*> entries = menu->actions();
                if (i >= entries.size()) {
                    menu->hide();
                    break;
                }
                QAction* item = entries[i];
                if (item->isSeparator() || item->menu()) {
                    menu->hide();
                    continue;
                }
                ++items;
                const QString what = menu->title() + s(" > ") + item->text();
                if (!OnWhileHeld(*menu, *item)) {
                    EXPECT_FALSE(item->isEnabled()) << what.toStdString() << " is off";
                }
                const QPoint at = menu->actionGeometry(item).center();
                ExpectNothingChangesBy(what + s(", clicked"), *item,
                                       [&] { QTest::mouseClick(menu, Qt::LeftButton, {}, at); });
                menu->hide();
                if (QPointer<QAction> still = item)
                    ExpectNothingChangesBy(what + s(", triggered"), *still, [&] { still->trigger(); });
                ASSERT_TRUE(held.IsHeld()) << "still held after " << what.toStdString();
            }
        }
        EXPECT_GT(items, 20) << "the walk found the window's items";
    });
}

INSTANTIATE_TEST_SUITE_P(
    Holds, HeldWindowMenus,
    ::testing::Values(HoldCase{Held::Canvas, Holder::ActivityEditor}, HoldCase{Held::Canvas, Holder::RecordSetEditor},
                      HoldCase{Held::Canvas, Holder::LDLWizard}, HoldCase{Held::Canvas, Holder::ZoomOverIt},
                      HoldCase{Held::Zoom, Holder::ActivityEditor}, HoldCase{Held::Zoom, Holder::RecordSetEditor},
                      HoldCase{Held::Zoom, Holder::AttributeDialog}, HoldCase{Held::Zoom, Holder::ParameterDialog},
                      HoldCase{Held::Zoom, Holder::ConstantDialog}, HoldCase{Held::Zoom, Holder::FunctionDialog}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return NameOf(info.param); });

// The items the list names are items of both windows' menus: the list
// names nothing that is not there.
TEST_F(HeldWindowMenus, TheItemsLeftOnAreItemsOfBothWindows)
{
    ZoomForm& zoom = Zoom(*a1);
    for (const DrawingWindow* window : {static_cast<DrawingWindow*>(canvas), static_cast<DrawingWindow*>(&zoom)})
        for (const QString& name : DrawingWindow::ItemsOnWhileHeld())
            EXPECT_TRUE(window->MenuItem(name) || window->Menu(name)) << name.toStdString();
    prompts.answer(MsgResult::No);
    EXPECT_TRUE(zoom.CloseWindow());
    ProcessDeletes();
}

} // namespace
