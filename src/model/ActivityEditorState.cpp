#include "model/ActivityEditorState.h"

#include "model/DrawingWindowContract.h"

void ActivityEditorState::SetParForm(DrawingWindowContract* window)
{
    m_parFormObject = window ? window->WindowObject() : nullptr;
    m_parForm = m_parFormObject ? window : nullptr;
}

ActivityEditorState& SetActProp()
{
    static ActivityEditorState state;
    return state;
}
