#include "model/PlatformActionRequest.h"

#include "model/ValueFields.h"

namespace wrenfold {

std::size_t PlatformActionRequest::hashValue() const {
    return hashValues(kind, windowID);
}

} // namespace wrenfold
