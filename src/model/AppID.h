#pragma once

#include "model/RawIdentifier.h"

#include <functional>

namespace wrenfold {

// An application's identity: its bundle identifier, or its name when it has none.
class AppID : public RawIdentifier<AppID> {
public:
    using RawIdentifier::RawIdentifier;
};

} // namespace wrenfold

template <> struct std::hash<wrenfold::AppID> {
    std::size_t operator()(const wrenfold::AppID& id) const { return id.hashValue(); }
};
