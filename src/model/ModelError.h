#pragma once

#include "model/Failure.h"

// The one error the model raises to its callers: a duplicate key, a missing
// item, a malformed key or an index outside its array. Event handlers catch it
// at their boundary and show its description in a critical box.
class ModelError : public Failure {
public:
    enum class Kind { DuplicateKey, MissingItem, InvalidArgument, OutOfBounds };

    ModelError(Kind kind, const QString& description);

    static ModelError DuplicateKey(const QString& key);
    static ModelError MissingKey(const QString& key);
    static ModelError MissingPosition(int position, int count);

    Kind kind() const noexcept { return m_kind; }
    const QString& description() const noexcept { return failureText(); }

private:
    Kind m_kind;
};

// Shows the failure text of the model's or the repository's error in a
// critical box.
void ShowModelError(const Failure& error);

// Runs an event handler; an error of the model or of the repository that it
// raises is shown and goes no further.
template <typename Handler>
void CatchModelErrors(Handler&& handler)
{
    try {
        handler();
    } catch (const Failure& error) {
        ShowModelError(error);
    }
}
