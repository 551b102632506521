#pragma once

// The shape of a scenario's LDL program: the places each predicate is used
// with, against the places of the node it stands for, and the variables an
// atom names more than once.

#include "ldl/LDLActivityRebuild.h"
#include "ldl/LDLVariables.h"
#include "model/DrawingWindowContract.h"
#include "model/NodeRecords.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

inline bool IsNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The end of the quoted text (a constant, a message) that starts at the
// position: its closing quote, or -1.
inline qsizetype QuoteEnd(const QString& text, qsizetype at) { return text.indexOf(text[at], at + 1); }

// The places of the atom whose "(" is at open: its arguments at that level;
// -1 when it is not closed.
inline int Places(const QString& text, qsizetype open)
{
    int depth = 0;
    int commas = 0;
    bool blank = true;
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            i = QuoteEnd(text, i);
            if (i < 0)
                return -1;
        } else if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (depth == 0)
                return blank ? 0 : commas + 1;
            --depth;
        } else if (c == u',' && depth == 0) {
            ++commas;
        }
        blank = blank && c.isSpace();
    }
    return -1;
}

// Each predicate of an LDL text, by its name in lower case (an activity's
// own rule writes "a1_in1" where the glue rules write "A1_IN1"), with every
// number of places it is used with.
inline std::map<QString, std::set<int>> PredicateArities(const QString& text)
{
    std::map<QString, std::set<int>> arities;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\'' || text[i] == u'"') {
            i = QuoteEnd(text, i);
            if (i < 0)
                break;
            continue;
        }
        qsizetype end = i;
        while (end < text.size() && IsNameChar(text[end]))
            ++end;
        if (end < text.size() && end > i && text[end] == u'(')
            arities[text.sliced(i, end - i).toLower()].insert(Places(text, end));
        i = std::max(i, end - 1);
    }
    return arities;
}

// The places each predicate of the canvas's program stands for: a
// recordset's, its attributes; an activity's output predicate (its name
// alone in a recordset's rule, with "_OUT" elsewhere), its outputs; its
// input predicate of source i, its inputs from that source.
inline std::map<QString, int> NodeArities(DrawingWindowContract& canvas)
{
    std::map<QString, int> places;
    for (const int index : canvas.NodeOrder()) {
        const auto record = canvas.NodeProperties(index);
        if (auto* recordSet = RecordAs<RecordSetProperties>(record.get())) {
            places[recordSet->RecordSet_Name.toLower()] = recordSet->RecordSet_Outputs()->Count();
        } else if (auto* activity = RecordAs<ActivityProperties>(record.get())) {
            const QString name = activity->Act_Name.toLower();
            places[name] = places[name + QStringLiteral("_out")] = activity->Act_Outputs()->Count();
            int sourceNo = 0;
            const auto sources = GroupInputsBySource(*activity->Act_Inputs());
            for (const auto& source : *sources)
                places[name + QStringLiteral("_in") + QString::number(++sourceNo)] = source->Count();
        }
    }
    return places;
}

// Whether every predicate a node stands for must be used (a scenario whose
// recordsets no activity feeds uses no activity's name alone).
enum class NodesUnused { Refused, Allowed };

// Every predicate of the program, each listed as "name places,places":
// a node's used with its node's number of places only, a function's with
// one number.
inline void ExpectEveryPredicateHasItsNodesArity(const QString& program, DrawingWindowContract& canvas,
                                                 const QStringList& functions,
                                                 NodesUnused unused = NodesUnused::Refused)
{
    QStringList used;
    QStringList wanted;
    const auto arities = PredicateArities(program);
    for (const auto& [name, places] : arities) {
        QStringList numbers;
        for (const int count : places)
            numbers << QString::number(count);
        used << name + u' ' + numbers.join(u',');
        if (functions.contains(name))
            wanted << (places.size() == 1 ? used.last() : name + QStringLiteral(" one number"));
    }
    for (const auto& [name, places] : NodeArities(canvas))
        if (unused == NodesUnused::Refused || arities.count(name) > 0)
            wanted << name + u' ' + QString::number(places);
    used.sort();
    wanted.sort();
    const std::string usedArities = used.join(QStringLiteral("; ")).toStdString();
    const std::string nodeArities = wanted.join(QStringLiteral("; ")).toStdString();
    EXPECT_EQ(usedArities, nodeArities) << program.toStdString();
}

// Each atom of the text that names a variable more than once, as
// "atom: variable", letter case aside ("_" may stand anywhere any number of
// times): where it stands in a rule's head or a glue rule's body it would
// silently ask the places to be equal.
inline QStringList RepeatedVariables(const QString& text)
{
    QStringList repeated;
    static const QRegularExpression atom(QStringLiteral("([A-Za-z0-9_]+)\\(([^()]*)\\)"));
    for (auto match = atom.globalMatch(text); match.hasNext();) {
        const auto found = match.next();
        QStringList seen;
        for (QString argument : found.captured(2).split(u',')) {
            argument = argument.trimmed();
            if (argument.isEmpty() || argument == u"_" || !argument[0].isUpper())
                continue;
            if (seen.contains(argument, Qt::CaseInsensitive))
                repeated << found.captured(1) + QStringLiteral(": ") + argument;
            seen << argument;
        }
    }
    return repeated;
}
