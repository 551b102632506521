/*
 * Builds small canvases for the tests: each node gets a record with its members and is put on the
 * canvas, and links between members are then written as one entry at the giving end and one at the
 * receiving end. Feed finds its members by name, so both nodes must be made with those members
 * first. The records are shared with the canvas, so what a test changes through a returned pointer
 * is what the program builder reads.
 */
#pragma once

#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "model/NodeTypes.h"

#include "FakeDrawingWindow.h"

#include <QStringList>

#include <memory>

// A canvas of recordsets and activities whose members and relationships the
// tests record by hand, on both ends where they say so.
struct Scenario {
    std::shared_ptr<RecordSetProperties> RecordSet(const QString& name, const QStringList& attributes)
    {
        auto record = std::make_shared<RecordSetProperties>();
        record->RecordSet_Name = name;
        for (const QString& attribute : attributes)
            record->RecordSet_Outputs()->Add(attribute, 0, attribute)->ParentKeyName = name;
        canvas.AddNode(name, record, NodeTypes::Recordset);
        return record;
    }
    // The default text "T" counts as written, so the wizard is not opened for such an activity; a
    // test that wants it opened passes an empty string. Members are keyed by their bare name,
    // which is what Feed looks up.
    std::shared_ptr<ActivityProperties> Activity(const QString& name, const QStringList& inputs,
                                                 const QStringList& outputs, const QString& ldl = QStringLiteral("T"))
    {
        auto record = std::make_shared<ActivityProperties>();
        record->Act_Name = name;
        record->Act_LDL = ldl;
        for (const QString& input : inputs)
            record->Act_Inputs()->Add(input, 0, 0, input)->ParentKeyName = name;
        for (const QString& output : outputs)
            record->Act_Outputs()->Add(output, 0, 0, output)->ParentKeyName = name;
        canvas.AddNode(name, record, NodeTypes::Activity);
        return record;
    }

    // The attribute or activity output member feeds the activity's input, on
    // both ends.
    static void Feed(const std::shared_ptr<RecordSetProperties>& from, const QString& attribute,
                     const std::shared_ptr<ActivityProperties>& to, const QString& input)
    {
        // Both entries carry the kind of the giving node. For RS1's ID feeding A1's ID, the
        // attribute gets "A1" with "A1.IN.ID" and the input gets "RS1" with "RS1.ID".
        from->RecordSet_Outputs()->Item(attribute)->ProviderFor()->Add(to->Act_Name, SourceKindRecordSet,
                                                                       to->Act_Name + ".IN." + input);
        to->Act_Inputs()->Item(input)->ProvidedFrom()->Add(from->RecordSet_Name, SourceKindRecordSet,
                                                           from->RecordSet_Name + "." + attribute);
    }
    static void Feed(const std::shared_ptr<ActivityProperties>& from, const QString& output,
                     const std::shared_ptr<ActivityProperties>& to, const QString& input)
    {
        from->Act_Outputs()->Item(output)->ProviderFor()->Add(to->Act_Name, SourceKindActivityOutput,
                                                              to->Act_Name + ".IN." + input);
        to->Act_Inputs()->Item(input)->ProvidedFrom()->Add(from->Act_Name, SourceKindActivityOutput,
                                                           from->Act_Name + ".OUT." + output);
    }
    static void Feed(const std::shared_ptr<ActivityProperties>& from, const QString& output,
                     const std::shared_ptr<RecordSetProperties>& to, const QString& attribute)
    {
        from->Act_Outputs()->Item(output)->ProviderFor()->Add(to->RecordSet_Name, SourceKindActivityOutput,
                                                              to->RecordSet_Name + "." + attribute);
        // A recordset's attributes also take the entries of what feeds them, so a key such as
        // "RS2.K" has no "IN" or "OUT" part, unlike "A1.OUT.K".
        to->RecordSet_Outputs()->Item(attribute)->ProvidedFrom()->Add(from->Act_Name, SourceKindActivityOutput,
                                                                      from->Act_Name + ".OUT." + output);
    }

    FakeDrawingWindow canvas{false};
};
