/*
 * Builds a small canvas on which a recordset feeds an activity and the activity feeds a second
 * recordset, then runs a test's callback while another window holds that canvas or its zoom. A
 * HoldCase names the pair, and WhileHeld opens the holder, calls the check, closes the holder and
 * looks at the window once it is let go. Describe turns a window into lines of text, so a test can
 * compare its state before and after. Answers to message boxes are queued before the call that
 * asks for them.
 */
#pragma once

// A canvas and its zoom, each held every way the program holds it, for the
// tests of what a held window does with the user's commands and input.

#include "ZoomFixture.h"

#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "ldl/LDLForm.h"
#include "repositorywindows/UserLogin.h"
#include "shell/MainVerticalMenu.h"
#include "shell/MenuHandlers.h"
#include "zoomview/DataTypeProp.h"
#include "zoomview/FunctionProp.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

enum class Held { Canvas, Zoom };
enum class Holder {
    ActivityEditor,
    RecordSetEditor,
    LDLWizard,
    ZoomOverIt,
    AttributeDialog,
    ParameterDialog,
    ConstantDialog,
    FunctionDialog,
    // The login dialog over a canvas kept open: it turns the main window's
    // input off, not the canvas's commands.
    LoginDialog
};

// Not every pair makes sense. The four property dialogs need Held::Zoom, since WhileHeld opens
// them through its zoom pointer, which is null for a canvas. ZoomOverIt needs Held::Canvas. For
// the wizard and the login dialog held is not read, and the canvas is used.
struct HoldCase {
    Held held;
    Holder holder;
};

inline const char* ToString(Holder h)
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
    case Holder::LoginDialog: return "LoginDialog";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "?";
}
inline std::string NameOf(const HoldCase& c)
{
    // Gives names such as CanvasByZoomOverIt. GoogleTest accepts only letters, digits and
    // underscores in the name of a parameterized test, and the names must differ from each other.
    return std::string(c.held == Held::Canvas ? "Canvas" : "Zoom") + "By" + ToString(c.holder);
}
// GoogleTest finds this by argument lookup and prints the case's name in messages instead of its
// bytes.
inline void PrintTo(const HoldCase& c, std::ostream* os) { *os << NameOf(c); }
inline std::string HoldCaseName(const ::testing::TestParamInfo<HoldCase>& info) { return NameOf(info.param); }

// Every way a window of the program holds the canvas or the zoom.
inline std::vector<HoldCase> EveryHold()
{
    // Four cases for the canvas and six for the zoom. LoginDialog is not among them, so a test
    // that wants it has to add that case itself.
    return {{Held::Canvas, Holder::ActivityEditor}, {Held::Canvas, Holder::RecordSetEditor},
            {Held::Canvas, Holder::LDLWizard},      {Held::Canvas, Holder::ZoomOverIt},
            {Held::Zoom, Holder::ActivityEditor},   {Held::Zoom, Holder::RecordSetEditor},
            {Held::Zoom, Holder::AttributeDialog},  {Held::Zoom, Holder::ParameterDialog},
            {Held::Zoom, Holder::ConstantDialog},   {Held::Zoom, Holder::FunctionDialog}};
}

// Every node, edge and deleted node of the window, everything each node's
// record holds, and its selection: two windows print alike exactly when
// nothing of them changed.
inline QStringList Describe(const DrawingWindow& window)
{
    const auto s = [](const char* text) { return QString::fromUtf8(text); };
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
    QStringList selected;
    // The selection counts from 1. Its order is kept in the text, so the same nodes selected in
    // another order print differently.
    for (int at = 1; at <= window.SelectedLabels().Count(); ++at)
        if (const auto node = window.SelectedLabels().Item(at))
            selected << QString::number(node->Index());
    lines << s("selected nodes ") + selected.join(u' ');
    selected.clear();
    for (int at = 1; at <= window.SelectedLines().Count(); ++at)
        if (const auto edge = window.SelectedLines().Item(at))
            selected << QString::number(edge->Index());
    lines << s("selected edges ") + selected.join(u' ');
    lines << s("current node %1 active %2 current edge %3").arg(window.CurrentNode).arg(window.ActiveLabel).arg(window.CurrentEdge);
    return lines;
}

