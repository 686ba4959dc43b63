#pragma once

#include "model/RawIdentifier.h"
#include "platform/InternedText.h"

#include <functional>

namespace wrenfold {

// An application's identity: its bundle identifier, or its name when it has none. Held once per process, as
// every record of an application's windows repeats it.
class AppID : public RawIdentifier<AppID, platform::InternedText> {
public:
    using RawIdentifier::RawIdentifier;
};

} // namespace wrenfold

template <> struct std::hash<wrenfold::AppID> {
    std::size_t operator()(const wrenfold::AppID& id) const { return id.hashValue(); }
};
