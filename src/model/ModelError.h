#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The one error the model raises to its callers: a duplicate key, a missing
// item, a malformed key or an index outside its array. Event handlers catch it
// at their boundary and show its description in a critical box.
class ModelError : public std::exception {
public:
    enum class Kind { DuplicateKey, MissingItem, InvalidArgument, OutOfBounds };

    ModelError(Kind kind, const QString& description);

    static ModelError DuplicateKey(const QString& key);
    static ModelError MissingKey(const QString& key);
    static ModelError MissingPosition(int position, int count);

    Kind kind() const noexcept { return m_kind; }
    const QString& description() const noexcept { return m_description; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    Kind m_kind;
    QString m_description;
    QByteArray m_what;
};

// Shows the error's description in a critical box.
void ShowModelError(const ModelError& error);

// Runs an event handler; a ModelError it raises is shown and goes no further.
template <typename Handler>
void CatchModelErrors(Handler&& handler)
{
    try {
        handler();
    } catch (const ModelError& error) {
        ShowModelError(error);
    }
}
