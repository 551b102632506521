#pragma once

#include "canvas/WindowCollection.h"
#include "model/KeyedCollection.h"

#include <QString>

#include <memory>

class LabelsD;

// The nodes of a drawing window, each under its index as text, in the order
// they were added; the only place nodes are made. Indexes come from the
// window's LabelsNo and are never given twice while the window lives.
class LabelsCollection : public WindowCollection {
public:
    using WindowCollection::WindowCollection;

    // A new node: element LabelsNo + 1 of FormLabels, placed, shaped, named
    // and shown, with the record and the ready colours its node type calls
    // for. It reads not ready until a caller writes Ready. A name another
    // node holds as a key (NameCheck::AsKey) is handled by the node's
    // naming rule (a comment or log is renumbered, any other node is named
    // "Error_myCode" after the duplicate-name box); Add goes on either way.
    // A keyName replaces the name the caption gave; attributes and
    // parameters are named by it, or by their caption when it is empty.
    std::shared_ptr<LabelsD> Add(double left, double width, double top, double height, const QString& caption,
                                 int nodeType, const QString& keyName = QString());
    // A new node copying one of another window: its place, caption, type and
    // colours, a deep copy of its record; made ready. Its edges stay behind.
    std::shared_ptr<LabelsD> addLabel(const LabelsD& label);

    // The node under the key (its index as text), or at the 1-based
    // position; null when there is none.
    std::shared_ptr<LabelsD> Item(const QString& key) const;
    std::shared_ptr<LabelsD> Item(int position) const;
    int Count() const { return m_nodes.Count(); }

    // Takes the node out with its edges (off the other nodes' lists, out of
    // Lines), its control and its name; then the window lets go of the
    // indexes naming them (NodeRemoved). An absent key raises before
    // anything changes. The node selection keeps its index: callers that
    // delete selected nodes update it.
    void Remove(const QString& key);
    void Remove(int position);
    // Removes every node, the last added first.
    void Clear();

    // The nodes in the order they were added.
    auto begin() const { return m_nodes.begin(); }
    auto end() const { return m_nodes.end(); }

private:
    void remove(const std::shared_ptr<LabelsD>& node);

    KeyedCollection<std::shared_ptr<LabelsD>> m_nodes;
    int m_lastIndex = 0;
};
