#include "platform/host/FileUserDefaults.h"

#include "platform/Paths.h"
#include "platform/SystemLog.h"

#include <QByteArray>
#include <QFile>
#include <QSaveFile>

#include <nlohmann/json.hpp>

namespace wrenfold::platform {

namespace {

using nlohmann::json;

// Types JSON lacks are tagged objects; dictionary keys that begin with "$" get one more "$" so that a
// stored dictionary can never be mistaken for a tag.
constexpr const char* kDataTag = "$data";
constexpr const char* kDateTag = "$date";

std::string escapeKey(const std::string& key) { return key.starts_with('$') ? "$" + key : key; }
std::string unescapeKey(const std::string& key) { return key.starts_with("$$") ? key.substr(1) : key; }

json toJson(const PropertyValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, Bytes>) {
                QByteArray bytes(reinterpret_cast<const char*>(v.data()), static_cast<qsizetype>(v.size()));
                return json{{kDataTag, bytes.toBase64().toStdString()}};
            } else if constexpr (std::is_same_v<T, Date>) {
                return json{{kDateTag, v.secondsSince1970}};
            } else if constexpr (std::is_same_v<T, PropertyArray>) {
                json array = json::array();
                for (const auto& element : v) array.push_back(toJson(element));
                return array;
            } else if constexpr (std::is_same_v<T, PropertyDictionary>) {
                json object = json::object();
                for (const auto& [key, element] : v) object[escapeKey(key)] = toJson(element);
                return object;
            } else {
                return json(v);
            }
        },
        value.storage());
}

std::optional<PropertyValue> fromJson(const json& value) {
    switch (value.type()) {
    case json::value_t::boolean: return PropertyValue(value.get<bool>());
    case json::value_t::number_integer: return PropertyValue(value.get<std::int64_t>());
    case json::value_t::number_unsigned: return PropertyValue(static_cast<std::int64_t>(value.get<std::uint64_t>()));
    case json::value_t::number_float: return PropertyValue(value.get<double>());
    case json::value_t::string: return PropertyValue(value.get<std::string>());
    case json::value_t::array: {
        PropertyArray array;
        for (const auto& element : value) {
            auto converted = fromJson(element);
            if (!converted) return std::nullopt;
            array.push_back(std::move(*converted));
        }
        return PropertyValue(std::move(array));
    }
    case json::value_t::object: {
        if (value.size() == 1 && value.contains(kDataTag) && value[kDataTag].is_string()) {
            const auto decoded = QByteArray::fromBase64(QByteArray::fromStdString(value[kDataTag].get<std::string>()));
            return PropertyValue(Bytes(decoded.begin(), decoded.end()));
        }
        if (value.size() == 1 && value.contains(kDateTag) && value[kDateTag].is_number()) {
            return PropertyValue(Date{value[kDateTag].get<double>()});
        }
        PropertyDictionary dictionary;
        for (auto it = value.begin(); it != value.end(); ++it) {
            auto converted = fromJson(it.value());
            if (!converted) return std::nullopt;
            dictionary.emplace(unescapeKey(it.key()), std::move(*converted));
        }
        return PropertyValue(std::move(dictionary));
    }
    default: return std::nullopt;
    }
}

} // namespace

FileUserDefaults::FileUserDefaults(std::filesystem::path preferencesFolder, SystemLog& log, std::string standardDomain)
    : UserDefaults(std::move(standardDomain)), folder_(std::move(preferencesFolder)), log_(log) {}

std::filesystem::path FileUserDefaults::fileForDomain(std::string_view name) const {
    // A domain name is a reverse-DNS identifier; anything that could leave the folder is replaced.
    std::string safe(name);
    for (char& c : safe) {
        if (c == '/' || c == '\\' || c == '\0') c = '_';
    }
    if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
    return folder_ / (safe + ".json");
}

std::optional<PropertyDictionary> FileUserDefaults::loadDomain(std::string_view name) const {
    const auto path = fileForDomain(name);
    QFile file(QString::fromStdString(path.string()));
    if (!file.exists()) {
        return std::nullopt;
    }
    Logger logger(log_, "defaults");
    if (!file.open(QIODevice::ReadOnly)) {
        logger.error("[defaults] cannot read {}: {}", {priv(path.string()), pub(file.errorString().toStdString())});
        return PropertyDictionary{};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    const json parsed = json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    std::optional<PropertyValue> value;
    if (!parsed.is_discarded() && parsed.is_object()) {
        value = fromJson(parsed);
    }
    if (!value || !value->is<PropertyDictionary>()) {
        // Keep the damaged file for the user: move it aside under a name that is not taken yet.
        std::filesystem::path aside;
        for (int n = 1;; ++n) {
            aside = path;
            aside += ".damaged-" + std::to_string(n);
            if (!std::filesystem::exists(aside)) break;
        }
        std::error_code ec;
        std::filesystem::rename(path, aside, ec);
        logger.error("[defaults] domain {} was damaged; moved aside to {} ({}); starting empty",
                     {pub(std::string(name)), priv(aside.string()), pub(ec ? ec.message() : "ok")});
        return PropertyDictionary{};
    }
    return *value->getIf<PropertyDictionary>();
}

void FileUserDefaults::storeDomain(std::string_view name, const PropertyDictionary* values) {
    const auto path = fileForDomain(name);
    Logger logger(log_, "defaults");
    if (!values) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        return;
    }
    if (auto made = makePrivateDirectory(folder_); !made) {
        logger.error("[defaults] cannot create {}: {}", {priv(folder_.string()), pub(made.error().message())});
        return;
    }
    const std::string text = toJson(PropertyValue(*values)).dump(2);
    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) || !file.commit()) {
        logger.error("[defaults] cannot write domain {}: {}",
                     {pub(std::string(name)), pub(file.errorString().toStdString())});
    }
}

} // namespace wrenfold::platform
