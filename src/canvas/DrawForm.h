#pragma once

#include "canvas/DrawingWindow.h"

class QCloseEvent;

// The window of one scenario, held in one of the main window's canvas slots;
// its Tag holds the slot number, its caption is the scenario's name.
class DrawForm final : public DrawingWindow {
    Q_OBJECT
public:
    // Opens at once: empty collections, a surface of 17000 x 13000 twips, and
    // the data-type names read. Hidden until shown.
    explicit DrawForm(QWidget* parent = nullptr);

    // Repository id of the scenario; 0 while it was never stored.
    int ScenarioID = 0;

    bool IsZoomWindow() const override { return false; }

    static constexpr double SurfaceWidth = 17000;
    static constexpr double SurfaceHeight = 13000;

protected:
    void ControlGotFocus() override;
    void PicForm_MouseMove(int button, int shift, double x, double y) override;
    // Every way of closing asks first.
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    // The close question and, when the user confirms, the freeing of the
    // slot; false when the close is cancelled.
    bool Form_QueryUnload();

    int ActivityCount = 0;  // activities placed since opening; numbers their names
    int RecordSetCount = 0; // the same for recordsets
    bool PointerOnNode = false;
    bool EdgeHighlighted = false;
    bool EdgePending = false;
};