// RS1 (X, Y) feeds A1 (input X, output Z, parameter P, the type function F)
// and A1 feeds RS2 (Z), both ends of each provider relationship recorded.
class HeldWindowFixture : public ZoomFixture {
protected:
    static QString s(const char* text) { return QString::fromUtf8(text); }

    void SetUp() override
    {
        // The base fixture goes first, because the helpers below work on the window it sets up.
        ZoomFixture::SetUp();
        rs1 = RecordSet(s("RS1"), 100, 500);
        a1 = Activity(s("A1"), 3000, 1000);
        rs2 = RecordSet(s("RS2"), 6000, 500);
        for (const char* key : {"X", "Y"})
            Attribute(*rs1, s(key));
        Attribute(*rs2, s("Z"));
        const auto input = Input(*a1, s("X"));
        // Each relationship is written twice, once from each end: the input names RS1.X, and
        // attribute X of RS1 names A1.IN.X. Attribute Y gets no entry and stays unlinked.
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
        // The runner set by the wizard case captures locals of WhileHeld by reference. It is
        // replaced by an empty one so that nothing can call it after those locals are gone.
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
        // The show function returns nothing, so whether the holder opened is read from its
        // Loaded(). Opener has to be named by the caller, while Base is deduced on its own because
        // the dialogs' Cancel belongs to their base SubNodeProp.
        show(window);
        Opener* holder = Opener::Loaded();
        return holder ? &(holder->*cancelButton)() : nullptr;
    }

    // What a test does around the hold: `beforeHold` arranges the window as
    // the user does before opening the window that holds it; `released`
    // looks at it once it is let go, before a zoom held closes.
    struct AroundHold {
        std::function<void(DrawingWindow&)> beforeHold;
        std::function<void(DrawingWindow&)> released;
    };

