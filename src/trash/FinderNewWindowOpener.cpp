#include "trash/FinderNewWindowOpener.h"

#include "model/EnvironmentSwitch.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/Completion.h"
#include "platform/DesktopRoles.h"
#include "platform/DispatchQueue.h"
#include "platform/FileOpener.h"
#include "platform/FinderScripting.h"
#include "platform/SystemLog.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cctype>

#include <sys/stat.h>

namespace wrenfold {

using platform::pub;

namespace {

constexpr platform::TimeInterval kProbeTimeout = 0.5;
constexpr platform::TimeInterval kLaunchWait = 5.0;
constexpr std::string_view kFinderDomain = "com.apple.finder";

std::optional<std::string> stringValue(const std::optional<platform::PropertyDictionary>& domain,
                                       const std::string& key) {
    if (!domain)
        return std::nullopt;
    const auto it = domain->find(key);
    if (it == domain->end())
        return std::nullopt;
    if (const auto* text = it->second.getIf<std::string>())
        return *text;
    return std::nullopt;
}

} // namespace

std::string FinderReopenOutcome::text() const {
    switch (kind) {
    case Kind::delivered:
        return "delivered";
    case Kind::timedOut:
        return "timedOut";
    case Kind::failed:
        break;
    }
    return "failed(" + std::to_string(code) + ")";
}

std::optional<std::filesystem::path> parsePreferencePath(const std::optional<std::string>& value) {
    if (!value || value->empty())
        return std::nullopt;
    std::string_view rest = *value;
    if (rest.starts_with("file://")) {
        rest.remove_prefix(7);
        if (rest.starts_with("localhost/"))
            rest.remove_prefix(9); // the "/" stays
    }
    if (!rest.starts_with('/'))
        return std::nullopt;
    const QByteArray encoded(rest.data(), qsizetype(rest.size()));
    // Invalid percent-encoding (a "%" not followed by two hex digits) makes the path unusable.
    for (qsizetype i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' &&
            (i + 2 >= encoded.size() || !std::isxdigit(static_cast<unsigned char>(encoded[i + 1])) ||
             !std::isxdigit(static_cast<unsigned char>(encoded[i + 2]))))
            return std::nullopt;
    }
    const QByteArray decoded = QByteArray::fromPercentEncoding(encoded);
    if (QString::fromUtf8(decoded).toUtf8() != decoded)
        return std::nullopt; // not UTF-8
    return std::filesystem::path(decoded.toStdString());
}

FinderNewWindowTarget resolveNewWindowTarget(const std::optional<std::string>& code,
                                             const std::optional<std::string>& path,
                                             const std::filesystem::path& home) {
    if (code == "PfDe")
        return {home / "Desktop"};
    if (code == "PfDo")
        return {home / "Documents"};
    if (code == "PfLo" || code == "PfVo") {
        if (auto parsed = parsePreferencePath(path))
            return {std::move(parsed)};
        return code == "PfVo" ? FinderNewWindowTarget{std::filesystem::path("/")} : FinderNewWindowTarget{};
    }
    return {}; // absent, "PfHm" or anything else
}

bool isExistingPlainDirectory(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return false;
    // A package is a folder only on disk: opening it would launch or open the package.
    const std::string extension = QString::fromStdString(path.extension().string()).toLower().toStdString();
    return !(extension == ".app" || extension == ".bundle" || extension == ".framework" ||
             extension == ".pkg");
}

// ---- BoundedDirectoryProbe

BoundedDirectoryProbe::BoundedDirectoryProbe(platform::TimeInterval timeout,
                                             std::function<bool(const std::filesystem::path&)> isDirectory,
                                             platform::DispatchQueues& queues,
                                             platform::Completions& completions)
    : timeout_(timeout), isDirectory_(std::move(isDirectory)),
      queue_(queues.make("com.ostrel.wrenfold.v2.directory-probe", platform::QueueKind::serial,
                         platform::QualityOfService::userInitiated)),
      completions_(completions) {}

std::string BoundedDirectoryProbe::text(Answer answer) {
    switch (answer) {
    case Answer::directory:
        return "directory";
    case Answer::notDirectory:
        return "notDirectory";
    case Answer::unknown:
        break;
    }
    return "unknown";
}

BoundedDirectoryProbe::Answer BoundedDirectoryProbe::probe(const std::filesystem::path& path) {
    {
        std::lock_guard guard(*lock_);
        if (*busy_)
            return Answer::unknown;
        *busy_ = true;
    }
    struct Box {
        std::mutex lock;
        std::optional<bool> value;
    };
    auto box = std::make_shared<Box>();
    auto done = completions_.make();
    // The check may outlive the wait (and the probe's caller): it holds what it writes.
    queue_->async([box, done, path, check = isDirectory_, lock = lock_, busy = busy_] {
        const bool result = check(path);
        {
            std::lock_guard guard(box->lock);
            box->value = result;
        }
        {
            std::lock_guard guard(*lock);
            *busy = false;
        }
        done->signal();
    });
    if (!done->wait(timeout_))
        return Answer::unknown;
    std::lock_guard guard(box->lock);
    if (!box->value)
        return Answer::unknown;
    return *box->value ? Answer::directory : Answer::notDirectory;
}

