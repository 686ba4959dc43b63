#include "platform/DesktopRoles.h"

#include "platform/DesktopApplications.h"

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
    };
}

DesktopRoles DesktopRoles::of(const DesktopApplications& applications) {
    DesktopRoles roles;
    if (const auto fileManager = applications.fileManager())
        roles.fileManager = fileManager->id;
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

} // namespace wrenfold::platform
