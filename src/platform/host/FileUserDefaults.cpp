#include "platform/host/FileUserDefaults.h"

#include "platform/JsonDocument.h"
#include "platform/LogFile.h"
#include "platform/Paths.h"
#include "platform/SystemLog.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace wrenfold::platform {

namespace {

using nlohmann::json;

// Types JSON lacks are tagged objects; dictionary keys that begin with "$" get one more "$" so that a
// stored dictionary can never be mistaken for a tag. A string that is not UTF-8 (a Linux file name can be
// any bytes) cannot be a JSON string: it is kept as its bytes in base64, tagged as a value and prefixed as
// a key, so it reads back identical.
constexpr const char* kDataTag = "$data";
constexpr const char* kDateTag = "$date";
constexpr const char* kBytesTextTag = "$text";
constexpr std::string_view kBytesKeyPrefix = "$text:";
// JSON has no NaN or infinity: written as null, one such double would make the whole file read as damaged.
constexpr const char* kRealTag = "$real";

bool isUtf8(const std::string& text) {
    const QByteArray bytes = QByteArray::fromStdString(text);
    return QString::fromUtf8(bytes).toUtf8() == bytes;
}

std::string toBase64(std::string_view bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

std::string fromBase64(std::string_view text) {
    return QByteArray::fromBase64(QByteArray(text.data(), static_cast<qsizetype>(text.size()))).toStdString();
}

std::string escapeKey(const std::string& key) {
    if (!isUtf8(key))
        return std::string(kBytesKeyPrefix) + toBase64(key);
    return key.starts_with('$') ? "$" + key : key;
}

std::string unescapeKey(const std::string& key) {
    if (key.starts_with("$$"))
        return key.substr(1);
    if (key.starts_with(kBytesKeyPrefix))
        return fromBase64(std::string_view(key).substr(kBytesKeyPrefix.size()));
    return key;
}

// The value of a single-member object whose member is `tag` and holds a string.
const json* taggedString(const json& value, const char* tag) {
    if (value.size() != 1)
        return nullptr;
    const auto it = value.find(tag);
    return it != value.end() && it->is_string() ? &*it : nullptr;
}

json numberJson(double number) {
    if (std::isfinite(number))
        return json(number);
    return json{{kRealTag, std::isnan(number) ? "nan" : number > 0 ? "inf" : "-inf"}};
}

std::optional<double> numberFromJson(const json& value) {
    if (value.is_number())
        return value.get<double>();
    const json* text = value.is_object() ? taggedString(value, kRealTag) : nullptr;
    const std::string name = text ? text->get<std::string>() : "";
    if (name == "nan")
        return std::numeric_limits<double>::quiet_NaN();
    if (name == "inf" || name == "-inf")
        return name == "inf" ? std::numeric_limits<double>::infinity()
                             : -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

json toJson(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Bytes>) {
                return json{{kDataTag,
                             toBase64(std::string_view(reinterpret_cast<const char*>(v.data()), v.size()))}};
            } else if constexpr (std::is_same_v<T, Date>) {
                return json{{kDateTag, numberJson(v.secondsSince1970)}};
            } else if constexpr (std::is_same_v<T, double>) {
                return numberJson(v);
            } else if constexpr (std::is_same_v<T, std::string>) {
                return isUtf8(v) ? json(v) : json{{kBytesTextTag, toBase64(v)}};
            } else if constexpr (std::is_same_v<T, PropertyArray>) {
                json array = json::array();
                for (const auto& element : v)
                    array.push_back(toJson(element));
                return array;
            } else if constexpr (std::is_same_v<T, PropertyDictionary>) {
                json object = json::object();
                for (const auto& [key, element] : v)
                    object[escapeKey(key)] = toJson(element);
                return object;
            } else {
                return json(v);
            }
        },
        value.storage());
}

