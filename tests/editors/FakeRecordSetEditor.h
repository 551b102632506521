#pragma once

#include "editors/MemberListEditor.h"
#include "model/ActivityEditorState.h"
#include "model/NodeRecords.h"

#include <QStringList>

// The recordset editor as the shared transfer sees it: one list of the
// attributes of its working copy, held under their names, which are the
// rows' texts; the spare second first-use flag.
class FakeRecordSetEditor final : public MemberListEditor {
public:
    FakeRecordSetEditor()
    {
        FirstTime = {true, false};
        copy->RecordSet_Name = QStringLiteral("RS1");
    }

    EditorKind Kind() const override { return EditorKind::RecordSet; }
    int ListCount() const override { return 1; }
    MemberRows& AttList(int) override { return rows; }
    RecordSetProperties* RecordSetCopy() override { return copy.get(); }
    EditorPendingChanges& Pending() override { return pending; }

    // An attribute and its row, under its name.
    void AddAttribute(const QString& name)
    {
        copy->RecordSet_Outputs()->Add(name, 0, name)->ParentKeyName = copy->RecordSet_Name;
        rows.Append(QStringLiteral("DB1.T.") + name, name, QStringLiteral("AttOut"));
    }
    QStringList Attributes() const
    {
        QStringList names;
        for (const auto& attribute : *copy->RecordSet_Outputs())
            names << attribute->Key;
        return names;
    }

    MemberRows rows;
    std::shared_ptr<RecordSetProperties> copy = std::make_shared<RecordSetProperties>();
    EditorPendingChanges pending;
};
