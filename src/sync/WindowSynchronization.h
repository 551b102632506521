#pragma once

#include "sync/SyncWindow.h"

class ActivityProperties;
class AttributeProperties;
class DrawingWindow;
class ParameterProperties;
class RecordSetProperties;
struct ProviderProperties;
struct RegulatorProperties;

// Relationship synchronization on a scenario canvas or the zoom window (the
// rules are those of Synchronization.h). Relationship edges go to the zoom
// window, created when there is none; the test for an edge already drawn
// looks in the window given.
void SynchronizeAttribute(DrawingWindow& form, AttributeProperties& attr, bool inEditor);
void SynchronizeParameter(DrawingWindow& form, ParameterProperties& param, bool inEditor);
void SynchronizeActivity(DrawingWindow& form, ActivityProperties& act, bool inEditor);
void SynchronizeRecordSet(DrawingWindow& form, RecordSetProperties& recordSet);

// Draws one straight provider edge on the zoom window from grab point 3 of
// node fromLabel (the providing member's) to grab point 1 of node toLabel
// (the consuming member's), and stores its index, or -1 when none was made,
// in entryA (of the provider's ProviderFor) and entryB (of the consumer's
// ProvidedFrom).
void DrawProviderLine(int fromLabel, int toLabel, ProviderProperties& entryA, ProviderProperties& entryB);
// The same for a regulator edge, from the regulating member's node (entryA of
// its RegulatorFor) to the regulated member's (entryB of its RegulatedFrom).
void DrawRegulatorLine(int fromLabel, int toLabel, RegulatorProperties& entryA, RegulatorProperties& entryB);

// What synchronization and removal reach of a drawing window: its nodes
// through NamesColl and Labels, its edges through Lines, and the zoom
// window's edges.
class DrawingWindowSync final : public SyncWindow {
public:
    explicit DrawingWindowSync(DrawingWindow& form) : m_form(form) {}

    std::optional<SyncNode> NodeNamed(const QString& name) override;
    bool HasEdge(int lineIndex) override;
    int DrawRelationshipEdge(int fromLabel, int toLabel, int edgeType) override;
    void RemoveEdge(int lineIndex) override;

private:
    DrawingWindow& m_form;
};
