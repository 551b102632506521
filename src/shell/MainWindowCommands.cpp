// The main window's commands: the vertical menu's items and the zoom of the
// active drawing window.

#include "shell/MDIForm1.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "ldl/LDLForm.h"
#include "metrics/MetricsForm.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"
#include "repositorywindows/LoginGate.h"
#include "shell/OptionsForm.h"
#include "shell/ToolPalettes.h"
#include "shell/VerticalMenu.h"
#include "sync/CheckConsistencyFunctions.h"
#include "zoomview/ZoomActivity.h"

#include "TMark.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>
#include <cmath>

using TwipsGeometry::TwipsX;
using TwipsGeometry::TwipsY;

namespace {

// ---- Vertical menu -------------------------------------------------------------------

void ToggleShown(QWidget& widget) { widget.setVisible(widget.isHidden()); }

void ToggleNodeTools(MDIForm1& main)
{
    if (main.NodeFormActive)
        ToggleShown(NodeForm::Instance());
    else
        ToggleShown(*main.MainBarBand(QStringLiteral("Node")));
}

void ToggleEdgeTools(MDIForm1& main)
{
    if (main.EdgeFormActive)
        ToggleShown(EdgeForm::Instance());
    else
        ToggleShown(*main.MainBarBand(QStringLiteral("Edge")));
}

// Logging in as another user closes every scenario first, unless an editor
// or the zoom window still works on one.
void LoginAnew(MDIForm1& main)
{
    if (!main.ActiveForm()) {
        ShowUserLogin();
        return;
    }
    for (int slot = 0; slot < ScenarioSlotCount; ++slot) {
        const DrawForm* form = LoadedDrawForm(slot);
        if (form && !form->isEnabled()) {
            prompts().message(QStringLiteral("Please Close All Property Forms Before Login Out!"),
                              QStringLiteral("Property Form(s) Open!"), MsgIcon::None, MsgButtons::OK);
            return;
        }
    }
    if (prompts().message(QStringLiteral("All active Scenarios must close in order to login as a different user!\r\n"
                                         "Are you sure you want to continue?"),
                          QStringLiteral("Login"), MsgIcon::Information, MsgButtons::OKCancel)
        != MsgResult::OK)
        return;
    // A canvas whose close is cancelled stays open with its slot.
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
        if (DrawForm* form = LoadedDrawForm(slot))
            form->CloseWindow();
    ShowUserLogin();
}

void OpenOptions(MDIForm1&) { ShowOptionsForm(); }

// The canvas of the active child; null for none and for the zoom window.
DrawForm* ActiveCanvas(const MDIForm1& main) { return qobject_cast<DrawForm*>(main.ActiveForm()); }

void ZoomSelectedActivity(MDIForm1& main)
{
    DrawForm* canvas = ActiveCanvas(main);
    if (!canvas || canvas->SelectedLabels().Count() != 1)
        return;
    const std::shared_ptr<LabelsD> node = canvas->SelectedLabels().Item(1);
    if (node && node->NodeType() == TMark::Activity)
        ZoomActivity(canvas->Tag.toInt(), canvas->CurrentNode);
}

void ZoomActiveIn(MDIForm1& main)
{
    if (main.ActiveForm())
        main.Zoom(true, main.GetRatio(QStringLiteral("IN")));
}

void ZoomActiveOut(MDIForm1& main)
{
    if (main.ActiveForm())
        main.Zoom(false, main.GetRatio(QStringLiteral("OUT")));
}

// The canvases as the metrics window reaches them: never opening one.
class MainWindowCanvasSlots final : public CanvasSlots {
public:
    int SlotCount() const override { return ScenarioSlotCount; }
    DrawingWindow* LoadedCanvas(int slot) const override
    {
        return slot >= 0 && slot < ScenarioSlotCount ? LoadedDrawForm(slot) : nullptr;
    }
    bool SlotUsed(int slot) const override { return slot >= 0 && slot < ScenarioSlotCount && ScenarioSlotUsed(slot); }
    DrawingWindow* ActiveCanvas() const override { return ::ActiveCanvas(MDIForm1::Instance()); }
};

void ShowMetrics(MDIForm1& main)
{
    static const MainWindowCanvasSlots canvases;
    if (ActiveCanvas(main)) {
        MetricsForm::UseCanvasSlots(&canvases);
        MetricsForm::Instance().EntitiesView();
    }
}

void CheckConsistencyOfActive(MDIForm1& main)
{
    if (DrawForm* canvas = ActiveCanvas(main))
        CheckConsistency(*canvas);
}

// The canvas is the one of the slot the active child's Tag names.
void WriteLDLProgram(MDIForm1& main)
{
    const DrawForm* active = ActiveCanvas(main);
    if (!active)
        return;
    bool isNumber = false;
    const int slot = active->Tag.toInt(&isNumber);
    LDLForm::LDLScenario(isNumber && slot >= 0 && slot < ScenarioSlotCount ? &DrawForms(slot) : nullptr);
}

// The items' commands by key, tried in this order. Those that read or
// change the active child are off while it is held, as its own menus' are:
// under an editor the edited node's relationships are off its neighbours,
// and a picture, a measure, a check or a program of it would miss them.
constexpr struct {
    const char* key;
    void (*run)(MDIForm1& main);
    bool onActiveChild;
} kVerticalMenuCommands[] = {
    {"Nodes", ToggleNodeTools, false},
    {"Edges", ToggleEdgeTools, false},
    {"Login", LoginAnew, false},
    {"Options", OpenOptions, false},
    {"ActivityZoom", ZoomSelectedActivity, true},
    {"ZoomIn", ZoomActiveIn, true},
    {"ZoomOut", ZoomActiveOut, true},
    {"Metrics", ShowMetrics, true},
    {"CheckCons", CheckConsistencyOfActive, true},
    {"LDL", WriteLDLProgram, true},
};

// ---- Zoom ---------------------------------------------------------------------------

// A typed ratio, with "." or "," as its decimal point whatever the user's
// locale; 0 when it is no finite number.
double ParseRatio(QString text)
{
    text.replace(u',', u'.');
    bool ok = false;
    const double ratio = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok && std::isfinite(ratio) ? ratio : 0;
}

// Positions and sizes are single-precision twips, as the nodes have always
// stored them.
double Scaled(double twips, bool zoomIn, double by)
{
    return double(float(zoomIn ? twips * by : twips / by));
}

// The largest ratio by which the nodes can grow without one passing the limit.
double LargestZoomIn(const DrawingWindow& form)
{
    double extent = 0;
    for (const std::shared_ptr<LabelsD>& node : form.Labels())
        extent = std::max({extent, node->Left() + node->Width(), node->Top() + node->Height()});
    return extent > 0 ? std::max(1.0, MDIForm1::ZoomExtentLimit / extent) : HUGE_VAL;
}

} // namespace

