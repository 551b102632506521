#pragma once

#include <QObject>
#include <QPointer>

#include <memory>

class ActivityProperties;
class DrawingWindowContract;

// What the activity editor keeps of the activity it edits, which the model and
// the synchronization read while the editor is open.
class ActivityEditorState {
public:
    // The window the editor was last opened for (a canvas or the zoom
    // window); null while never set, and once that window is gone.
    DrawingWindowContract* ParForm() const { return m_parFormObject ? m_parForm : nullptr; }
    // A window without a window object cannot be watched and reads as none.
    void SetParForm(DrawingWindowContract* window);

    // The editor's working copy of the edited activity.
    std::shared_ptr<ActivityProperties> tempProp;
    // The index of the edited activity's node on ParForm.
    int NodeNo = 0;

private:
    DrawingWindowContract* m_parForm = nullptr;
    QPointer<QObject> m_parFormObject;
};

// The activity editor's state; the one instance of the program.
ActivityEditorState& SetActProp();
