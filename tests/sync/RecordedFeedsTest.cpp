// The names that feed a node, read on its own side: each once, letter case
// aside, as first written and in the order first met, however many there are.

#include "model/MemberCollections.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"
#include "sync/ConsistencyCheck.h"

#include <gtest/gtest.h>

namespace {

TEST(RecordedFeeds, EachProviderOnceInTheOrderFirstMetWhateverTheirNumber)
{
    // Few providers and many.
    for (const int providers : {3, 8, 9, 40}) {
        SCOPED_TRACE(testing::Message() << providers << " providers");
        RecordSetProperties recordSet;
        QStringList expected;
        // Each attribute is fed by its provider, then again in another
        // spelling, and by the first provider once more.
        for (int k = 1; k <= providers; ++k) {
            const QString name = QStringLiteral("Provider%1").arg(k);
            expected.append(name);
            const auto attribute = recordSet.RecordSet_Outputs()->Add(QStringLiteral("C%1").arg(k), 0);
            attribute->ProvidedFrom()->Add(name, SourceKindActivityOutput, name + QStringLiteral(".OUT.C"));
            attribute->ProvidedFrom()->Add(name.toUpper(), SourceKindActivityOutput, name + QStringLiteral(".OUT.D"));
            attribute->ProvidedFrom()->Add(QStringLiteral("provider1"), SourceKindActivityOutput,
                                           QStringLiteral("Provider1.OUT.E"));
        }
        const RecordedFeeds feeds = RecordedFeedsOf(&recordSet, NodeTypes::Recordset, QStringLiteral("RS1"));
        EXPECT_EQ(feeds.Providers, expected);
        EXPECT_TRUE(feeds.Regulators.isEmpty());
    }
}

} // namespace
