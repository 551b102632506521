#pragma once

#include "canvas/DrawForm.h"

#include <QPointer>

#include <memory>

class New2OldIndexCollection;

// The zoom window: one activity of a canvas with its neighbours, on the same
// members and controls as a canvas. There is one at a time, created on first
// use.
class ZoomForm final : public DrawingWindow {
    Q_OBJECT
public:
    // The zoom window, created (hidden, in the main window) when there is none.
    static ZoomForm& Instance();
    // The zoom window when there is one; creates nothing.
    static ZoomForm* Loaded();

    // The canvas it was opened from; null while it has none.
    DrawForm* ParForm() const { return m_parForm; }
    // Also makes the canvas's deleted-node list this window's.
    void SetParForm(DrawForm* canvas);

    // Zoom node index to canvas node index.
    New2OldIndexCollection& New2OldIndex() const { return *m_new2OldIndex; }
    // The node index of the zoomed activity.
    int CentralActivityNo = 0;
    // Twips: the lowest bottom edge reserved so far for nodes.
    double BiggestHeight = 0;

    bool IsZoomWindow() const override { return true; }

protected:
    void ControlGotFocus() override;
    void closeEvent(QCloseEvent* event) override;

private:
    explicit ZoomForm(QWidget* parent = nullptr);
    void Form_Load();

    QPointer<DrawForm> m_parForm;
    std::shared_ptr<New2OldIndexCollection> m_new2OldIndex;
};
