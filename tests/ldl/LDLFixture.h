/*
 * Builds the data an LDL template is worked out against, with no window or canvas. The constructor
 * fills a context with empty collections, and the Add and Define methods then put sources,
 * outputs, recordsets and variables into them, so a test hands over the context when its calls are
 * done. Recordsets sit apart in a hash that the context reaches through a callback, keyed by
 * case-folded name.
 */
#pragma once

#include "ldl/LDLContext.h"
#include "ldl/LDLVariables.h"
#include "model/MemberCollections.h"
#include "model/NodeRecords.h"

#include <QHash>
#include <QStringList>

#include <memory>

// The activity a template is generated for: its name, input sources with
// their inputs, outputs, variables and the recordset nodes of its canvas.
struct LDLFixture {
    explicit LDLFixture(const QString& actName = QStringLiteral("Join1"))
    {
        context.ActName = actName;
        context.InputSources = std::make_shared<LDLsourceColl>();
        context.OutputsCopy = std::make_shared<Act_Outputs>();
        context.TemplateVariables = std::make_shared<LDLVariableCollection>();
        // The callback captures this, so it reads the hash of the very object constructed here,
        // and the fixture has to outlive each use of the context. A name that was never added
        // gives a null pointer.
        context.RecordSetNamed = [this](const QString& name) { return recordSets.value(name.toCaseFolded()); };
    }

    // A source holding new inputs of those names, keyed by name.
    std::shared_ptr<LDLSource> AddSource(const QString& name, const QStringList& inputs, int sourceType = 1)
    {
        const auto source = context.InputSources->Add(name);
        source->SourceType = sourceType;
        for (const QString& input : inputs) {
            auto attribute = std::make_shared<AttributeProperties>();
            attribute->Attribute_Name = input;
            attribute->Key = input;
            source->Add(attribute);
        }
        return source;
    }

    void AddOutputs(const QStringList& names)
    {
        for (const QString& name : names)
            context.OutputsCopy->Add(name, 0, 0, name);
    }

    std::shared_ptr<RecordSetProperties> AddRecordSet(const QString& name, const QStringList& attributes)
    {
        auto recordSet = std::make_shared<RecordSetProperties>();
        recordSet->RecordSet_Name = name;
        for (const QString& attribute : attributes)
            recordSet->RecordSet_Outputs()->Add(attribute, 0, attribute);
        // Folded the same way as in the lookup, so "RS1" is found as "rs1" too; a second recordset
        // under the same folded name replaces the first.
        recordSets.insert(name.toCaseFolded(), recordSet);
        return recordSet;
    }

    // A variable of the kind, with its value source and the two value fields.
    LDLVariable& Define(const QString& name, int kind, int source = 0, const QString& regulatorName = QString(),
                        int regulatedFrom = 0)
    {
        LDLVariable& variable = *context.TemplateVariables->Add(name);
        Set(variable, source, regulatorName, regulatedFrom);
        variable.VariableType = kind;
        variable.Defined = true;
        return variable;
    }

    // An array variable of the kind, with an element per value.
    struct Value {
        int source = 0;
        QString regulatorName;
        int regulatedFrom = 0;
    };
    LDLVariable& DefineArray(const QString& name, int kind, std::initializer_list<Value> elements)
    {
        // The array itself keeps source 0 and an empty regulator name; the values go to its
        // elements.
        LDLVariable& array = Define(name, kind);
        array.SubVariables = std::make_shared<LDLVariableCollection>();
        for (const Value& value : elements) {
            // Elements are named by position from 1: the count is read before the element is
            // added, so three values give "1", "2" and "3".
            LDLVariable& element = *array.SubVariables->Add(QString::number(array.SubVariables->Count() + 1));
            Set(element, value.source, value.regulatorName, value.regulatedFrom);
            element.Defined = true;
        }
        return array;
    }

    static void Set(LDLVariable& variable, int source, const QString& regulatorName, int regulatedFrom)
    {
        variable.RegulatorType = source;
        variable.RegulatorName = regulatorName;
        variable.RegulatedFrom = regulatedFrom;
    }

    LDLContext context;
    QHash<QString, std::shared_ptr<RecordSetProperties>> recordSets;
};
