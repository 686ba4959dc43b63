#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace wrenfold::platform {

class LifetimeToken;

// The one guard for "the owner is gone". An object that schedules work which comes back later (a post, a
// queue's hand-back, a completion) keeps a `Lifetime` as a member and gives the work its token; the work
// then runs only while the owner lives. Tokens are checked on the main thread, where owners are destroyed,
// so no lock is needed. Destroying the owner (or ending its lifetime first) drops everything handed out.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;

    LifetimeToken token() const;
    // Ends the lifetime before the owner goes (at the top of its destructor): no guarded work runs any more.
    void end() { alive_.reset(); }

private:
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

class LifetimeToken {
public:
    LifetimeToken() = default;
    bool isAlive() const { return !owner_.expired(); }

    // `work` wrapped so that it does nothing once the owner is gone.
    template <class F> auto guard(F work) const {
        return [token = *this, work = std::move(work)](auto&&... args) mutable {
            if (token.isAlive())
                work(std::forward<decltype(args)>(args)...);
        };
    }

private:
    friend class Lifetime;
    explicit LifetimeToken(std::weak_ptr<char> owner) : owner_(std::move(owner)) {}
    std::weak_ptr<char> owner_;
};

inline LifetimeToken Lifetime::token() const {
    return LifetimeToken(alive_);
}

} // namespace wrenfold::platform
