#include "stores/VuzeBadgeReader.h"

#include "model/UnicodeText.h"
#include "platform/Workspace.h"

#include <QUrl>

namespace wrenfold {

using platform::AXElement;
using platform::AXError;

namespace {
// Bounds every message to the Vuze, so a busy Vuze never stalls a poll for long.
constexpr float kVuzeMessagingTimeout = 0.25f;

std::string trimmed(const std::string& text) {
    return unicodetext::toUtf8(unicodetext::trimmed(unicodetext::fromUtf8(text)));
}
} // namespace

VuzeBadgeReader::VuzeBadgeReader(platform::Accessibility& accessibility, const platform::Workspace& workspace)
    : accessibility_(accessibility), workspace_(workspace) {}

std::optional<platform::Pid> VuzeBadgeReader::vuzePID() const {
    const auto vuze = workspace_.runningApplications(kVuzeBundleID);
    if (vuze.empty())
        return std::nullopt;
    return vuze.front().pid;
}

bool VuzeBadgeReader::answersWithoutWaiting() const {
    const auto pid = vuzePID();
    return !pid || accessibility_.answersWithoutWaiting(*pid);
}

std::vector<AXElement> VuzeBadgeReader::children(const AXElement& element) const {
    const auto value = accessibility_.copyAttributeValue(element, platform::ax::kChildren);
    if (!value)
        return {};
    return value->elementList().value_or(std::vector<AXElement>{});
}

std::optional<std::string> VuzeBadgeReader::trimmedStringAttribute(std::string_view attribute,
                                                                   const AXElement& element) const {
    const auto value = accessibility_.copyAttributeValue(element, attribute);
    if (!value || !value->string())
        return std::nullopt;
    auto text = trimmed(*value->string());
    if (text.empty())
        return std::nullopt;
    return text;
}

std::vector<AXElement> VuzeBadgeReader::items(platform::Pid vuzePID) const {
    AXElement application = accessibility_.createApplication(vuzePID);
    application.setMessagingTimeout(kVuzeMessagingTimeout);
    std::vector<AXElement> items;
    for (const auto& list : children(application)) {
        for (const auto& item : children(list))
            items.push_back(item);
    }
    return items;
}

std::optional<std::string> VuzeBadgeReader::itemPath(const AXElement& item) const {
    const auto value = accessibility_.copyAttributeValue(item, platform::ax::kURL);
    const auto* url = value ? value->getIf<platform::AXUrl>() : nullptr;
    if (!url)
        return std::nullopt;
    auto path = QUrl(QString::fromStdString(url->text)).path(QUrl::FullyDecoded).toStdString();
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path.empty())
        return std::nullopt;
    return path;
}

std::optional<std::string> VuzeBadgeReader::bundleID(const std::string& path,
                                                     std::map<std::string, std::string>& cache) const {
    if (const auto known = cache.find(path); known != cache.end())
        return known->second;
    const auto info = workspace_.infoDictionary(path);
    if (!info)
        return std::nullopt;
    const auto identifier = info->find("CFBundleIdentifier");
    const auto* text = identifier == info->end() ? nullptr : identifier->second.getIf<std::string>();
    if (!text || text->empty())
        return std::nullopt;
    cache.emplace(path, *text);
    return *text;
}

VuzeWalkResult VuzeBadgeReader::walkVuze(std::map<std::string, std::string> pathToBundleID) const {
    VuzeWalkResult result;
    const auto pid = vuzePID();
    if (!pid) {
        result.pathToBundleID = std::move(pathToBundleID);
        return result;
    }
    VuzeItemCache cache{*pid, {}};
    for (auto item : items(*pid)) {
        const auto path = itemPath(item);
        const auto bundle = path ? bundleID(*path, pathToBundleID) : std::nullopt;
        if (!bundle)
            continue;
        item.setMessagingTimeout(kVuzeMessagingTimeout);
        cache.elementsByBundleID.insert_or_assign(*bundle, item);
        if (auto badge = trimmedStringAttribute(kStatusLabel, item))
            result.badges.insert_or_assign(*bundle, std::move(*badge));
    }
    result.cache = std::move(cache);
    result.pathToBundleID = std::move(pathToBundleID);
    return result;
}

std::optional<BadgeMap> VuzeBadgeReader::readTargeted(platform::Pid cachedPID,
                                                      const std::map<std::string, AXElement>& elements,
                                                      const std::vector<std::string>& bundleIDs,
                                                      const BadgeMap& previous) const {
    if (vuzePID() != cachedPID)
        return std::nullopt;
    BadgeMap result;
    for (const auto& bundle : bundleIDs) {
        const auto element = elements.find(bundle);
        if (element == elements.end())
            continue;
        const auto value = accessibility_.copyAttributeValue(element->second, kStatusLabel);
        if (!value) {
            if (value.error() == AXError::noValue || value.error() == AXError::attributeUnsupported)
                continue;
            return std::nullopt;
        }
        if (const auto* text = value->string(); text && !trimmed(*text).empty())
            result.emplace(bundle, trimmed(*text));
    }
    // A changed badge is trusted only while its item still belongs to the same application.
    for (const auto& bundle : bundleIDs) {
        const auto now = result.find(bundle);
        const auto before = previous.find(bundle);
        const bool same = (now == result.end()) == (before == previous.end()) &&
                          (now == result.end() || now->second == before->second);
        if (same)
            continue;
        const auto element = elements.find(bundle);
        const auto path = element == elements.end() ? std::nullopt : itemPath(element->second);
        std::map<std::string, std::string> uncached; // the bundle is opened afresh
        if (!path || bundleID(*path, uncached) != bundle)
            return std::nullopt;
    }
    return result;
}

BadgeMap VuzeBadgeReader::readAllBadges() const {
    BadgeMap badges;
    const auto pid = vuzePID();
    if (!pid)
        return badges;
    std::map<std::string, std::string> pathToBundleID;
    for (const auto& item : items(*pid)) {
        auto badge = trimmedStringAttribute(kStatusLabel, item);
        if (!badge)
            continue;
        const auto path = itemPath(item);
        if (const auto bundle = path ? bundleID(*path, pathToBundleID) : std::nullopt)
            badges.insert_or_assign(*bundle, std::move(*badge));
    }
    return badges;
}

} // namespace wrenfold
