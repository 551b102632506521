#pragma once

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "editors/DrawingWindowNode.h"
#include "model/ModelError.h"
#include "platform/SingleWindow.h"
#include "platform/WindowHelpers.h"

#include <QPointer>

#include <functional>
#include <memory>

// What a node editor asks of the program around it: on the zoom window, the
// edited node's member nodes collapsed before its editor opens and expanded
// again after it closes. The shell fills one for both editors; the main
// window's input goes through DrawingWindowHost.
struct NodeEditorHost {
    std::function<void(int nodeNo)> CollapseActivity;
    // By the activity's ZoomPosition: 1 its outputs, 2 all, 3 its inputs.
    std::function<void(int nodeNo, int zoomPosition)> ExpandActivity;
    std::function<void(int nodeNo)> CollapseRecordSet;
    std::function<void(int nodeNo)> ExpandRecordSet;
};

// A node editor's window: the one window of its kind, opened on the active
// node of a canvas or of the zoom window when that node's record is a Record.
// Window gives Form_Load(DrawingWindow&), which fills it from the node, and
// abandonOpening(), which undoes what a Form_Load that raised had done; it
// makes this template a friend.
template <class Window, class Record>
class NodeEditorWindow : public SingleWindow<Window> {
public:
    // Opens the editor on parForm's ActiveLabel, or brings the open one
    // forward. No window, a window another holds, or a node of another kind,
    // opens nothing; a loading that raises gives the window back and says why.
    static void ShowFor(DrawingWindow* parForm, const NodeEditorHost& host)
    {
        if (Window* open = SingleWindow<Window>::Loaded()) {
            ShowForInput(*open);
            return;
        }
        const std::shared_ptr<LabelsD> node = parForm && !parForm->IsHeld()
                                                  ? parForm->Labels().Item(QString::number(parForm->ActiveLabel))
                                                  : nullptr;
        if (!node || !std::dynamic_pointer_cast<Record>(node->Properties()))
            return;
        Window& window = SingleWindow<Window>::Instance();
        NodeEditorWindow& opening = window;
        opening.m_parForm = parForm;
        opening.m_host = host;
        opening.m_node = std::make_unique<DrawingWindowNode>(*parForm, parForm->ActiveLabel);
        try {
            window.Form_Load(*parForm);
        } catch (const ModelError& error) {
            window.abandonOpening();
            opening.m_node.reset();
            // It goes without a close, which would ask and apply.
            window.setAttribute(Qt::WA_DeleteOnClose, false);
            window.deleteLater();
            ShowModelError(error);
            return;
        }
        // Its window gone, the editor has nothing left to apply to.
        QObject::connect(parForm, &DrawingWindow::Unloaded, &window, [&window] { window.close(); });
        // A click on the main window, where its node's window lies, would
        // otherwise hide it.
        KeepAbove(window, *parForm);
        ShowForInput(window);
    }

    // The canvas or zoom window whose node it edits; null once that is destroyed.
    DrawingWindow* ParForm() const { return m_parForm; }

protected:
    NodeEditorWindow() = default;
    ~NodeEditorWindow() = default;

    QPointer<DrawingWindow> m_parForm;
    NodeEditorHost m_host;
    // The edited node on its window, while the editor is open.
    std::unique_ptr<DrawingWindowNode> m_node;
};
