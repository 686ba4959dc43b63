#include "feedback/DiagnosticsCollector.h"
#include "platform/BundleIdentifiers.h"
#include "platform/DesktopRoles.h"

#include "accessibility/AXWindowReader.h"
#include "accessibility/AppTrackerWindowEligibility.h"
#include "accessibility/VuzeWindowEligibilityPolicy.h"
#include "diagnostics/IssueLog.h"
#include "feedback/DiagnosticText.h"
#include "inventory/AppTracker.h"
#include "inventory/AppTrackerCGWindowSnapshot.h"
#include "model/AppNameRegistry.h"
#include "model/StripProjectionRegistry.h"
#include "platform/Accessibility.h"
#include "platform/Clock.h"
#include "platform/DispatchQueue.h"
#include "platform/Paths.h"
#include "platform/WindowServer.h"
#include "platform/Workspace.h"
#include "runtime/AppRuntime.h"
#include "stores/AppSettingsStore.h"
#include "stores/DrawerStore.h"
#include "stores/KeptAppStore.h"
#include "stores/MessagingAppStore.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace wrenfold {

namespace dt = diagnostictext;

std::vector<DiagnosticStripEntry> diagnosticStripEntries(const StripProjection& projection) {
    using Kind = DiagnosticStripEntry::Kind;
    std::vector<DiagnosticStripEntry> entries;
    for (const auto& entry : projection.entries) {
        if (const auto* window = entry.as<StripEntry::Window>()) {
            entries.push_back({Kind::window, window->item->bundleIdentifier, *window->item});
        } else if (const auto* messaging = entry.as<StripEntry::MessagingApp>()) {
            entries.push_back({Kind::messagingApp, messaging->bundleID,
                               messaging->mainWindow ? std::optional(*messaging->mainWindow) : std::nullopt});
        } else if (const auto* kept = entry.as<StripEntry::KeptApp>()) {
            entries.push_back({Kind::keptApp, kept->bundleID, std::nullopt});
        } else if (entry.is<StripEntry::PinnedFolder>()) {
            entries.push_back({Kind::pinnedFolder, std::nullopt, std::nullopt});
        } else if (entry.is<StripEntry::Shelf>()) {
            entries.push_back({Kind::shelf, std::nullopt, std::nullopt});
        } else if (entry.is<StripEntry::Trash>()) {
            entries.push_back({Kind::trash, std::nullopt, std::nullopt});
        } else {
            // Dividers and drop ghosts hold no application; they keep their position.
            entries.push_back({Kind::skipped, std::nullopt, std::nullopt});
        }
    }
    return entries;
}

namespace {

std::string policyName(platform::ActivationPolicy policy) {
    switch (policy) {
    case platform::ActivationPolicy::regular:
        return "regular";
    case platform::ActivationPolicy::accessory:
        return "accessory";
    case platform::ActivationPolicy::prohibited:
        return "prohibited";
    }
    return "?";
}

std::string kindName(DiagnosticStripEntry::Kind kind) {
    switch (kind) {
    case DiagnosticStripEntry::Kind::window:
        return "window";
    case DiagnosticStripEntry::Kind::messagingApp:
        return "messagingApp";
    case DiagnosticStripEntry::Kind::keptApp:
        return "keptApp";
    case DiagnosticStripEntry::Kind::pinnedFolder:
        return "pinnedFolder";
    case DiagnosticStripEntry::Kind::shelf:
        return "shelf";
    case DiagnosticStripEntry::Kind::trash:
    case DiagnosticStripEntry::Kind::skipped:
        break;
    }
    return "trash";
}

std::string fourDigits(std::size_t position) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%04zu", position);
    return buffer;
}

DiagnosticSeatIdentity identityOf(const WindowEntry& seat) {
    return {seat.token, seat.windowNumber, seat.formerWindowNumbers, seat.isMinimized};
}

