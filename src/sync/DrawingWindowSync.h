#pragma once

#include "sync/SyncWindow.h"

#include <QPointer>

class DrawingWindow;
struct ProviderProperties;
struct RegulatorProperties;

// What synchronization and removal reach of a drawing window: its nodes
// through NamesColl and Labels, its edges through Lines. Relationship edges
// go to the edge window, the zoom window while one is open: with none, no
// edge is drawn and the entries keep -1.
class DrawingWindowSync final : public SyncWindow {
public:
    DrawingWindowSync(DrawingWindow& form, DrawingWindow* edgeWindow);

    std::optional<SyncNode> NodeNamed(const QString& name) override;
    bool HasEdge(int lineIndex) override;
    int DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType) override;
    void RemoveEdge(int lineIndex) override;

private:
    DrawingWindow& m_form;
    QPointer<DrawingWindow> m_edgeWindow;
};

// Draws one straight provider edge on the zoom window from grab point 3 of
// node fromLabel (the providing member's) to grab point 1 of node toLabel
// (the consuming member's), and stores its index, or -1 when none was made
// (no zoom window among them), in entryA (of the provider's ProviderFor) and
// entryB (of the consumer's ProvidedFrom).
void DrawProviderLine(DrawingWindow* zoom, int fromLabel, int toLabel, ProviderProperties& entryA,
                      ProviderProperties& entryB);
// The same for a regulator edge, from the regulating member's node (entryA of
// its RegulatorFor) to the regulated member's (entryB of its RegulatedFrom).
void DrawRegulatorLine(DrawingWindow* zoom, int fromLabel, int toLabel, RegulatorProperties& entryA,
                       RegulatorProperties& entryB);