// Nothing for a value settings cannot hold: null, or an integer beyond the signed 64-bit range (never wrapped
// into another number). Inside a list or dictionary such a value is left out and its place (`where`, a key
// path) noted in `dropped`, so one bad value costs only itself.
std::optional<PropertyValue> fromJson(const json& value, const std::string& where,
                                      std::vector<std::string>& dropped) {
    switch (value.type()) {
    case json::value_t::boolean:
        return PropertyValue(value.get<bool>());
    case json::value_t::number_integer:
        return PropertyValue(value.get<std::int64_t>());
    case json::value_t::number_unsigned: {
        const auto number = value.get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return PropertyValue(static_cast<std::int64_t>(number));
    }
    case json::value_t::number_float:
        return PropertyValue(value.get<double>());
    case json::value_t::string:
        return PropertyValue(value.get<std::string>());
    case json::value_t::array: {
        PropertyArray array;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const std::string place = where + "[" + std::to_string(i) + "]";
            if (auto converted = fromJson(value[i], place, dropped))
                array.push_back(std::move(*converted));
            else
                dropped.push_back(place);
        }
        return PropertyValue(std::move(array));
    }
    case json::value_t::object: {
        if (const json* data = taggedString(value, kDataTag)) {
            const std::string decoded = fromBase64(data->get_ref<const std::string&>());
            return PropertyValue(Bytes(decoded.begin(), decoded.end()));
        }
        if (const json* text = taggedString(value, kBytesTextTag)) {
            return PropertyValue(fromBase64(text->get_ref<const std::string&>()));
        }
        if (auto number = numberFromJson(value))
            return PropertyValue(*number);
        if (value.size() == 1 && value.contains(kDateTag)) {
            if (auto seconds = numberFromJson(value[kDateTag]))
                return PropertyValue(Date{*seconds});
        }
        PropertyDictionary dictionary;
        for (auto it = value.begin(); it != value.end(); ++it) {
            std::string key = unescapeKey(it.key());
            std::string place = where.empty() ? key : where + "." + key;
            if (auto converted = fromJson(it.value(), place, dropped))
                dictionary.emplace(std::move(key), std::move(*converted));
            else
                dropped.push_back(std::move(place));
        }
        return PropertyValue(std::move(dictionary));
    }
    default:
        return std::nullopt;
    }
}

struct DecodedDomain {
    PropertyDictionary values;
    // Where values were left out, as key paths.
    std::vector<std::string> dropped;
};

// Why the bytes are not a domain; nothing when they are one.
std::expected<DecodedDomain, std::string> decodeDomain(std::string_view bytes) {
    auto parsed = parseJsonDocument(bytes);
    if (!parsed) {
        return std::unexpected(parsed.error().message + " at byte " +
                               std::to_string(parsed.error().byteOffset));
    }
    if (!parsed->is_object()) {
        return std::unexpected(std::string("not a dictionary"));
    }
    DecodedDomain domain;
    auto value = fromJson(*parsed, {}, domain.dropped);
    domain.values = std::move(*value->getIf<PropertyDictionary>());
    return domain;
}

} // namespace

FileUserDefaults::FileUserDefaults(std::filesystem::path preferencesFolder, SystemLog& log, Writes writes,
                                   std::string standardDomain)
    : UserDefaults(std::move(standardDomain)), folder_(std::move(preferencesFolder)), log_(log) {
    if (writes == Writes::background)
        writer_ = std::thread([this] { runWriter(); });
}

FileUserDefaults::~FileUserDefaults() {
    if (!writer_.joinable())
        return;
    {
        std::lock_guard lock(pendingLock_);
        stopping_ = true;
    }
    wakeWriter_.notify_one();
    writer_.join();
}

