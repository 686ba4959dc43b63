#include "model/UserIntent.h"

#include "model/ValueFields.h"

namespace wrenfold {

std::size_t UserIntent::hashValue() const {
    return hashValues(action, windowID);
}

} // namespace wrenfold
