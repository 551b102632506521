/*
 * Collects the variables of an LDL template in a single scan. The parse jumps from one "@" to the
 * next, reads the name there, adds it to the caller's collection and passes over an element part
 * unread. A stop shows its reason and keeps the variables found so far.
 */
#include "ldl/LDLTemplateParser.h"

#include "ldl/LDLVariables.h"
#include "platform/Prompts.h"

#include <limits>

namespace {

// The identifier a failed read answers; a template cannot use it as a name.
constexpr QLatin1StringView ReservedName("ERROR");

bool Stop(const QString& why)
{
    prompts().message(why, QString(), MsgIcon::None, MsgButtons::OK);
    return false;
}

} // namespace

bool IsIdentifierChar(QChar character)
{
    const char16_t c = character.unicode();
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

QString ReadIdentifier(const QString& text, qsizetype position)
{
    // For "@ab-c" and position 0, end stops at 3 and the name is "ab".
    qsizetype end = position + 1;
    while (end < text.size() && IsIdentifierChar(text[end]))
        ++end;
    return text.mid(position + 1, end - position - 1);
}

bool ParseTemplate(LDLVariableCollection& templateVariables, const QString& Template)
{
    // Positions are whole numbers; a longer text is refused as a whole.
    if (Template.size() > std::numeric_limits<int>::max())
        return Stop(QStringLiteral("The template is too long."));
    const int length = int(Template.size());
    int i = 0;
    while (i < length) {
        i = int(Template.indexOf(u'@', i));
        if (i < 0)
            break;
        const QString name = ReadIdentifier(Template, i);
        if (name.isEmpty()) {
            // Moves past the bare "@", or the search would find it again.
            ++i;
            continue;
        }
        if (name == ReservedName)
            return Stop(QStringLiteral("The name ERROR is reserved."));
        const auto variable = templateVariables.Add(name);
        const int after = i + 1 + int(name.size());
        if (after < length && Template[after] == u'[') {
            // One array occurrence makes the variable an array; later scalar occurrences leave
            // SubVariables alone.
            variable->SubVariables = std::make_shared<LDLVariableCollection>();
            const int close = int(Template.indexOf(u']', after + 1));
            if (close < 0)
                return Stop(QStringLiteral("The element part of \"%1\" has no closing \"]\".").arg(name));
            i = close + 1;
        } else {
            i = after;
        }
    }
    return true;
}
