#include "platform/host/HostRecentDocuments.h"

#include "platform/Environment.h"
#include "platform/Paths.h"

#include <QDateTime>
#include <QFile>
#include <QFileSystemWatcher>
#include <QXmlStreamReader>

#include <algorithm>
#include <set>

namespace wrenfold::platform {

namespace {

struct Use {
    std::string application;
    std::filesystem::path path;
    Date used;
};

Date parseDate(QStringView text) {
    const auto date = QDateTime::fromString(text.toString(), Qt::ISODateWithMs);
    return Date{date.isValid() ? static_cast<double>(date.toMSecsSinceEpoch()) / 1000.0 : 0.0};
}

// The local file a bookmark's address names, byte for byte: file names need not be UTF-8, and the list
// percent-encodes their bytes (a Latin-1 "é" is "%E9"), which no decoding into text could keep.
std::optional<std::filesystem::path> localPath(QStringView href) {
    const QByteArray address = href.toUtf8();
    constexpr QByteArrayView kScheme("file://");
    if (!address.left(kScheme.size()).toLower().startsWith(kScheme)) {
        return std::nullopt;
    }
    const QByteArray rest = address.mid(kScheme.size());
    const auto slash = rest.indexOf('/');
    const QByteArray host = rest.left(slash).toLower();
    if (slash < 0 || !(host.isEmpty() || host == "localhost")) {
        return std::nullopt;
    }
    QByteArray encoded = rest.mid(slash);
    if (const auto end = encoded.indexOf('#'); end >= 0) {
        encoded.truncate(end);
    }
    if (const auto end = encoded.indexOf('?'); end >= 0) {
        encoded.truncate(end);
    }
    const QByteArray bytes = QByteArray::fromPercentEncoding(encoded);
    if (bytes.contains('\0')) {
        return std::nullopt;
    }
    return std::filesystem::path(bytes.toStdString());
}

// Every (application, local file) use the list records; nothing when it cannot be read.
std::vector<Use> readUses(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec || size > HostRecentDocuments::kMaximumFileSize) {
        return {};
    }
    QFile input(QString::fromStdString(file.string()));
    if (!input.open(QIODevice::ReadOnly)) {
        return {};
    }
    std::vector<Use> uses;
    QXmlStreamReader xml(&input);
    std::optional<std::filesystem::path> current;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        if (xml.name() == u"bookmark") {
            current = localPath(xml.attributes().value(QStringLiteral("href")));
        } else if (xml.name() == u"application" && current) {
            const auto attributes = xml.attributes();
            uses.push_back(Use{attributes.value(QStringLiteral("name")).toString().toStdString(), *current,
                               parseDate(attributes.value(QStringLiteral("modified")))});
        }
    }
    return xml.hasError() ? std::vector<Use>{} : uses;
}

bool namesApplication(const std::string& application, std::string_view listName) {
    const auto lower = [](std::string_view text) {
        std::string result(text);
        std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
        return result;
    };
    const auto dot = listName.rfind('.');
    const auto shortName = dot == std::string_view::npos ? listName : listName.substr(dot + 1);
    const auto name = lower(application);
    return name == lower(listName) || name == lower(shortName);
}

std::vector<std::filesystem::path> pick(std::vector<Use> uses, std::size_t limit, bool foldersOnly) {
    std::ranges::stable_sort(uses, [](const Use& a, const Use& b) { return a.used > b.used; });
    std::vector<std::filesystem::path> result;
    std::set<std::filesystem::path> taken;
    for (const auto& use : uses) {
        if (result.size() >= limit) {
            break;
        }
        std::error_code ec;
        const auto status = std::filesystem::status(use.path, ec);
        if (ec || !std::filesystem::exists(status) ||
            (foldersOnly && !std::filesystem::is_directory(status)) ||
            !taken.insert(use.path.lexically_normal()).second) {
            continue;
        }
        result.push_back(use.path);
    }
    return result;
}

} // namespace

std::filesystem::path HostRecentDocuments::defaultFile(const Environment& environment, const Paths& paths) {
    const auto dataHome = environment.value("XDG_DATA_HOME");
    // A relative value does not count, as the base-directory rules say.
    const std::filesystem::path folder = dataHome && dataHome->starts_with('/')
                                             ? std::filesystem::path(*dataHome)
                                             : paths.home() / ".local" / "share";
    return folder / "recently-used.xbel";
}

std::map<std::string, Date> HostRecentDocuments::listStamps() const {
    std::map<std::string, Date> stamps;
    for (const auto& use : readUses(file_)) {
        auto& stamp = stamps[use.application];
        stamp = std::max(stamp, use.used);
    }
    return stamps;
}

std::vector<std::filesystem::path> HostRecentDocuments::documents(std::string_view listName,
                                                                  std::size_t limit, bool foldersOnly) const {
    auto uses = readUses(file_);
    std::erase_if(uses, [&](const Use& use) { return !namesApplication(use.application, listName); });
    return pick(std::move(uses), limit, foldersOnly);
}

std::vector<std::filesystem::path> HostRecentDocuments::allDocuments(std::size_t limit,
                                                                     bool foldersOnly) const {
    return pick(readUses(file_), limit, foldersOnly);
}

WorkspaceObservation HostRecentDocuments::watch(std::function<void()> changed) {
    // The list is replaced by renaming a new file over it, which ends a watch on the file itself; the
    // folder's watch sees the rename, and the file's watch is renewed each time.
    auto* watcher = new QFileSystemWatcher();
    const auto folder = QString::fromStdString(file_.parent_path().string());
    const auto file = QString::fromStdString(file_.string());
    if (!watcher->addPath(folder)) {
        delete watcher;
        return {};
    }
    watcher->addPath(file);
    const auto renew = [watcher, file, changed] {
        if (!watcher->files().contains(file)) {
            watcher->addPath(file);
        }
        changed();
    };
    QObject::connect(watcher, &QFileSystemWatcher::directoryChanged, watcher, renew);
    QObject::connect(watcher, &QFileSystemWatcher::fileChanged, watcher, renew);
    return WorkspaceObservation([watcher] { delete watcher; });
}

} // namespace wrenfold::platform
