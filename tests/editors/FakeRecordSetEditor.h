#pragma once

#include "editors/MemberListEditor.h"
#include "model/HelpingFunctions.h"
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

    // The recordset editor's procedures the transfer reaches, reduced to
    // what they do to the list and the copy, and logged.
    void AddMemberOfNode(TreeNode& node, int position) override { AddRecordSetAttribute(node, position); }
    void RemoveMembersOfNode(TreeNode& node) override { RemoveAttributeOfColumn(node); }
    void RemoveMemberOfRow(MemberRow& row) override { RemoveRecordSetAttribute(row); }

    void AddRecordSetAttribute(TreeNode& node, int position)
    {
        calls << QStringLiteral("add %1 at %2").arg(node.Key()).arg(position);
        const QString name = KeyAfterLastDot(node.Key());
        rows.Insert(position, node.Key(), name, QStringLiteral("AttOut"));
        copy->RecordSet_Outputs()->Add(name, node.Tag(), name)->ParentKeyName = copy->RecordSet_Name;
    }
    void RemoveAttributeOfColumn(TreeNode& node)
    {
        calls << QStringLiteral("remove column %1").arg(node.Key());
        if (MemberRow* row = rows.Find(node.Key()))
            RemoveAttribute(*row);
    }
    void RemoveRecordSetAttribute(MemberRow& row)
    {
        calls << QStringLiteral("remove row %1").arg(row.Text());
        RemoveAttribute(row);
    }

    // An attribute and its row, under its name.
    void AddAttribute(const QString& name)
    {
        copy->RecordSet_Outputs()->Add(name, 0, name)->ParentKeyName = copy->RecordSet_Name;
        rows.Append(QStringLiteral("DB1.T.") + name, name, QStringLiteral("AttOut"));
    }
    void RemoveAttribute(MemberRow& row)
    {
        copy->RecordSet_Outputs()->Remove(row.Text());
        rows.Remove(row.Key());
    }
    QStringList Attributes() const
    {
        QStringList names;
        for (const auto& attribute : *copy->RecordSet_Outputs())
            names << attribute->Key;
        return names;
    }

    QStringList calls;
    MemberRows rows;
    std::shared_ptr<RecordSetProperties> copy = std::make_shared<RecordSetProperties>();
    EditorPendingChanges pending;
};