std::vector<std::string> settingsLines(const DiagnosticsCollector::Sources& sources,
                                       const std::string& home) {
    const auto& settings = sources.settings;
    const auto& placement = settings.taskbarScreenPlacement();
    const double delay = settings.edgeAutoHideDelay();
    std::string selection = "system";
    if (sources.languageSelection) {
        selection = dt::redacted(dt::joined(*sources.languageSelection, ","), home);
    }
    return {
        "placement=" + std::string(kTaskbarScreenModeRawValues.rawValue(placement.mode)) + " autoHide=" +
            dt::boolean(delay != AppSettingsStore::kAutoHideOff) + " wakeDelay=" + dt::number(delay),
        "height=VuzePanelHeight(points: " + dt::number(settings.vuzePanelHeight().points) +
            ") shelf=" + dt::boolean(settings.showShelf()) + " trash=" + dt::boolean(settings.showTrash()) +
            " hover=" + std::string(kHoverStyleRawValues.rawValue(settings.hoverStyle())),
        "windowLift=" + dt::boolean(settings.windowLiftEnabled()) +
            " fullscreenIntent=" + dt::boolean(settings.fullscreenIntentEnabled()) +
            " frontWindow=" + dt::boolean(settings.frontWindowBar()) +
            " scrollReverse=" + dt::boolean(settings.scrollReverserEnabled()),
        "language=" + dt::redacted(sources.environment.language, home) + " selection=" + selection,
        "kept=" + std::to_string(sources.keptApps.bundleIDs().size()) +
            " drawer=" + std::to_string(sources.drawer.bundleIDs().size()) +
            " pinnedFolders=" + std::to_string(sources.pinnedFolderCount),
    };
}

} // namespace

// Everything a collection carries from stage to stage; each stage adds its part.
struct DiagnosticsCollector::Collection {
    bool includeTitles = false;
    std::function<void(std::string)> completion;
    // Stage 1
    platform::Date collectedAt;
    std::vector<AppEntry> entries;
    std::map<platform::Pid, DiagnosticAdmissionRecord> admissions;
    AppTrackerCGWindowSnapshot windowList;
    std::map<std::string, StripProjectionRegistry::Record> projections;
    std::set<std::string> kept;
    std::set<std::string> messaging;
    std::map<std::string, std::set<std::string>> knownNames; // of messaging bundles
    std::function<std::optional<std::int32_t>()> finderAutomation;
    IssueLog* issueLog = nullptr;
    DiagnosticSnapshotReport report;
    // Stage 2
    std::vector<platform::Date> readAt;
    std::vector<AXWindowReadResult> reads;
};

DiagnosticsCollector::DiagnosticsCollector(Services services, SourcesProvider sources)
    : services_(std::move(services)), sources_(std::move(sources)),
      windowActionQueue_(services_.queues.make(std::string(AppRuntime::kWindowActionQueueLabel),
                                               platform::QueueKind::concurrent,
                                               platform::QualityOfService::userInitiated)) {}

DiagnosticsCollector::~DiagnosticsCollector() = default;