// ---- FinderNewWindowOpener

FinderNewWindowOpener::FinderNewWindowOpener(Services services)
    : services_(std::move(services)),
      probe_(kProbeTimeout, isExistingPlainDirectory, services_.queues, services_.completions) {}

void FinderNewWindowOpener::openNewWindow() {
    const platform::Logger log(services_.log, "FinderNewWindow");
    if (isEnabled(EnvironmentSwitch::finderReopenEvent, services_.environment) &&
        services_.systemMajorVersion >= 27) {
        const auto start = services_.clock.uptime();
        auto outcome = sendReopenEvent();
        bool launchedFirst = false;
        if (outcome == FinderReopenOutcome{FinderReopenOutcome::Kind::failed,
                                           platform::appleevent::kProcessNotFound} &&
            launchFinder()) {
            outcome = sendReopenEvent();
            launchedFirst = true;
        }
        const auto elapsedMs = static_cast<long>((services_.clock.uptime() - start) * 1000);
        log.info("访达新窗口 重新打开事件 结果={} 先启动访达={} 耗时ms={}",
                 {pub(outcome.text()), pub(launchedFirst ? "1" : "0"), pub(std::to_string(elapsedMs))});
        if (outcome.kind != FinderReopenOutcome::Kind::failed)
            return; // a reopen that timed out counts as done: no second window
    }
    openPerPreference();
}

FinderReopenOutcome FinderNewWindowOpener::sendReopenEvent() {
    const auto apps = services_.workspace.runningApplications(platform::fileManagerBundleIdentifier());
    if (!apps.empty()) {
        services_.workspace.unhide(apps.front());
        services_.workspace.activate(apps.front(), platform::kActivateIgnoringOtherApps);
    }
    const auto code = services_.finder.reopen();
    if (code == 0)
        return {FinderReopenOutcome::Kind::delivered, 0};
    if (code == platform::appleevent::kTimeout)
        return {FinderReopenOutcome::Kind::timedOut, 0};
    return {FinderReopenOutcome::Kind::failed, code};
}

bool FinderNewWindowOpener::launchFinder() {
    const auto url = services_.workspace.urlForApplication(platform::fileManagerBundleIdentifier());
    if (!url)
        return false;
    auto done = services_.completions.make();
    auto succeeded = std::make_shared<std::atomic<bool>>(false);
    services_.workspace.openApplication(*url, platform::OpenConfiguration{},
                                        [done, succeeded](const auto& result) {
                                            succeeded->store(result.has_value());
                                            done->signal();
                                        });
    return done->wait(kLaunchWait) && succeeded->load();
}

void FinderNewWindowOpener::openPerPreference() {
    const platform::Logger log(services_.log, "FinderNewWindow");
    const auto domain = services_.defaults.persistentDomain(kFinderDomain);
    const auto code = stringValue(domain, "NewWindowTarget");
    const auto path = stringValue(domain, "NewWindowTargetPath");
    const auto target = resolveNewWindowTarget(code, path, services_.home);
    const std::string setting = code.value_or("无");
    if (!target.folder) {
        log.info("访达新窗口 按偏好开 设置={} → 主目录", {pub(setting)});
        openInFinder(services_.home, std::nullopt);
        return;
    }
    const auto answer = probe_.probe(*target.folder);
    log.info("访达新窗口 按偏好开 设置={} 目录检查={}",
             {pub(setting), pub(BoundedDirectoryProbe::text(answer))});
    if (answer == BoundedDirectoryProbe::Answer::directory) {
        openInFinder(*target.folder, services_.home);
    } else {
        openInFinder(services_.home, std::nullopt);
    }
}

void FinderNewWindowOpener::openInFinder(const std::filesystem::path& folder,
                                         std::optional<std::filesystem::path> fallback) {
    const auto finder = services_.workspace.urlForApplication(platform::fileManagerBundleIdentifier());
    if (!finder) {
        services_.opener.open(folder);
        return;
    }
    services_.opener.open(folder, *finder, [this, self = shared_from_this(), folder, fallback](bool opened) {
        if (opened)
            return;
        platform::Logger(services_.log, "FinderNewWindow")
            .error("访达新窗口 打开失败 error={}", {pub("could not open " + folder.string())});
        if (fallback)
            openInFinder(*fallback, std::nullopt);
    });
}

} // namespace wrenfold
