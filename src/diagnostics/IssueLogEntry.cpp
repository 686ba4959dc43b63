#include "diagnostics/IssueLogEntry.h"

#include "platform/ExactJson.h"
#include "platform/JsonDocument.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <limits>

namespace wrenfold {

using nlohmann::json;

namespace {

template <class E> void setRaw(json& object, const char* key, const std::optional<E>& value) {
    if (value) {
        object[key] = rawValue(*value);
    }
}

json detailJson(const IssueDetail& detail) {
    using platform::exactjson::setIfPresent;
    json object = json::object();
    setRaw(object, "releaseReason", detail.releaseReason);
    setIfPresent(object, "hasDestroyEvidence", detail.hasDestroyEvidence);
    setIfPresent(object, "ageSeconds", detail.ageSeconds);
    setIfPresent(object, "consecutiveReads", detail.consecutiveReads);
    setIfPresent(object, "toggles", detail.toggles);
    setRaw(object, "liftStopReason", detail.liftStopReason);
    setIfPresent(object, "screenWidth", detail.screenWidth);
    setIfPresent(object, "screenHeight", detail.screenHeight);
    setIfPresent(object, "screenScale", detail.screenScale);
    setIfPresent(object, "builtInScreen", detail.builtInScreen);
    return object;
}

// Strict "YYYY-MM-DDTHH:MM:SSZ".
std::optional<platform::Date> parseTimestamp(std::string_view text) {
    constexpr std::string_view shape = "dddd-dd-ddTdd:dd:ddZ";
    if (text.size() != shape.size())
        return std::nullopt;
    for (std::size_t i = 0; i < shape.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (shape[i] == 'd' ? !digit : text[i] != shape[i])
            return std::nullopt;
    }
    auto number = [&](std::size_t at, std::size_t length) {
        int value = 0;
        for (std::size_t i = at; i < at + length; ++i)
            value = value * 10 + (text[i] - '0');
        return value;
    };
    using namespace std::chrono;
    const year_month_day day{year(number(0, 4)), month(static_cast<unsigned>(number(5, 2))),
                             std::chrono::day(static_cast<unsigned>(number(8, 2)))};
    const int hour = number(11, 2), minute = number(14, 2), second = number(17, 2);
    if (!day.ok() || hour > 23 || minute > 59 || second > 59)
        return std::nullopt;
    const auto days = sys_days(day).time_since_epoch().count();
    return platform::Date{static_cast<double>(days) * 86400.0 + hour * 3600 + minute * 60 + second};
}

// An integer that fits an int; a larger one is refused rather than wrapped into another number.
std::optional<int> intValue(const json& value) {
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (!value.is_number_integer())
        return std::nullopt;
    const auto number = value.get<std::int64_t>();
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(number);
}

// Reads an optional member of the expected JSON type; a member of another type fails the whole line.
template <class T> bool readOptional(const json& object, const char* key, std::optional<T>& out) {
    auto it = object.find(key);
    if (it == object.end())
        return true;
    if constexpr (std::is_same_v<T, bool>) {
        if (!it->is_boolean())
            return false;
    } else if constexpr (std::is_same_v<T, int>) {
        out = intValue(*it);
        return out.has_value();
    } else {
        if (!it->is_number())
            return false;
    }
    out = it->template get<T>();
    return true;
}

template <class E> bool readOptionalRaw(const json& object, const char* key, std::optional<E>& out) {
    auto it = object.find(key);
    if (it == object.end())
        return true;
    if (!it->is_string())
        return false;
    out = fromRawValue<E>(it->get_ref<const std::string&>());
    return out.has_value();
}

std::optional<IssueDetail> readDetail(const json& object) {
    IssueDetail detail;
    const bool ok = readOptionalRaw(object, "releaseReason", detail.releaseReason) &&
                    readOptional(object, "hasDestroyEvidence", detail.hasDestroyEvidence) &&
                    readOptional(object, "ageSeconds", detail.ageSeconds) &&
                    readOptional(object, "consecutiveReads", detail.consecutiveReads) &&
                    readOptional(object, "toggles", detail.toggles) &&
                    readOptionalRaw(object, "liftStopReason", detail.liftStopReason) &&
                    readOptional(object, "screenWidth", detail.screenWidth) &&
                    readOptional(object, "screenHeight", detail.screenHeight) &&
                    readOptional(object, "screenScale", detail.screenScale) &&
                    readOptional(object, "builtInScreen", detail.builtInScreen);
    if (!ok)
        return std::nullopt;
    return detail;
}

} // namespace

std::expected<std::string, JsonLineError> encodeIssueLogLine(const IssueLogEntry& entry) {
    return encodeJsonLine({{"bundleID", entry.bundleID},
                           {"count", entry.count},
                           {"detail", detailJson(entry.detail)},
                           {"kind", rawValue(entry.kind)},
                           {"ts", entry.ts.iso8601(false)}});
}

std::optional<IssueLogEntry> decodeIssueLogLine(std::string_view line) {
    const auto parsed = platform::parseJsonDocument(line);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const json& object = *parsed;
    auto bundleID = object.find("bundleID");
    auto count = object.find("count");
    auto detail = object.find("detail");
    auto kind = object.find("kind");
    auto ts = object.find("ts");
    if (bundleID == object.end() || !bundleID->is_string() || count == object.end() ||
        !count->is_number_integer() || detail == object.end() || !detail->is_object() ||
        kind == object.end() || !kind->is_string() || ts == object.end() || !ts->is_string()) {
        return std::nullopt;
    }
    const auto parsedCount = platform::jsonCount(*count);
    auto parsedKind = fromRawValue<IssueKind>(kind->get_ref<const std::string&>());
    auto parsedTs = parseTimestamp(ts->get_ref<const std::string&>());
    auto parsedDetail = readDetail(*detail);
    if (!parsedKind || !parsedTs || !parsedDetail || !parsedCount)
        return std::nullopt;
    return IssueLogEntry{*parsedTs, *parsedKind, bundleID->get<std::string>(), *parsedCount, *parsedDetail};
}

} // namespace wrenfold
