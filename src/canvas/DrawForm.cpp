#include "canvas/DrawForm.h"

#include "canvas/TwipsGeometry.h"
#include "model/MemberKinds.h"
#include "model/TypesLoadFunctions.h"
#include "platform/Prompts.h"
#include "shell/MDIForm1.h"
#include "shell/MainFunctions.h"
#include "shell/ToolBarEnableFunctions.h"

#include <QCloseEvent>

DrawForm::DrawForm(QWidget* parent) : DrawingWindow(parent)
{
    setCaption(QStringLiteral("Drawing"));
    Form_Load();
}

void DrawForm::Form_Load()
{
    ActivityCount = 0;
    RecordSetCount = 0;
    LabelsNo = 0;
    LinesNo = 0;
    OpenSurface(SurfaceWidth, SurfaceHeight);
    PointerOnNode = false;
    EdgeHighlighted = false;
    EdgePending = false;
    CreateCollections(nullptr);
    CroppingRect().setVisible(false);
    InitKeySeparators();
    LoadDataTypes();
}

void DrawForm::ControlGotFocus() { EnableDrawTools(); }

void DrawForm::PicForm_MouseMove(int, int, double x, double y)
{
    if (MDIForm1* main = MDIForm1::Loaded())
        main->EndBandDrag(PicForm()->mapToGlobal(TwipsGeometry::PixelPoint(x, y)).toPoint());
}

bool DrawForm::Form_QueryUnload()
{
    if (prompts().message(QStringLiteral("ARE YOU SURE YOU WANT TO CLOSE ") + Caption() + QStringLiteral(" ?"),
                          QStringLiteral("Closing Scenario"), MsgIcon::Question, MsgButtons::OKCancel)
        == MsgResult::Cancel)
        return false;
    bool isNumber = false;
    const int slot = Tag.toInt(&isNumber);
    // A window that no slot knows frees none.
    if (isNumber && slot >= 0 && slot < ScenarioSlotCount)
        ScenarioSlotUsed(slot) = false;
    if (!AnyScenarioSlotUsed())
        DisableAllTools();
    Unload();
    return true;
}

void DrawForm::closeEvent(QCloseEvent* event)
{
    bool closes = IsUnloaded();
    if (!closes)
        CatchModelErrors([&] { closes = Form_QueryUnload(); });
    if (closes)
        event->accept();
    else
        event->ignore();
}
