/*
 * Replaces a canvas's provider edges with edges drawn from its nodes' records. After the user
 * agrees, RunCheck removes the old edges and then asks RecordedFeedsOf for each node's feeds,
 * drawing an edge per name. Removal has to come first, as it goes by edge type and would take the
 * new edges too.
 */
#include "sync/CheckConsistencyFunctions.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "model/NodeTypes.h"
#include "platform/Prompts.h"
#include "sync/ConsistencyCheck.h"

#include <exception>
#include <memory>
#include <vector>

namespace {

// Grab points: 1 a node's left side, 3 its right side, 4 an activity's right
// tip, 5 where an activity's parameters are regulated.
constexpr int LeftGrabPoint = 1;
constexpr int RightGrabPoint = 3;
constexpr int ActivityTipGrabPoint = 4;
constexpr int RegulatedGrabPoint = 5;

// The check goes on past whatever fails.
template <typename Step>
void Passing(Step&& step)
{
    // Only standard exceptions are swallowed; anything else thrown still reaches the caller.
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Any answer other than OK counts as a refusal.
bool Confirmed()
{
    return prompts().message(QStringLiteral("This Action Will Delete All Non Consistent Provider Relationships!\r\n"
                                            "Are you Sure You Want to Continue?"),
                             QStringLiteral("Checking Consistency"), MsgIcon::Exclamation,
                             MsgButtons::OKCancel) == MsgResult::OK;
}

void RemoveProviderEdges(DrawingWindow& form)
{
    // Indexes are gathered first, so that removing edges does not disturb the walk over the same
    // collection.
    std::vector<int> providerEdges;
    for (const auto& edge : form.Lines())
        if (edge->EdgeType() == EdgeTypeProvider)
            providerEdges.push_back(edge->Index());
    for (const int index : providerEdges)
        Passing([&] { form.Lines().RemoveFull(QString::number(index)); });
}

void DrawFeeds(DrawingWindow& form, const LabelsD& node)
{
    const RecordedFeeds feeds = RecordedFeedsOf(node.Properties().get(), node.NodeType(), node.Caption());
    for (const QString& name : feeds.Providers)
        Passing([&] {
            // A recorded name may have no node on this canvas; an index of 0 or less, or no node
            // at that index, skips the name.
            const int from = form.NamesColl().Item(name);
            const auto provider = from > 0 ? form.Labels().Item(QString::number(from)) : nullptr;
            if (!provider)
                return;
            const int grabPoint = provider->NodeType() == NodeTypes::Activity ? ActivityTipGrabPoint : RightGrabPoint;
            form.Lines().addFullLine(from, grabPoint, node.Index(), LeftGrabPoint, EdgeTypeProvider, AngleStraight);
        });
    for (const QString& name : feeds.Regulators)
        Passing([&] {
            form.Lines().addFullLine(form.NamesColl().Item(name), RightGrabPoint, node.Index(), RegulatedGrabPoint,
                                     EdgeTypeProvider, AngleStraight);
        });
}

void RunCheck(DrawingWindow& form)
{
    const BusyPointer busy(form);
    Passing([&] { RemoveProviderEdges(form); });
    // Holds shared pointers of its own, so the walk does not depend on the canvas's collection
    // while edges are drawn.
    std::vector<std::shared_ptr<LabelsD>> nodes;
    for (const auto& node : form.Labels())
        nodes.push_back(node);
    for (const auto& node : nodes)
        Passing([&] { DrawFeeds(form, *node); });
}

} // namespace

bool CheckConsistency(DrawingWindow& form)
{
    if (!Confirmed())
        return false;
    RunCheck(form);
    // True means the check was run, even if some steps failed.
    return true;
}
