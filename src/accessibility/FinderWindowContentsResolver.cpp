#include "accessibility/FinderWindowContentsResolver.h"

#include "accessibility/AXText.h"
#include "accessibility/AXWindowReader.h"
#include "accessibility/FinderTargetURL.h"
#include "accessibility/VuzeWindowEligibilityPolicy.h"
#include "model/CanonicalText.h"
#include "platform/BundleIdentifiers.h"
#include "platform/Clock.h"
#include "platform/DesktopRoles.h"
#include "platform/FinderScripting.h"
#include "platform/Workspace.h"

#include <cmath>

namespace wrenfold {

using platform::pub;

namespace {

constexpr platform::TimeInterval kAXReadTimeout = 0.35;
constexpr double kAppleEventFrameTolerance = 8;

std::string text(const std::optional<std::string>& request) {
    return request.value_or("none");
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

bool atLeast(const platform::Rect& bounds, double width, double height) {
    return bounds.width() >= width && bounds.height() >= height;
}

bool isTrackable(const AXWindowSnapshot& window) {
    const auto title = window.titleRead.text();
    if (!window.windowNumber || !title || !window.bounds)
        return false;
    if (window.role != platform::ax::kRoleWindow)
        return false;
    const bool shapeFits = window.subrole == platform::ax::kSubroleStandardWindow ||
                           (!window.subrole && atLeast(*window.bounds, 80, 40)) ||
                           (window.subrole == platform::ax::kSubroleDialog && window.isMinimized);
    if (!shapeFits || !atLeast(*window.bounds, 40, 40))
        return false;
    return !axtext::isBlank(*title) && !VuzeWindowEligibilityPolicy::isFinderGenericTitle(*title);
}

bool withinTolerance(double a, double b) {
    return std::abs(a - b) <= kAppleEventFrameTolerance;
}

bool framesAgree(const platform::Rect& a, const platform::Rect& b) {
    const auto first = a.standardized();
    const auto second = b.standardized();
    return withinTolerance(first.origin.x, second.origin.x) &&
           withinTolerance(first.origin.y, second.origin.y) &&
           withinTolerance(first.size.width, second.size.width) &&
           withinTolerance(first.size.height, second.size.height);
}

std::string urlText(const QUrl& url) {
    return url.toString(QUrl::FullyEncoded).toStdString();
}
std::string pathText(const QUrl& url) {
    return url.toLocalFile().toStdString();
}

} // namespace

FinderWindowContentsResolver::FinderWindowContentsResolver(const AXWindowReader& reader,
                                                           platform::Workspace& workspace,
                                                           platform::FinderScripting& finder,
                                                           platform::Clock& clock, platform::SystemLog& log)
    : reader_(reader), workspace_(workspace), finder_(finder), clock_(clock), logger_(log, "FinderContents") {
}

double FinderWindowContentsResolver::now() const {
    return clock_.now().secondsSince1970;
}

std::string FinderWindowContentsResolver::elapsedMS(double startedAt) const {
    return std::to_string(static_cast<long long>((now() - startedAt) * 1000));
}

std::expected<FinderWindowContentsTarget, FinderWindowContentsError>
FinderWindowContentsResolver::resolveFinderWindowContentsTarget(
    const FinderWindowReference& reference, const std::optional<std::string>& label) const {
    const std::string request = text(label);
    logger_.info("target-start request={} pid={} cgWindowID={}",
                 {pub(request), pub(std::to_string(reference.pid)),
                  pub(reference.windowNumber ? std::to_string(*reference.windowNumber) : "nil")});
    const auto fail = [&](std::string_view reason, FinderWindowContentsError error) {
        logger_.error("target-failed request={} reason={}", {pub(request), pub(std::string(reason))});
        return std::unexpected(error);
    };

    if (!reader_.accessibility().isProcessTrusted()) {
        return fail("missing-accessibility-permission",
                    FinderWindowContentsError::missingAccessibilityPermission);
    }
    const auto application = reference.pid >= 1 ? workspace_.runningApplication(reference.pid) : std::nullopt;
    if (!application || !platform::isFileManager(application->bundleIdentifier)) {
        return fail("missing-finder-process", FinderWindowContentsError::missingFinderProcess);
    }
    if (!reference.windowNumber) {
        return fail("missing-window-id", FinderWindowContentsError::missingWindowID);
    }

    const double readStarted = now();
    const auto windows = readAXFinderWindows(reference.pid, request);
    logger_.info("ax-end request={} elapsedMS={} windowCount={}",
                 {pub(request), pub(elapsedMS(readStarted)), pub(std::to_string(windows.size()))});
    const auto window = std::ranges::find(windows, *reference.windowNumber, &AXFinderWindow::windowNumber);
    if (window == windows.end()) {
        logger_.error("target-failed request={} reason=ax-window-not-found targetCgWindowID={}",
                      {pub(request), pub(std::to_string(*reference.windowNumber))});
        return std::unexpected(FinderWindowContentsError::windowNotFound);
    }

    struct Route {
        std::string_view attribute;
        std::string_view label;
        std::string_view logName;
    };
    for (const Route route : {Route{platform::ax::kDocument, "document", "document-url"},
                              Route{platform::ax::kURL, "ax-url", "ax-url"}}) {
        const double started = now();
        if (auto folder = readFolderURLAttribute(route.attribute, window->element, route.label, request)) {
            logger_.info(std::string(route.logName) + "-succeeded request={} elapsedMS={} path={}",
                         {pub(request), pub(elapsedMS(started)), pub(pathText(*folder))});
            return FinderWindowContentsTarget(std::move(*folder));
        }
        logger_.info(std::string(route.logName) + "-unavailable request={} elapsedMS={}",
                     {pub(request), pub(elapsedMS(started))});
    }

    const double preflightStarted = now();
    const std::int32_t status = finder_.automationPermission(false);
    logger_.info("automation-preflight request={} elapsedMS={} status={}",
                 {pub(request), pub(elapsedMS(preflightStarted)), pub(std::to_string(status))});
    if (status != platform::automation::kGranted) {
        return std::unexpected(FinderWindowContentsError::automationPermissionRequired);
    }
    logger_.info("target-kind request={} kind=apple-events-fallback title={}",
                 {pub(request), pub(window->title)});
    return FinderWindowContentsTarget(FinderWindowAppleEventsTarget{window->title, window->cocoaFrame});
}

std::vector<AXFinderWindow>
FinderWindowContentsResolver::readAXFinderWindows(platform::Pid pid, const std::string& request) const {
    logger_.info("ax-start request={} pid={}", {pub(request), pub(std::to_string(pid))});
    const auto read = reader_.readWindows(pid, kAXReadTimeout);
    if (!read) {
        logger_.error("ax-unread request={} pid={}", {pub(request), pub(std::to_string(pid))});
        return {};
    }
    std::vector<AXFinderWindow> trackable;
    for (const auto& window : *read) {
        if (isTrackable(window)) {
            trackable.push_back(AXFinderWindow{*window.windowNumber, *window.titleRead.text(), *window.bounds,
                                               window.element});
        }
    }
    logger_.info("ax-filtered request={} rawCount={} trackableCount={}",
                 {pub(request), pub(std::to_string(read->size())), pub(std::to_string(trackable.size()))});
    return trackable;
}

std::optional<QUrl> FinderWindowContentsResolver::readFolderURLAttribute(std::string_view attribute,
                                                                         const platform::AXElement& window,
                                                                         std::string_view label,
                                                                         const std::string& request) const {
    const auto value = reader_.accessibility().copyAttributeValue(window, attribute);
    if (!value || !value->hasValue()) {
        const std::int32_t status = value ? 0 : platform::code(value.error());
        logger_.info("ax-url-raw request={} label={} status={} valueType=nil",
                     {pub(request), pub(std::string(label)), pub(std::to_string(status))});
        return std::nullopt;
    }
    std::optional<QUrl> raw;
    if (const auto* url = value->getIf<platform::AXUrl>()) {
        raw = QUrl(QString::fromStdString(url->text));
    } else if (const auto* string = value->string()) {
        raw = finderTargetURL(*string);
    }
    auto folder = raw ? validDirectoryURL(*raw) : std::nullopt;
    logger_.info("ax-url-raw request={} label={} status={} isFileURL={} validDirectory={} raw={}",
                 {pub(request), pub(std::string(label)), pub("0"), pub(flag(raw && raw->isLocalFile())),
                  pub(flag(folder.has_value())), pub(raw ? urlText(*raw) : "nil")});
    return folder;
}

std::vector<AEFinderWindow>
FinderWindowContentsResolver::runFinderWindowListScript(const std::string& request) const {
    const auto output = finder_.runScript(finderWindowListScript);
    if (!output) {
        logger_.error("ae-script-failed request={} error={}",
                      {pub(request), pub(output.error().errorInfo.value_or("nil"))});
        return {};
    }
    auto parsed = parseFinderWindowListOutput(*output);
    logger_.info(
        "ae-script-succeeded request={} rawLineCount={} validURLCount={} validWindowCount={} firstError={}",
        {pub(request), pub(std::to_string(parsed.rawLineCount)), pub(std::to_string(parsed.validURLCount)),
         pub(std::to_string(parsed.windows.size())), pub(parsed.firstErrorSummary.value_or("none"))});
    return std::move(parsed.windows);
}

std::optional<AEFinderWindow>
FinderWindowContentsResolver::matchAEFinderWindow(const FinderWindowAppleEventsTarget& target,
                                                  const std::vector<AEFinderWindow>& windows,
                                                  const std::string& request) const {
    std::vector<const AEFinderWindow*> matches;
    for (const auto& window : windows) {
        if (unicodetext::canonicallyEqual(window.name, target.title) &&
            framesAgree(window.cocoaFrame, target.cocoaFrame)) {
            matches.push_back(&window);
        }
    }
    logger_.info("ae-match request={} candidateCount={} matchCount={} title={}",
                 {pub(request), pub(std::to_string(windows.size())), pub(std::to_string(matches.size())),
                  pub(target.title)});
    if (matches.size() != 1)
        return std::nullopt;
    return *matches.front();
}

std::expected<QUrl, FinderWindowContentsError>
FinderWindowContentsResolver::matchFinderWindowViaAppleEvents(const FinderWindowAppleEventsTarget& target,
                                                              const std::optional<std::string>& label) const {
    const std::string request = text(label);
    const auto windows = runFinderWindowListScript(request);
    const auto match = matchAEFinderWindow(target, windows, request);
    if (!match) {
        logger_.error("ae-failed request={} reason=no-unique-match candidateCount={}",
                      {pub(request), pub(std::to_string(windows.size()))});
        return std::unexpected(FinderWindowContentsError::unsupportedWindow);
    }
    logger_.info("ae-match-succeeded request={} path={}", {pub(request), pub(pathText(match->url))});
    return match->url;
}

bool FinderWindowContentsResolver::requestFinderAutomationPermission(
    const std::optional<std::string>& label) const {
    const double started = now();
    const std::int32_t status = finder_.automationPermission(true);
    logger_.info("automation-request request={} elapsedMS={} status={}",
                 {pub(text(label)), pub(elapsedMS(started)), pub(std::to_string(status))});
    return status == platform::automation::kGranted;
}

} // namespace wrenfold