void DiagnosticsCollector::collect(bool includeTitles, std::function<void(std::string)> completion) {
    auto sources = sources_();
    if (!sources) {
        return;
    }
    auto collection = std::make_shared<Collection>();
    collection->includeTitles = includeTitles;
    collection->completion = std::move(completion);
    collection->collectedAt = services_.clock.now();

    // The tracker's applications, then the regular applications it does not know.
    collection->entries = sources->runtime.tracker().orderedAppEntries();
    collection->admissions = sources->runtime.tracker().lastAdmissionVerdictByPID();
    std::set<platform::Pid> tracked;
    for (const auto& entry : collection->entries) {
        tracked.insert(entry.pid);
    }
    for (const auto& app : services_.workspace.runningApplications()) {
        if (app.activationPolicy != platform::ActivationPolicy::regular ||
            app.bundleIdentifier == std::optional<std::string>(platform::kBundleIdentifier) ||
            tracked.contains(app.pid)) {
            continue;
        }
        AppEntry entry;
        entry.pid = app.pid;
        entry.bundleIdentifier = app.bundleIdentifier;
        entry.appName = app.localizedName.value_or("?");
        entry.activationPolicy = app.activationPolicy;
        if (app.executableURL) {
            entry.executablePath = app.executableURL->string();
        }
        entry.isHidden = app.isHidden;
        collection->entries.push_back(std::move(entry));
    }

    if (const auto windows = services_.windowServer.copyWindowList(0, 0)) {
        collection->windowList = parseCGWindowList(*windows, true);
    } else {
        collection->windowList.captureFailed = true;
    }
    collection->projections = StripProjectionRegistry::shared().snapshotRecords();

    auto& report = collection->report;
    report.basic = captureDiagnosticEnvironment(sources->environment).basicText();
    report.settings = settingsLines(*sources, services_.home);
    for (std::size_t i = 0; i < sources->environment.screens.size(); ++i) {
        report.panels.push_back(diagnosticDisplayLine(sources->environment.screens[i], i == 0));
    }
    for (const auto& unit : sources->units) {
        report.panels.push_back(diagnosticUnitLine(unit));
    }
    report.panels.push_back("Recent visibility changes (last 40):");
    report.panels.insert(report.panels.end(), sources->visibilityChangeLines.begin(),
                         sources->visibilityChangeLines.end());

    const auto& keptIDs = sources->keptApps.bundleIDs();
    collection->kept = {keptIDs.begin(), keptIDs.end()};
    const auto& messagingIDs = sources->messagingApps.bundleIDs();
    collection->messaging = {messagingIDs.begin(), messagingIDs.end()};
    for (const auto& bundle : collection->messaging) {
        collection->knownNames[bundle] = sources->appNames.names(bundle);
    }
    collection->finderAutomation = sources->finderAutomation;
    collection->issueLog = &sources->issueLog;

    // The queue's block touches only the services, which outlive every collector; the way back to the main
    // thread checks that this collector still lives.
    windowActionQueue_->async(
        [services = services_, collection,
         back = [this, alive = std::weak_ptr<int>(alive_)](std::shared_ptr<Collection> done) {
             if (alive.lock()) {
                 buildInventory(std::move(done));
             }
         }] {
            readPermissionsAndWindows(services, collection);
            services.scheduler.post([back, collection] { back(collection); });
        });
}

void DiagnosticsCollector::readPermissionsAndWindows(const Services& services,
                                                     const std::shared_ptr<Collection>& collection) {
    // The issue log lives as long as the delegate that owns this collector.
    collection->report.recentIssues = collection->issueLog->recentIssueLines();
    for (auto& line : collection->report.recentIssues) {
        line = dt::redacted(line, services.home);
    }
    const auto finder = collection->finderAutomation ? collection->finderAutomation() : std::nullopt;
    collection->report.permissions = {
        "accessibility=" + dt::boolean(services.accessibility.isProcessTrusted()),
        "finderAutomation=" + (finder ? std::to_string(*finder) : std::string("?")) + " (read-only)",
    };
    const AXWindowReader reader(services.accessibility, services.clock);
    for (const auto& entry : collection->entries) {
        collection->readAt.push_back(services.clock.now());
        collection->reads.push_back(reader.readWindows(entry.pid, kReadTimeout));
    }
}

