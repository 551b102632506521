#pragma once

#include "platform/SingleWindow.h"
#include "zoomview/SubNodeProp.h"

class FunctionProperties;

// "FUNCTION's PROPERTIES": the name and function type of a function node.
// A free function's type may change: the dialog collapses the function
// first (also when it is then cancelled), reloads the function type names,
// and on OK rebuilds the function's inputs and outputs when another type
// was chosen. A function of an activity shows its type read-only and its
// name disabled; OK only closes the dialog, checking and writing nothing.
//
// Parameters taken away or renamed take their relationships along: before
// a type change everything related to the old parameters forgets them, and
// when the function's key changes they are taken off their other ends under
// the old key and recorded there again under the new one.
class FunctionProp final : public SubNodeProp, public SingleWindow<FunctionProp> {
    Q_OBJECT
    friend class SingleWindow<FunctionProp>;

public:
    static bool Edits(const LabelsD& node);
    void OK_Click() override;

private:
    FunctionProp();

    bool TypeMayChange(const LabelsD& node) const override;
    void TypeDecided() override;
    const CatalogNames& TypeNames() const override;
    int RecordType() const override;
    QString NameShown() const override;

    FunctionProperties& Function() const;
    // Gives the node a record of the function type; false, after saying
    // why, when the type cannot be read, with nothing changed.
    bool ChangeType(int type);
    void Rekey(const QString& key);
};