void FileUserDefaults::flush() {
    std::unique_lock lock(pendingLock_);
    writerIdle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

void FileUserDefaults::runWriter() {
    for (;;) {
        std::vector<PendingChange> batch;
        {
            std::unique_lock lock(pendingLock_);
            wakeWriter_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            // Stopping still writes what is pending.
            if (pending_.empty())
                return;
            batch = std::exchange(pending_, {});
            writing_ = true;
        }
        // One replacement per domain for the whole batch, its changes in the order they were made.
        std::map<std::string, std::vector<DomainChange>, std::less<>> byDomain;
        for (auto& pending : batch)
            byDomain[pending.domain].push_back(std::move(pending.change));
        for (const auto& [name, changes] : byDomain) {
            const auto written = writeDomain(name, changes);
            if (!written)
                continue;
            // Memory takes what the file now holds (other writers' keys included), with the changes made
            // since this batch was taken replayed on top.
            updateLoadedDomain(name, [&](std::optional<PropertyDictionary>& values) {
                values = *written;
                std::lock_guard lock(pendingLock_);
                for (const auto& later : pending_) {
                    if (later.domain == name)
                        applyDomainChange(later.change, values);
                }
            });
        }
        {
            std::lock_guard lock(pendingLock_);
            writing_ = false;
        }
        writerIdle_.notify_all();
    }
}

std::filesystem::path FileUserDefaults::fileForDomain(std::string_view name) const {
    // A domain name is a reverse-DNS identifier; anything that could leave the folder is replaced.
    std::string safe(name);
    for (char& c : safe) {
        if (c == '/' || c == '\\' || c == '\0')
            c = '_';
    }
    if (safe.empty() || safe == "." || safe == "..")
        safe = "_" + safe;
    return folder_ / (safe + ".json");
}

std::expected<std::optional<PropertyDictionary>, std::error_code>
FileUserDefaults::readDomain(std::string_view name) const {
    const auto path = fileForDomain(name);
    auto bytes = readRegularFile(path);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    if (!*bytes) {
        return std::nullopt;
    }
    auto domain = decodeDomain(**bytes);
    if (domain) {
        if (!domain->dropped.empty()) {
            std::string places;
            for (const auto& place : domain->dropped)
                places += (places.empty() ? "" : ", ") + place;
            Logger(log_, "defaults")
                .error("[defaults] domain {} holds values settings cannot hold (null, or a number out of "
                       "range); left out: {}",
                       {pub(std::string(name)), priv(places)});
        }
        return std::move(domain->values);
    }
    // Keep the damaged file for the user: move it aside under a name that is not taken yet.
    std::filesystem::path aside;
    for (int n = 1;; ++n) {
        aside = path;
        aside += ".damaged-" + std::to_string(n);
        if (!pathExists(aside))
            break;
    }
    const auto moved = movePath(path, aside);
    Logger(log_, "defaults")
        .error("[defaults] domain {} was damaged ({}); moved aside to {} ({}); starting empty",
               {pub(std::string(name)), pub(domain.error()), priv(aside.string()),
                pub(moved ? "ok" : moved.error().message())});
    return PropertyDictionary{};
}

std::optional<PropertyDictionary> FileUserDefaults::loadDomain(std::string_view name) const {
    auto domain = readDomain(name);
    if (!domain) {
        inMemoryOnly_.emplace(name);
        Logger(log_, "defaults")
            .error(
                "[defaults] cannot read {}: {}; domain {} is kept in memory only and the file left alone",
                {priv(fileForDomain(name).string()), pub(domain.error().message()), pub(std::string(name))});
        return PropertyDictionary{};
    }
    return std::move(*domain);
}

void FileUserDefaults::storeDomain(std::string_view name, DomainChange change,
                                   std::optional<PropertyDictionary>& values) {
    if (inMemoryOnly_.contains(name)) {
        return;
    }
    if (writer_.joinable()) {
        {
            std::lock_guard lock(pendingLock_);
            pending_.push_back({std::string(name), std::move(change)});
        }
        wakeWriter_.notify_one();
        return;
    }
    if (auto written = writeDomain(name, {std::move(change)}))
        values = std::move(*written);
}

std::optional<std::optional<PropertyDictionary>>
FileUserDefaults::writeDomain(std::string_view name, const std::vector<DomainChange>& changes) {
    Logger logger(log_, "defaults");
    const auto path = fileForDomain(name);
    if (auto made = makePrivateDirectory(folder_); !made) {
        logger.error("[defaults] cannot create {}: {}",
                     {priv(folder_.string()), pub(made.error().message())});
        return std::nullopt;
    }
    auto fail = [&](std::string_view step,
                    std::error_code error) -> std::optional<std::optional<PropertyDictionary>> {
        logger.error("[defaults] cannot write domain {}: {}: {}",
                     {pub(std::string(name)), pub(std::string(step)), pub(error.message())});
        return std::nullopt;
    };
    // Re-read and replace under the lock, so a change another process made in between is merged, not lost.
    auto lockPath = path;
    lockPath.replace_extension(".lock");
    auto lockFile = LogFile::open(lockPath, LogFile::Access::readWrite, 0600);
    if (!lockFile) {
        return fail("open lock", lockFile.error());
    }
    if (auto locked = lockFile->lock(); !locked) {
        return fail("lock", locked.error());
    }
    auto merged = readDomain(name);
    if (!merged) {
        return fail("read", merged.error());
    }
    for (const auto& change : changes)
        applyDomainChange(change, *merged);
    if (!*merged) {
        if (auto removed = removePath(path);
            !removed && removed.error() != std::errc::no_such_file_or_directory) {
            return fail("remove", removed.error());
        }
    } else if (auto replaced = replaceFileAtomically(resolveSymbolicLinks(path),
                                                     toJson(PropertyValue(**merged)).dump(), 0600);
               !replaced) {
        return fail("replace", replaced.error());
    }
    return std::move(*merged);
}

} // namespace wrenfold::platform