void DiagnosticsCollector::buildInventory(std::shared_ptr<Collection> collection) {
    const auto& home = services_.home;
    const auto& snapshot = collection->windowList;
    const auto sources = sources_();
    std::map<platform::Pid, AppEntry> afterByPID;
    if (sources) {
        for (auto& entry : sources->runtime.tracker().orderedAppEntries()) {
            afterByPID.emplace(entry.pid, std::move(entry));
        }
    }
    const auto processOf = [&](const std::string& bundle) -> std::optional<platform::Pid> {
        const auto found =
            std::ranges::find(collection->entries, std::optional(bundle), &AppEntry::bundleIdentifier);
        return found == collection->entries.end() ? std::nullopt : std::optional(found->pid);
    };

    // Section E, by unit in key order; placements and duplicates are kept per process.
    std::vector<std::string> stripExtras;
    std::map<platform::Pid, std::vector<std::string>> stripLinesByPID;
    std::map<platform::Pid, std::map<std::string, std::vector<std::string>>> placementsByPID;
    std::map<platform::Pid, std::set<std::uint32_t>> duplicatesByPID;
    for (const auto& [unit, record] : collection->projections) {
        stripExtras.push_back("unit=" + unit + " display=" + record.displayUUID.value_or("?"));
        std::map<std::string, std::size_t> seenWindows;
        const auto entries = diagnosticStripEntries(record.projection);
        for (std::size_t position = 0; position < entries.size(); ++position) {
            const auto& entry = entries[position];
            if (entry.kind == DiagnosticStripEntry::Kind::skipped) {
                continue;
            }
            const std::string prefix = "unit=" + unit + " position=" + fourDigits(position);
            if (entry.kind == DiagnosticStripEntry::Kind::pinnedFolder ||
                entry.kind == DiagnosticStripEntry::Kind::shelf ||
                entry.kind == DiagnosticStripEntry::Kind::trash) {
                stripExtras.push_back(prefix + " kind=" + kindName(entry.kind));
                continue;
            }
            std::optional<platform::Pid> pid;
            if (entry.item) {
                pid = entry.item->pid;
            } else if (entry.bundleID) {
                pid = processOf(*entry.bundleID);
            }
            const auto& item = entry.item;
            const std::string line =
                prefix + " kind=" + kindName(entry.kind) +
                " bundle=" + (entry.bundleID ? dt::redacted(*entry.bundleID, home) : "?") +
                " token=" + (item ? dt::redacted(item->id, home) : "?") +
                " cgID=" + (item && item->windowNumber ? std::to_string(*item->windowNumber) : "?") +
                " min=" + (item ? dt::flag(item->status == "minimized") : "?");
            if (!pid) {
                stripExtras.push_back(line);
                continue;
            }
            stripLinesByPID[*pid].push_back(line);
            if (item) {
                placementsByPID[*pid][item->id].push_back(unit + ":" + std::to_string(position));
                if (item->windowNumber) {
                    const std::string key = std::to_string(*pid) + ":" + std::to_string(*item->windowNumber);
                    if (seenWindows.contains(key)) {
                        duplicatesByPID[*pid].insert(*item->windowNumber);
                    }
                    seenWindows[key] = position;
                }
            }
        }
    }

    const auto policy = VuzeWindowEligibilityPolicy::standard();
    for (std::size_t index = 0; index < collection->entries.size(); ++index) {
        const auto& app = collection->entries[index];
        const auto& read = collection->reads[index];
        const std::string bundle = app.bundleIdentifier.value_or("");
        const bool isMessaging = app.bundleIdentifier && collection->messaging.contains(bundle);
        const auto& names = isMessaging ? collection->knownNames[bundle] : std::set<std::string>{};

        DiagnosticInventoryApplication application;
        const auto admission = collection->admissions.find(app.pid);
        application.header =
            "app=" + dt::redacted(app.appName, home) +
            " bundle=" + (app.bundleIdentifier ? dt::redacted(bundle, home) : "?") +
            " pid=" + std::to_string(app.pid) + " policy=" + policyName(app.activationPolicy) +
            " hidden=" + dt::boolean(app.isHidden) + " messaging=" + dt::boolean(isMessaging) +
            " finder=" + dt::boolean(platform::isFileManager(bundle)) +
            " kept=" + dt::boolean(app.bundleIdentifier && collection->kept.contains(bundle)) +
            " admission: " +
            (admission == collection->admissions.end()
                 ? std::string("not recorded")
                 : admission->second.verdict + " source=" + admission->second.source +
                       " at=" + dt::number(admission->second.at.secondsSince1970)) +
            " F1 sampledAt=" + dt::number(collection->collectedAt.secondsSince1970);

        for (const auto* seat : app.orderedSeats()) {
            const auto cg = seat->windowNumber;
            std::string retention =
                "everSeenVisible=" + dt::boolean(seat->everSeenVisible) + " minAbsentAge=" +
                (seat->minAbsentSince
                     ? dt::number(collection->collectedAt.timeIntervalSince(*seat->minAbsentSince))
                     : std::string("none")) +
                " absentProbe=" + dt::boolean(seat->absentProbe.has_value()) +
                " display=" + (seat->displayUUID ? seat->displayUUID->str().substr(0, 8) : "?") +
                " age=" + dt::number(collection->collectedAt.timeIntervalSince(seat->createdAt)) +
                " CGpresent=" +
                (snapshot.captureFailed ? "?" : dt::flag(snapshot.layerByWindowID.contains(cg))) +
                " onScreen=" +
                (snapshot.captureFailed ? "?" : dt::flag(snapshot.diagnosticOnScreenWindowIDs.contains(cg))) +
                " shadowPool=" + dt::boolean(app.shadowTabWindowNumbers.contains(cg));
            std::string placement;
            if (const auto found = placementsByPID[app.pid].find(seat->token);
                found != placementsByPID[app.pid].end()) {
                placement = dt::joined(found->second, ",");
            } else {
                std::vector<std::string> reasons;
                for (const auto& [unit, record] : collection->projections) {
                    reasons.push_back(unit + ":" +
                                      std::string(StripProjectionRegistry::hiddenReason(
                                          seat->token, cg, app.bundleIdentifier, record.projection)));
                }
                placement = reasons.empty() ? "unknown" : dt::joined(reasons, ",");
            }
            const bool absorbed = std::ranges::any_of(collection->projections, [&](const auto& unitRecord) {
                return unitRecord.second.projection.messagingAbsorbedIDs.contains(seat->token);
            });
            application.seats.push_back({identityOf(*seat), seat->title, std::move(retention),
                                         std::move(placement),
                                         dt::titleRules(seat->title, isMessaging, names) +
                                             " messagingAbsorbed=" + dt::boolean(absorbed)});
        }

        application.readAt = collection->readAt[index];
        std::set<std::uint32_t> readNumbers;
        if (!read) {
            application.readError = platform::code(read.error());
        } else {
            for (const auto& window : *read) {
                DiagnosticReadWindow readWindow;
                readWindow.windowNumber = window.windowNumber;
                if (window.titleRead.kind() == AXWindowTitleRead::Kind::value) {
                    readWindow.title = window.titleRead.text();
                } else if (window.titleRead.kind() == AXWindowTitleRead::Kind::empty) {
                    readWindow.title = std::string();
                }
                readWindow.role = window.role;
                readWindow.subrole = window.subrole;
                if (window.bounds) {
                    readWindow.size =
                        dt::number(window.bounds->size.width) + "x" + dt::number(window.bounds->size.height);
                }
                if (!snapshot.captureFailed && window.windowNumber) {
                    readWindow.onScreen = snapshot.diagnosticOnScreenWindowIDs.contains(*window.windowNumber);
                }
                if (window.windowNumber) {
                    readNumbers.insert(*window.windowNumber);
                    if (const auto layer = snapshot.layerByWindowID.find(*window.windowNumber);
                        layer != snapshot.layerByWindowID.end()) {
                        readWindow.layer = layer->second;
                    }
                }
                readWindow.minimized = window.isMinimizedRead;
                readWindow.verdict = std::string(rawValue(policy.evaluate(
                    AppTrackerWindowEligibility::facts(
                        window, {snapshot.alphaByWindowID, snapshot.belowNormalLayerWindowIDs}),
                    VuzeWindowEligibilityPolicy::Application{app.bundleIdentifier, app.appName,
                                                             app.activationPolicy, app.executablePath})));
                readWindow.titleRules = dt::titleRules(readWindow.title, isMessaging, names);
                application.windows.push_back(std::move(readWindow));
            }
        }
        if (const auto after = afterByPID.find(app.pid); after != afterByPID.end()) {
            for (const auto* seat : after->second.orderedSeats()) {
                application.after.push_back(identityOf(*seat));
            }
        }
        if (!snapshot.captureFailed) {
            for (const auto number : snapshot.windowIDs(app.pid)) {
                if (!readNumbers.contains(number)) {
                    application.windowListOnlyNumbers.push_back(number);
                }
            }
        }
        application.stripEntries = stripLinesByPID[app.pid];
        const auto& duplicates = duplicatesByPID[app.pid];
        application.duplicateStripIDs = {duplicates.begin(), duplicates.end()};
        application.cgReadFailed = snapshot.captureFailed;
        collection->report.applications.push_back(
            DiagnosticApplicationBlock::make(application, collection->includeTitles, home));
    }
    collection->report.stripExtras = std::move(stripExtras);

    platform::asyncThenMain(
        *windowActionQueue_, services_.scheduler, [collection] { return collection->report.text(); },
        [collection](std::string text) { collection->completion(std::move(text)); });
}

} // namespace wrenfold
