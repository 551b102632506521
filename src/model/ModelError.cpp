/*
 * Builds the model's errors with their texts and shows any Failure in a critical box. The static
 * makers pair each text with its Kind, so callers supply only the key or position.
 */
#include "model/ModelError.h"

#include "platform/Prompts.h"

ModelError::ModelError(Kind kind, const QString& description)
    : Failure(description), m_kind(kind)
{
}

ModelError ModelError::DuplicateKey(const QString& key)
{
    return ModelError(Kind::DuplicateKey, QStringLiteral("The key \"%1\" is already in this collection.").arg(key));
}

ModelError ModelError::MissingKey(const QString& key)
{
    return ModelError(Kind::MissingItem, QStringLiteral("There is no item under the key \"%1\".").arg(key));
}

ModelError ModelError::MissingPosition(int position, int count)
{
    // Position 5 in a collection of 3 reads "There is no item at position 5; the collection holds
    // 3."
    return ModelError(Kind::MissingItem,
                      QStringLiteral("There is no item at position %1; the collection holds %2.").arg(position).arg(count));
}

void ShowModelError(const Failure& error)
{
    prompts().message(error.failureText(), QString(), MsgIcon::Critical, MsgButtons::OK);
}
