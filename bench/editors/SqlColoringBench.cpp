// Colouring a whole SQL text of 1,000, 10,000 and 100,000 characters in a
// shown box, against putting the text in and giving all of it one format.

#include "editors/SqlColoringBox.h"

#include <QApplication>
#include <QTextCursor>
#include <QTextEdit>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

// Lower-case keywords, so every one is also rewritten; placeholders, commas
// and line breaks as generated sentences hold them.
QString GeneratedSql(int characters)
{
    QString text;
    for (int i = 0; text.size() < characters; ++i)
        text += QStringLiteral("select t%1.a as a%1, t%1.b as b%1\nfrom [inputs1] t%1 where t%1.a = %1 and not "
                               "exists (select x from u) ")
                    .arg(i);
    text.truncate(characters);
    return text;
}

class BenchHost final : public SqlColoringHost {
public:
    explicit BenchHost(QTextEdit* box) : m_box(box) {}
    void txtSQL_KeyDown(int KeyCode, int Shift) override { ColorKeyAtCursor(KeyCode, Shift, m_box); }

private:
    QTextEdit* m_box;
};

struct Box {
    Box()
    {
        InitSQLKeywords();
        edit.resize(600, 400);
        edit.show();
        AttachSqlColoring(&edit, &host);
        QApplication::processEvents();
    }
    QTextEdit edit;
    BenchHost host{&edit};
};

// Never destroyed: a widget must not outlive the application object, which
// goes before the statics do.
Box& TheBox()
{
    static Box* box = new Box;
    return *box;
}

const QString& Text(int characters)
{
    static std::map<int, QString> texts;
    auto& text = texts[characters];
    if (text.isEmpty())
        text = GeneratedSql(characters);
    return text;
}

void BM_ColorAllSQL(benchmark::State& state)
{
    Box& box = TheBox();
    const QString& text = Text(int(state.range(0)));
    for (auto _ : state) {
        box.edit.setPlainText(text);
        ColorAllSQL(&box.edit);
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ColorAllSQL)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ColorAllSQLFloor(benchmark::State& state)
{
    Box& box = TheBox();
    const QString& text = Text(int(state.range(0)));
    QTextCharFormat format;
    format.setForeground(Qt::black);
    format.setFontWeight(QFont::Normal);
    for (auto _ : state) {
        box.edit.setPlainText(text);
        QTextCursor cursor(box.edit.document());
        cursor.beginEditBlock();
        cursor.select(QTextCursor::Document);
        cursor.mergeCharFormat(format);
        cursor.endEditBlock();
        QApplication::processEvents();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ColorAllSQLFloor)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
