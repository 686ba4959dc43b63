#pragma once

#include "platform/Time.h"

#include <memory>

namespace wrenfold::platform {

// A one-shot signal that lets the main thread wait a bounded time for work it handed to a queue: a folder
// listing of at most 0.15 s, icon preloading of at most 0.1 s.
class Completion {
public:
    virtual ~Completion() = default;
    // Any thread; once.
    virtual void signal() = 0;
    // Blocks until signalled or `timeout` seconds have passed; true when signalled.
    virtual bool wait(TimeInterval timeout) = 0;
};

class Completions {
public:
    virtual ~Completions() = default;
    virtual std::shared_ptr<Completion> make() = 0;
};

} // namespace wrenfold::platform
