#include "shell/MDIForm1.h"

#include "canvas/DrawForm.h"
#include "model/ModelError.h"
#include "shell/MenuHandlers.h"
#include "shell/ToolIcons.h"
#include "zoomview/ZoomForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>

#include <algorithm>

namespace {

QPointer<MDIForm1> instance;

} // namespace

MDIForm1& MDIForm1::Instance()
{
    if (!instance)
        instance = new MDIForm1;
    return *instance;
}

MDIForm1* MDIForm1::Loaded() { return instance.data(); }

void MDIForm1::Destroy() { delete instance.data(); }

MDIForm1::MDIForm1()
{
    setWindowTitle(QStringLiteral("VELKOR II - Graph"));
    setWindowIcon(ToolIcon(QStringLiteral("VelkorII")));
    m_mdiArea = new QMdiArea(this);
    m_mdiArea->setBackground(palette().brush(QPalette::Dark));
    m_mdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdiArea);

    for (const char* key : {"New", "Load", "Save", "Print", "Undo"}) {
        auto* button = new QAction(ToolIcon(QString::fromLatin1(key)), QString::fromLatin1(key), this);
        m_menuBarButtons.insert(QString::fromLatin1(key), button);
    }
    // Nothing to save, print or undo before a canvas opens.
    for (const char* key : {"Save", "Print", "Undo"})
        m_menuBarButtons.value(QString::fromLatin1(key))->setEnabled(false);
    connect(m_menuBarButtons.value(QStringLiteral("New")), &QAction::triggered, this,
            [] { CatchModelErrors([] { NewScenario(QString()); }); });
    buildMenus();
}

void MDIForm1::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    QAction* newScenario = file->addAction(QStringLiteral("New Scenario"));
    newScenario->setObjectName(QStringLiteral("NewScenarioM"));
    connect(newScenario, &QAction::triggered, this, [] { CatchModelErrors([] { NewScenario(QString()); }); });

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    QAction* helpEtl = help->addAction(QStringLiteral("Help In VELKOR II"));
    helpEtl->setObjectName(QStringLiteral("HelpETLM"));
    connect(helpEtl, &QAction::triggered, this, [] { ShowHelp(); });
}

QPixmap MDIForm1::EdgeImages(const QString& key) const { return EdgeImage(key); }

DrawingWindow* MDIForm1::ActiveForm() const
{
    QMdiSubWindow* sub = m_mdiArea->currentSubWindow();
    auto* window = sub ? qobject_cast<DrawingWindow*>(sub->widget()) : nullptr;
    return window && !window->IsUnloaded() ? window : nullptr;
}

QMdiSubWindow* MDIForm1::AddChildWindow(DrawingWindow* window)
{
    QMdiSubWindow* sub = m_mdiArea->addSubWindow(window);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowIcon(ToolIcon(QStringLiteral("VelkorII")));
    const QSize area = m_mdiArea->viewport()->size();
    sub->resize(std::max(area.width() * 3 / 4, 400), std::max(area.height() * 3 / 4, 300));
    sub->hide();
    return sub;
}

void MDIForm1::EndBandDrag(QPoint screenPos)
{
    if (!ToolChange)
        return;
    const QString key = MoveBand ? MoveBand->objectName() : QString();
    if (key == QLatin1String("Edge") || key == QLatin1String("Node")) {
        MoveBand->hide();
        (key == QLatin1String("Edge") ? EdgeFormActive : NodeFormActive) = true;
        ShowPalette(key, screenPos);
    }
    ToolChange = false;
    MoveBand = nullptr;
}

void MDIForm1::ShowPalette(const QString&, QPoint) {}

void MDIForm1::checkSlot(int slot)
{
    if (slot < 0 || slot >= ScenarioSlotCount)
        throw ModelError(ModelError::Kind::OutOfBounds, QStringLiteral("There is no canvas slot %1.").arg(slot));
}

DrawForm& MDIForm1::DrawFormOfSlot(int slot)
{
    if (DrawForm* form = LoadedDrawFormOfSlot(slot))
        return *form;
    auto* form = new DrawForm;
    m_drawForms[size_t(slot)] = form;
    AddChildWindow(form);
    return *form;
}

DrawForm* MDIForm1::LoadedDrawFormOfSlot(int slot) const
{
    checkSlot(slot);
    DrawForm* form = m_drawForms[size_t(slot)];
    return form && !form->IsUnloaded() ? form : nullptr;
}

bool& MDIForm1::SlotUsed(int slot)
{
    checkSlot(slot);
    return m_slotUsed[size_t(slot)];
}

void MDIForm1::closeEvent(QCloseEvent* event)
{
    MoveBand = nullptr;
    if (ZoomForm* zoom = ZoomForm::Loaded())
        zoom->CloseWindow();
    for (int slot = 0; slot < ScenarioSlotCount; ++slot)
        if (DrawForm* form = LoadedDrawFormOfSlot(slot))
            form->CloseWindow();
    // Whatever is still open is asked once more; one refusal keeps the program.
    for (QMdiSubWindow* sub : m_mdiArea->subWindowList()) {
        auto* window = qobject_cast<DrawingWindow*>(sub->widget());
        if (window && !window->IsUnloaded() && !window->CloseWindow()) {
            event->ignore();
            return;
        }
    }
    event->accept();
}
