#include "diagnostics/TaskbarDebugReport.h"

#include "platform/ExactJson.h"
#include "platform/LogFile.h"
#include "platform/Paths.h"

#include <nlohmann/json.hpp>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace wrenfold {

namespace {

using Json = nlohmann::json; // objects keep their keys sorted by code point

Json rectJson(const TaskbarDebugRect& rect) {
    return Json{{"x", rect.x}, {"y", rect.y}, {"width", rect.width}, {"height", rect.height}};
}

bool isFinite(const std::optional<TaskbarDebugRect>& rect) {
    return !rect || (std::isfinite(rect->x) && std::isfinite(rect->y) && std::isfinite(rect->width) &&
                     std::isfinite(rect->height));
}

Json cardJson(const TaskbarDebugCard& card) {
    Json json{{"order", card.order},
              {"id", card.id},
              {"title", card.title},
              {"status", card.status},
              {"pid", card.pid},
              {"appID", card.appID},
              {"duplicateKey", card.duplicateKey},
              {"processAlive", card.processAlive},
              {"liveAXTitleMatches", card.liveAXTitleMatches},
              {"liveAXMinimizedTitleMatches", card.liveAXMinimizedTitleMatches},
              {"liveAXFrameMatches", card.liveAXFrameMatches},
              {"liveAXTitleFrameMatches", card.liveAXTitleFrameMatches},
              {"liveCGFrameMatches", card.liveCGFrameMatches},
              {"liveCGTitleFrameMatches", card.liveCGTitleFrameMatches},
              {"classification", card.classification}};
    platform::exactjson::setIfPresent(json, "bundleIdentifier", card.bundleIdentifier);
    if (card.bounds)
        json["bounds"] = rectJson(*card.bounds);
    return json;
}

Json groupJson(const TaskbarDebugDuplicateGroup& group) {
    return Json{{"key", group.key}, {"count", group.count}, {"ids", group.ids}, {"titles", group.titles}};
}

Json liveWindowJson(const TaskbarDebugLiveWindow& window) {
    Json json{{"source", window.source}, {"pid", window.pid}};
    platform::exactjson::setIfPresent(json, "bundleIdentifier", window.bundleIdentifier);
    platform::exactjson::setIfPresent(json, "title", window.title);
    platform::exactjson::setIfPresent(json, "isMinimized", window.isMinimized);
    if (window.bounds)
        json["bounds"] = rectJson(*window.bounds);
    return json;
}

// The platform encoder's pretty form: two-space indent, " : " between key and value, an empty list as an
// opening and closing bracket around an empty line. Scalars are written by the shared exact writer.
void appendPretty(std::string& out, const Json& value, const std::string& indent) {
    const bool isObject = value.is_object();
    if (!isObject && !value.is_array()) {
        out += platform::exactjson::write(value);
        return;
    }
    const std::string inner = indent + "  ";
    out += isObject ? "{\n" : "[\n";
    bool first = true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (!first)
            out += ",\n";
        first = false;
        out += inner;
        if (isObject) {
            platform::exactjson::appendQuoted(out, it.key());
            out += " : ";
        }
        appendPretty(out, it.value(), inner);
    }
    out += "\n" + indent + (isObject ? "}" : "]");
}

std::string fileStamp(platform::Date date) {
    const auto seconds = static_cast<qint64>(std::floor(date.secondsSince1970));
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc())
        .toString(QStringLiteral("yyyyMMdd-HHmmss"))
        .toStdString();
}

} // namespace

std::expected<std::string, TaskbarDebugExportError> TaskbarDebugReport::encoded() const {
    const bool finite =
        std::ranges::all_of(cards, [](const auto& card) { return isFinite(card.bounds); }) &&
        std::ranges::all_of(liveWindows, [](const auto& window) { return isFinite(window.bounds); });
    if (!finite) {
        return std::unexpected(TaskbarDebugExportError{TaskbarDebugExportErrorKind::invalidValue,
                                                       std::make_error_code(std::errc::invalid_argument)});
    }
    Json report{{"schemaVersion", schemaVersion}, {"generatedAt", generatedAt.iso8601(false)},
                {"trackedCount", trackedCount},   {"visibleCount", visibleCount},
                {"cards", Json::array()},         {"duplicateGroups", Json::array()},
                {"liveWindows", Json::array()}};
    for (const auto& card : cards)
        report["cards"].push_back(cardJson(card));
    for (const auto& group : duplicateGroups)
        report["duplicateGroups"].push_back(groupJson(group));
    for (const auto& window : liveWindows)
        report["liveWindows"].push_back(liveWindowJson(window));
    std::string out;
    appendPretty(out, report, "");
    return out;
}

std::expected<std::filesystem::path, TaskbarDebugExportError> TaskbarDebugReport::exportSnapshot(
    const TaskbarDebugSources& sources, const platform::Paths& paths, const VuzeSnapshot::Windows& windows,
    const std::vector<WindowID>& orderedWindowIDs, platform::Date generatedAt) {
    const auto bytes = build(sources, windows, orderedWindowIDs, generatedAt).encoded();
    if (!bytes)
        return std::unexpected(bytes.error());
    const auto folder = paths.temporary();
    if (!folder) {
        return std::unexpected(
            TaskbarDebugExportError{TaskbarDebugExportErrorKind::temporaryFolderUnavailable, folder.error()});
    }
    const auto stamped = *folder / ("wrenfold-v2-debug-snapshot-" + fileStamp(generatedAt) + ".json");
    for (const auto& path : {stamped, *folder / "wrenfold-v2-debug-snapshot-latest.json"}) {
        if (auto written = platform::replaceFileAtomically(path, *bytes); !written) {
            return std::unexpected(
                TaskbarDebugExportError{TaskbarDebugExportErrorKind::writeFailed, written.error()});
        }
    }
    return stamped;
}

} // namespace wrenfold