void MDIForm1::VerticalMenu_ItemClick(int group, int item)
{
    // An item that is off stands for a command that is off.
    if (!m_verticalMenu->itemKey(group, item).isEmpty() && !m_verticalMenu->isItemEnabled(group, item))
        return;
    m_verticalMenu->setCurrentGroup(group);
    m_verticalMenu->setCurrentItem(item);
    const QString key = m_verticalMenu->currentItemKey();
    for (const auto& command : kVerticalMenuCommands)
        if (key == QLatin1String(command.key)) {
            command.run(*this);
            return;
        }
}

void MDIForm1::VerticalMenuFollowsActiveChild()
{
    const DrawingWindow* active = ActiveForm();
    const bool on = !active || !active->IsHeld();
    for (int group = 1; group <= m_verticalMenu->groupCount(); ++group)
        for (int item = 1; item <= m_verticalMenu->itemCount(group); ++item)
            for (const auto& command : kVerticalMenuCommands)
                if (command.onActiveChild && m_verticalMenu->itemKey(group, item) == QLatin1String(command.key))
                    m_verticalMenu->setItemEnabled(group, item, on);
}

double MDIForm1::GetRatio(const QString& inOut)
{
    for (;;) {
        const QString answer = prompts().input(QStringLiteral("ZOOM ") + inOut + QStringLiteral(" RATIO :"),
                                               QStringLiteral("Zooming ") + inOut, QString());
        if (answer.isEmpty())
            return 1;
        const double ratio = ParseRatio(answer);
        if (ratio == 0)
            prompts().message(QStringLiteral("WRONG NUMBER FORMAT!!"), QString(), MsgIcon::Exclamation,
                              MsgButtons::OK);
        else if (ratio <= 1)
            prompts().message(QStringLiteral("PLEASE GIVE A ZOOM RATIO MORE THAN ONE!!"), QString(),
                              MsgIcon::Exclamation, MsgButtons::OK);
        else
            return ratio;
    }
}

void MDIForm1::Zoom(bool zoomIn, double by)
{
    DrawingWindow* form = ActiveForm();
    if (!form)
        return;
    if (!(by > 0) || !std::isfinite(by))
        by = 1;
    if (zoomIn)
        by = std::min(by, LargestZoomIn(*form));

    const BusyPointer busy(*form);
    LockRedraw(*form, true);
    const QString ratio = QString::number(by, 'g', 15);
    m_statusPanel->setText(zoomIn ? QStringLiteral("Zooming In By ") + ratio + QStringLiteral("...")
                                  : QStringLiteral("Zooming Out By") + ratio + QStringLiteral("..."));
    m_statusPanel->repaint();

    double right = 0;
    double bottom = 0;
    for (const std::shared_ptr<LabelsD>& node : form->Labels()) {
        node->setLeft(Scaled(node->Left(), zoomIn, by));
        node->setTop(Scaled(node->Top(), zoomIn, by));
        node->setHeight(Scaled(node->Height(), zoomIn, by));
        node->setWidth(Scaled(node->Width(), zoomIn, by));
        right = std::max(right, node->Left() + node->Width());
        bottom = std::max(bottom, node->Top() + node->Height());
    }

    PlacedControl<DrawingSurface>& surface = form->PicForm();
    if (zoomIn) {
        if (surface.Width() < right)
            surface.setWidth(right + 200);
        if (surface.Height() < bottom)
            surface.setHeight(bottom + 500);
        form->Form_Resize();
    } else {
        // Shrunk to the room the main window gives, or to the nodes where they
        // need more.
        if (surface.Width() > right) {
            const double room = TwipsX(frameGeometry().width()) - TwipsX(m_vMenuCoolBar->width()) - 200;
            surface.setWidth(room < right ? right + 200 : room);
        }
        if (surface.Height() > bottom) {
            const double room = TwipsY(frameGeometry().height()) - MainBarHeight() - TwipsY(m_statusBar->height());
            surface.setHeight(room < bottom ? bottom + 500 : room);
        }
    }
    m_statusPanel->clear();
    LockRedraw(*form, false);
}
