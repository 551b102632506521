#pragma once

#include "model/ModelError.h"

#include <functional>
#include <optional>

// The kind of ModelError the call raised; nothing when it returned.
inline std::optional<ModelError::Kind> RaisedKind(const std::function<void()>& call)
{
    try {
        call();
    } catch (const ModelError& e) {
        return e.kind();
    }
    return std::nullopt;
}