    // The window held the case's way while `check` runs, with the window
    // that holds it, released after.
    using HeldCheck = std::function<void(DrawingWindow& held, QWidget& holder)>;
    // The wizard, the login dialog and the zoom over the canvas are each let go in their own way,
    // so they have their own branches, which return early. The other holders share the path below,
    // which ends with a click on CANCEL.
    void WhileHeld(const HoldCase& c, const HeldCheck& check, const AroundHold& around = {})
    {
        const auto arrange = [&](DrawingWindow& window) {
            if (around.beforeHold)
                around.beforeHold(window);
        };
        const auto released = [&](DrawingWindow& window) {
            // The callback is skipped while the window is still held, so it can count on a window
            // that was let go.
            if (around.released && !window.IsHeld())
                around.released(window);
        };
        if (c.holder == Holder::LDLWizard) {
            // The check runs only inside the runner. Without this flag a wizard that never opened
            // would let the test pass with nothing checked.
            bool ran = false;
            LDLForm::UseModalRunner([&](LDLForm& wizard) {
                ran = true;
                wizard.show();
                check(*canvas, wizard);
                // The wizard is cancelled inside the runner, before the menu command that opened
                // it returns.
                wizard.Click(WizardControl::cmdCancel);
            });
            arrange(*canvas);
            canvas->CurrentNode = a1->Index();
            // The runner is called during this trigger, while ran and check, which it captured by
            // reference, are still alive.
            canvas->MenuItem(s("CreateFromLDLM"))->trigger();
            EXPECT_TRUE(ran) << "the wizard opened";
            released(*canvas);
            return;
        }
        if (c.holder == Holder::LoginDialog) {
            arrange(*canvas);
            // The canvas kept through the question, as the user keeps it.
            prompts.answer(MsgResult::OK).answer(MsgResult::Cancel);
            main->VerticalMenu_ItemClick(MainMenuGroup::General, 3);
            // A QPointer turns null when its object is deleted, so the test after the check can
            // tell whether the dialog survived it.
            const QPointer<UserLogin> login = UserLogin::Loaded();
            ASSERT_NE(login, nullptr) << "the login dialog opened";
            // The state the case is about: the main window takes no input while the dialog is up.
            ASSERT_FALSE(main->isEnabled());
            check(*canvas, *login);
            ASSERT_TRUE(login) << "the login dialog is still there";
            login->txtUser().setText(s("u"));
            // This hold ends with a login and not with a cancel; the main window must be enabled
            // again afterwards.
            login->Login().click();
            ProcessDeletes();
            EXPECT_TRUE(main->isEnabled()) << "logged in";
            released(*canvas);
            return;
        }
        if (c.held == Held::Canvas && c.holder == Holder::ZoomOverIt) {
            arrange(*canvas);
            // Opening the zoom of the activity is itself the hold on the canvas, so the zoom is
            // passed to the check as the holder.
            ZoomForm& zoom = Zoom(*a1);
            check(*canvas, zoom);
            prompts.answer(MsgResult::No);
            EXPECT_TRUE(zoom.CloseWindow());
            ProcessDeletes();
            released(*canvas);
            return;
        }
        DrawingWindow* window = canvas;
        ZoomForm* zoom = nullptr;
        // For a zoom case both pointers name the same window. For a canvas zoom stays null, and
        // the code below uses that to tell the two apart.
        if (c.held == Held::Zoom)
            window = zoom = &Zoom(*a1);
        arrange(*window);
        const auto onNode = [&](const std::shared_ptr<LabelsD>& node) {
            // An ASSERT here would leave only the lambda, and the switch would go on to open the
            // holder with no node chosen. The exception leaves WhileHeld altogether.
            if (!node)
                throw std::runtime_error("no node to open the holder on");
            // Both indices are set to the same node before the holder is opened on it.
            window->ActiveLabel = node->Index();
            window->CurrentNode = node->Index();
        };
        QPointer<QPushButton> cancel;
        switch (c.holder) {
        case Holder::ActivityEditor:
            // In the zoom the activity is found through CentralActivityNo, because a1 is the
            // canvas's node and belongs to another window.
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
            // SetUp makes no constant, so one is added here. This comes after beforeHold has run,
            // so that callback does not see the node.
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
        // These leave cancel null. The wizard, the login dialog and the zoom over a canvas have
        // already returned, so only a zoom said to be held by ZoomOverIt gets here, and the ASSERT
        // below stops it.
        case Holder::LDLWizard:
        case Holder::ZoomOverIt:
        case Holder::LoginDialog: break;
        }
        ASSERT_NE(cancel, nullptr) << "the holder opened";
        // Guarded pointers for both, since the check may send commands that close the window or
        // its holder. The click below needs both alive.
        const QPointer<DrawingWindow> held = window;
        check(*window, *cancel->window());
        ASSERT_TRUE(held && cancel) << "the window and its holder are still there";
        cancel->click();
        ProcessDeletes();
        EXPECT_FALSE(held->IsHeld()) << "released";
        // Called before the zoom is closed, while its nodes can still be looked at.
        released(*held);
        if (zoom) {
            // Closing the zoom asks a question, so the answer is queued first.
            prompts.answer(MsgResult::No);
            EXPECT_TRUE(zoom->CloseWindow());
            ProcessDeletes();
        }
    }

    // What the open windows hold, a line a fact.
    std::string DescribeAll() const
    {
        QStringList lines = Describe(*canvas);
        // The zoom's lines are added only while one is loaded, so opening or closing it also
        // changes the text.
        if (const ZoomForm* zoom = ZoomForm::Loaded())
            lines << s("zoom") << Describe(*zoom);
        return lines.join(u'\n').toStdString();
    }

    std::shared_ptr<LabelsD> rs1, a1, rs2;
};
