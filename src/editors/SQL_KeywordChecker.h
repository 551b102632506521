#pragma once

#include "platform/PointerCodes.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

// SQL keyword colouring: which words are keywords or template placeholders,
// and which span of a text a key colours. Keys and the shift state are the
// handlers' codes (platform/PointerCodes.h). The QTextEdit side is in
// editors/SqlColoringBox.h.

// Fills both word sets anew. Until the first call nothing is a keyword or a
// placeholder, so every host calls it before it colours.
void InitSQLKeywords();
// Matched without regard to case; the empty word matches nothing.
bool IsSQLPlaceholder(QStringView word);
bool IsSQLKeyword(QStringView word);

// The eight placeholders and thirty-seven keywords in their order and case.
const std::vector<QString>& SQLPlaceholderWords();
const std::vector<QString>& SQLKeywordWords();

enum class SqlWordClass { Plain, Keyword, Placeholder };
// Keyword first, then placeholder.
SqlWordClass ClassifySqlWord(QStringView word);

// A run of a text in document positions (0-based, a line break counts one).
struct TextSpan {
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    friend bool operator==(const TextSpan&, const TextSpan&) = default;
};

// Whether the key colours the word at the caret: space, Enter, the four
// arrows, Backspace and Delete.
bool IsColoringKey(int keyCode);

// The span the key colours with the caret at caret: back to the nearest space
// (or the start); for every coloring key but space and Enter also on to the
// next space (or the end), since those two arrive before their character is
// inserted. Only the space separates words. Nothing for other keys.
std::optional<TextSpan> SqlWordAtCaret(QStringView text, int caret, int keyCode);

// Every word of the text (maximal runs of characters other than the space),
// in order.
std::vector<TextSpan> SqlWords(QStringView text);

// The window that holds a coloured box. Hosts attach it to the box
// (AttachSqlColoring), which passes it every key before the box takes it.
class SqlColoringHost {
public:
    // The box's key-down. A host colours with ColorWordAtCursor when Shift is
    // 0 (ColorKeyAtCursor does exactly that) and may do work of its own;
    // ColorAllSQL calls it once, with KeyCode 39, Shift 0 and the caret at the
    // end, so that work also follows a text put in by the program.
    virtual void txtSQL_KeyDown(int KeyCode, int Shift) = 0;
    // A box of case-sensitive text (LDL, where case tells variables from
    // constants) colours its words but never rewrites them in upper case.
    virtual bool txtSQL_KeepsCase() const { return false; }

protected:
    ~SqlColoringHost() = default;
};
