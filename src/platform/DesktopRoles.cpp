#include "platform/DesktopRoles.h"

#include "platform/DesktopApplications.h"

#include <QCoreApplication>

#include <atomic>
#include <list>
#include <mutex>

namespace wrenfold::platform {

namespace {

std::atomic<const DesktopRoles*> current{nullptr};

} // namespace

DesktopRoles DesktopRoles::simulated() {
    return {
        "com.apple.finder",
        {
            "com.tencent.xinWeChat",
            "com.tencent.qq",
            "com.tencent.WeWorkMac",
            "com.alibaba.DingTalkMac",
            "com.electron.lark",
            "com.apple.MobileSMS",
            "ru.keepcoder.Telegram",
            "org.telegram.desktop",
            "net.whatsapp.WhatsApp",
            "com.tinyspeck.slackmacgap",
            "com.hnc.Discord",
            "org.whispersystems.signal-desktop",
            "jp.naver.line.mac",
            "com.skype.skype",
            "com.microsoft.teams2",
            "com.microsoft.teams",
            "com.kakao.KakaoTalkMac",
            "com.facebook.archon",
            "Mattermost.Desktop",
            "chat.rocket",
            "im.riot.app",
            "com.viber.osx",
        },
        // The simulated file manager goes by this desktop's generic name.
        "",
        true,
    };
}

DesktopRoles DesktopRoles::of(const DesktopApplications& applications) {
    DesktopRoles roles;
    if (const auto fileManager = applications.fileManager()) {
        roles.fileManager = fileManager->id;
        roles.fileManagerName = fileManager->name;
    }
    for (const DesktopApplication& messaging : applications.messagingApplications())
        roles.messagingApplications.insert(messaging.id);
    return roles;
}

const DesktopRoles& desktopRoles() {
    static const DesktopRoles simulatedRoles = DesktopRoles::simulated();
    const DesktopRoles* roles = current.load(std::memory_order_acquire);
    return roles ? *roles : simulatedRoles;
}

void setDesktopRoles(DesktopRoles roles) {
    // Every set of roles lives as long as the program, so a reference read earlier never dangles.
    static std::mutex mutex;
    static std::list<DesktopRoles> kept;
    std::scoped_lock lock(mutex);
    current.store(&kept.emplace_back(std::move(roles)), std::memory_order_release);
}

const std::string& fileManagerBundleIdentifier() {
    return desktopRoles().fileManager;
}

bool isFileManager(std::optional<std::string_view> bundleIdentifier) {
    return bundleIdentifier && !bundleIdentifier->empty() &&
           *bundleIdentifier == fileManagerBundleIdentifier();
}

bool isResidentFileManager(std::optional<std::string_view> bundleIdentifier) {
    return desktopRoles().fileManagerAlwaysRuns && isFileManager(bundleIdentifier);
}

std::string fileManagerName() {
    const auto& name = desktopRoles().fileManagerName;
    return name.empty() ? std::string("Files") : name;
}

std::string withFileManagerName(const char* text) {
    // The English text is the key of its translations.
    std::string result = QCoreApplication::translate("FileManager", text).toStdString();
    if (const auto at = result.find("%1"); at != std::string::npos)
        result.replace(at, 2, fileManagerName());
    return result;
}

} // namespace wrenfold::platform
