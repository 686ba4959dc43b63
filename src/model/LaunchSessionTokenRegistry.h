#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace wrenfold {

// The current launch session per bundle identifier, each stored under a token, so that work finishing late
// (an open completion, a re-check, a time-out) can tell whether its session is still the current one.
template <class Value> class LaunchSessionTokenRegistry {
public:
    using Token = std::uint64_t;

    // `firstToken` is the first token handed out; 0 is never a token and is read as 1.
    explicit LaunchSessionTokenRegistry(Token firstToken = 1)
        : nextToken_(firstToken == 0 ? 1 : firstToken) {}

    // Stores `value` as the bundle's session, replacing any earlier one (whose token then no longer matches).
    Token insert(Value value, const std::string& bundleID) {
        const Token token = nextToken_;
        nextToken_ = token == std::numeric_limits<Token>::max() ? 1 : token + 1;
        entries_.insert_or_assign(bundleID, StoredEntry{token, std::move(value)});
        return token;
    }

    std::optional<Value> value(const std::string& bundleID, Token token) const {
        const auto it = entries_.find(bundleID);
        if (it == entries_.end() || it->second.token != token)
            return std::nullopt;
        return it->second.value;
    }

    // Replaces the session's value when `token` is still current; false (and no change) otherwise.
    bool replaceValue(Value value, const std::string& bundleID, Token token) {
        const auto it = entries_.find(bundleID);
        if (it == entries_.end() || it->second.token != token)
            return false;
        it->second.value = std::move(value);
        return true;
    }

    std::optional<Value> removeValue(const std::string& bundleID, Token token) {
        const auto it = entries_.find(bundleID);
        if (it == entries_.end() || it->second.token != token)
            return std::nullopt;
        Value removed = std::move(it->second.value);
        entries_.erase(it);
        return removed;
    }

    // Every value in ascending order of bundle identifier; the token sequence continues afterwards.
    std::vector<Value> removeAll() {
        std::vector<Value> removed = values();
        entries_.clear();
        return removed;
    }

    std::vector<Value> values() const {
        std::vector<Value> result;
        result.reserve(entries_.size());
        for (const auto& [bundleID, entry] : entries_)
            result.push_back(entry.value);
        return result;
    }

    std::set<std::string> bundleIDs() const {
        std::set<std::string> result;
        for (const auto& [bundleID, entry] : entries_)
            result.insert(bundleID);
        return result;
    }

private:
    struct StoredEntry {
        Token token;
        Value value;
    };

    std::map<std::string, StoredEntry> entries_; // ordered by bundle identifier
    Token nextToken_;
};

} // namespace wrenfold
