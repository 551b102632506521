// Every input of the fuzz corpus, the reproducers of past findings among
// them, goes through the fuzz target's entry in the normal suite too.

#include "fuzz/LDLFuzzInput.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(FuzzSeedsTest, EveryCorpusInputParsesAndGenerates)
{
    const QDir corpus(QStringLiteral(LDL_FUZZ_CORPUS));
    const QStringList seeds = corpus.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(seeds.isEmpty()) << corpus.path().toStdString();
    for (const QString& seed : seeds) {
        QFile file(corpus.filePath(seed));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << seed.toStdString();
        const QByteArray bytes = file.readAll();
        SCOPED_TRACE(seed.toStdString());
        EXPECT_EQ(RunLDLFuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())), 0);
    }
}

} // namespace
