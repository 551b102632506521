/*
 * Tells each selection how to find a member by key in its window and how to mark it.
 */
#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/SelectedLabelsCollection.h"
#include "canvas/SelectedLinesCollection.h"
#include "model/OptionsData.h"

std::shared_ptr<LabelsD> SelectedLabelsCollection::objectOf(DrawingWindow& window, const QString& key) const
{
    return window.Labels().Item(key);
}

// The flag goes unused: a second call undoes the first, so calls for a node must alternate between
// on and off.
void SelectedLabelsCollection::showSelected(LabelsD& node, bool) const
{
    node.setColor(node.Color() ^ quint32(SelectedNodeColor));
}

std::shared_ptr<LinesD> SelectedLinesCollection::objectOf(DrawingWindow& window, const QString& key) const
{
    return window.Lines().Item(key);
}

void SelectedLinesCollection::showSelected(LinesD& edge, bool selected) const { edge.setSelected(selected); }
