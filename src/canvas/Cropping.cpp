/*
 * Selects nodes with a rubber band. StartCrop fixes the anchor and shows the band, UpdateCrop
 * stretches it to the pointer and matches the selection to the nodes it overlaps, and ClearCrop
 * hides it and empties the selection. The anchor is shared by all windows, so only one band can be
 * drawn at a time.
 */
#include "canvas/Cropping.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "platform/PointerCodes.h"
#include "platform/TwipsArithmetic.h"

double CropStartX = 0;
double CropStartY = 0;

namespace {

// One axis of the band: up to the anchor the band starts at the pointer and
// ends at the anchor; past it the band keeps its start and ends at the
// pointer.
void StretchAxis(double pointer, double anchor, double& start, double& size)
{
    // With the anchor at 100, a pointer at 70 gives start 70 and size 30; a jump to 150 then keeps
    // start 70 and makes the size 80.
    if (pointer <= anchor) {
        start = pointer;
        size = MaxSingle(anchor - pointer, SmallestBand);
    } else {
        size = MaxSingle(pointer - start, SmallestBand);
    }
}

} // namespace

bool BandOverlaps(double nodeLeft, double nodeTop, double nodeWidth, double nodeHeight, double bandLeft,
                  double bandTop, double bandWidth, double bandHeight)
{
    // The comparisons are strict, so a node that merely touches the band's edge is not overlapped.
    return nodeLeft + nodeWidth > bandLeft && nodeLeft < bandLeft + bandWidth && nodeTop + nodeHeight > bandTop
        && nodeTop < bandTop + bandHeight;
}

void StartCrop(DrawingWindow& form, double x, double y)
{
    CropStartX = x;
    CropStartY = y;
    form.setMousePointer(PointerCodes::CrossPointer);
    PlacedControl<BorderFrame>& band = form.CroppingRect();
    // Keeps the band's present size, which ClearCrop has set back to the smallest.
    band.Move(x, y, band.Width(), band.Height());
    band.setVisible(true);
}

void UpdateCrop(DrawingWindow& form, double x, double y)
{
    PlacedControl<BorderFrame>& band = form.CroppingRect();
    double left = band.Left();
    double top = band.Top();
    double width = band.Width();
    double height = band.Height();
    StretchAxis(x, CropStartX, left, width);
    StretchAxis(y, CropStartY, top, height);
    band.Move(left, top, width, height);

    SelectedLabelsCollection& selected = form.SelectedLabels();
    for (const auto& node : form.Labels()) {
        const int index = node->Index();
        if (BandOverlaps(node->Left(), node->Top(), node->Width(), node->Height(), left, top, width, height))
            selected.Add(index);
        else if (selected.Item(QString::number(index)))
            selected.Remove(index);
    }
}

void ClearCrop(DrawingWindow& form)
{
    PlacedControl<BorderFrame>& band = form.CroppingRect();
    band.setWidth(SmallestBand);
    band.setHeight(SmallestBand);
    band.setVisible(false);
    form.SelectedLabels().Clear();
}
