#include "model/AppDisplayNameCache.h"

#include "model/AppNameRegistry.h"
#include "platform/Workspace.h"

#include <gtest/gtest.h>

using namespace wrenfold;

namespace {

TEST(AppDisplayNameCache, KeepsAResolvedNameAndFallsBackToTheIdentifierWithoutStoringIt) {
    AppDisplayNameCache cache;
    int resolutions = 0;
    std::optional<std::string> answer = "Mail";
    const AppDisplayNameCache::Resolver resolve = [&](const std::string&) {
        ++resolutions;
        return answer;
    };

    for (std::optional<std::string> failed : {std::optional<std::string>{}, {""}, {"com.example.mail"}}) {
        answer = failed;
        EXPECT_EQ(cache.displayName("com.example.mail", resolve), "com.example.mail");
        EXPECT_EQ(cache.name("com.example.mail"), std::nullopt);
    }
    answer = "Mail";
    EXPECT_EQ(cache.displayName("com.example.mail", resolve), "Mail");
    answer = "Other";
    EXPECT_EQ(cache.displayName("com.example.mail", resolve), "Mail");
    EXPECT_EQ(resolutions, 4);

    cache.forget("com.example.mail");
    EXPECT_EQ(cache.displayName("com.example.mail", resolve), "Other");
}

TEST(AppDisplayNameCache, SetNameKeepsOnlyRealDisplayNames) {
    AppDisplayNameCache cache;
    cache.setName("", "com.example.mail");
    cache.setName("com.example.mail", "com.example.mail");
    EXPECT_EQ(cache.name("com.example.mail"), std::nullopt);
    cache.setName("Mail", "com.example.mail");
    EXPECT_EQ(cache.name("com.example.mail"), "Mail");
}

TEST(AppDisplayNameCache, TheResolverRunsWithoutTheLock) {
    AppDisplayNameCache cache;
    const auto name = cache.displayName("com.example.mail", [&](const std::string& bundleID) {
        cache.forget(bundleID); // would deadlock if the lock were held
        return std::optional<std::string>("Mail");
    });
    EXPECT_EQ(name, "Mail");
}

} // namespace

// Application lookups through the workspace, over a scripted one.
namespace {

using platform::PropertyDictionary;
using platform::RunningApplication;
using platform::WorkspaceEvent;
using platform::WorkspaceNotification;

class FakeWorkspace final : public platform::Workspace {
public:
    std::vector<RunningApplication> running;
    std::map<std::string, std::filesystem::path> installed;
    std::map<std::filesystem::path, PropertyDictionary> info;
    std::map<std::filesystem::path, PropertyDictionary> localizedInfo;
    std::map<WorkspaceEvent, std::function<void(const WorkspaceNotification&)>> handlers;

    void post(WorkspaceEvent event, RunningApplication application) {
        if (const auto it = handlers.find(event); it != handlers.end())
            it->second({event, std::move(application)});
    }

    std::vector<RunningApplication> runningApplications() const override { return running; }
    std::optional<RunningApplication> runningApplication(platform::Pid) const override {
        return std::nullopt;
    }
    std::vector<RunningApplication> runningApplications(std::string_view bundleID) const override {
        std::vector<RunningApplication> matching;
        for (const auto& app : running) {
            if (app.bundleIdentifier == bundleID)
                matching.push_back(app);
        }
        return matching;
    }
    std::optional<RunningApplication> frontmostApplication() const override { return std::nullopt; }
    bool hide(const RunningApplication&) override { return false; }
    bool unhide(const RunningApplication&) override { return false; }
    bool terminate(const RunningApplication&) override { return false; }
    bool forceTerminate(const RunningApplication&) override { return false; }
    bool activate(const RunningApplication&, unsigned) override { return false; }
    void openApplication(
        const std::filesystem::path&, const platform::OpenConfiguration&,
        std::function<void(std::expected<RunningApplication, platform::WorkspaceError>)>) override {}
    std::optional<std::filesystem::path> urlForApplication(std::string_view bundleID) const override {
        const auto it = installed.find(std::string(bundleID));
        if (it == installed.end())
            return std::nullopt;
        return it->second;
    }
    std::vector<std::filesystem::path> urlsForApplications(std::string_view) const override { return {}; }
    std::optional<PropertyDictionary> infoDictionary(const std::filesystem::path& url) const override {
        return lookup(info, url);
    }
    std::optional<PropertyDictionary>
    localizedInfoDictionary(const std::filesystem::path& url) const override {
        return lookup(localizedInfo, url);
    }
    platform::WorkspaceObservation
    observe(WorkspaceEvent event, std::function<void(const WorkspaceNotification&)> handler) override {
        handlers[event] = std::move(handler);
        return platform::WorkspaceObservation([this, event] { handlers.erase(event); });
    }

private:
    static std::optional<PropertyDictionary>
    lookup(const std::map<std::filesystem::path, PropertyDictionary>& map, const std::filesystem::path& url) {
        const auto it = map.find(url);
        if (it == map.end())
            return std::nullopt;
        return it->second;
    }
};

RunningApplication runningApp(std::string bundleID, std::optional<std::string> name) {
    RunningApplication app;
    app.pid = 501;
    app.bundleIdentifier = std::move(bundleID);
    app.localizedName = std::move(name);
    return app;
}

class WorkspaceNames : public ::testing::Test {
protected:
    void SetUp() override {
        workspace.installed["com.example.mail"] = "/Applications/Mail.app";
        workspace.localizedInfo["/Applications/Mail.app"] = {{"CFBundleDisplayName", "Courrier"},
                                                             {"CFBundleName", 7}};
        workspace.info["/Applications/Mail.app"] = {{"CFBundleDisplayName", "Mail"}, {"CFBundleName", " "}};
    }

    FakeWorkspace workspace;
    AppNameRegistry registry{workspace};
    AppDisplayNameCache cache;
};

TEST_F(WorkspaceNames, TheRegistryKnowsTheInstalledAndRunningNames) {
    EXPECT_EQ(installedBundleNames(workspace, "/Applications/Mail.app"),
              (std::vector<std::string>{"Courrier", "Mail", " ", "Mail"}));
    workspace.running.push_back(runningApp("com.example.mail", "Mail Beta"));
    EXPECT_EQ(registry.names("com.example.mail"),
              (AppNameRegistry::NameSet{"courrier", "mail", "mail beta"}));
    EXPECT_EQ(registry.names("com.example.absent"), AppNameRegistry::NameSet{});
}

TEST_F(WorkspaceNames, DisplayNamesComeFromARunningInstanceElseTheBundle) {
    const auto resolve = [&](const std::string& bundleID) {
        return resolveAppDisplayName(workspace, registry, bundleID);
    };
    EXPECT_EQ(cache.displayName("com.example.mail", resolve), "Courrier");
    EXPECT_EQ(cache.displayName("com.example.absent", resolve), "com.example.absent");
    // A program without a desktop entry goes by the window class its identifier keeps.
    EXPECT_EQ(cache.displayName("x11.xcalc", resolve), "xcalc");

    cache.forget("com.example.mail");
    workspace.running.push_back(runningApp("com.example.mail", "Mail Beta"));
    EXPECT_EQ(cache.displayName("com.example.mail", resolve), "Mail Beta");
    workspace.running.clear();
    EXPECT_TRUE(registry.isKnownName("mail beta", "com.example.mail")) << "the running name was noted";
}

TEST_F(WorkspaceNames, LaunchesAndTerminationsRefreshTheNames) {
    auto observations = observeAppLaunches(workspace, cache, registry);
    cache.setName("Old Mail", "com.example.mail");
    registry.noteRunningName("Old Mail", "com.example.mail");

    workspace.post(WorkspaceEvent::didTerminateApplication, runningApp("com.example.mail", "Old Mail"));
    EXPECT_EQ(cache.name("com.example.mail"), std::nullopt);
    EXPECT_FALSE(registry.isKnownName("old mail", "com.example.mail"));

    workspace.localizedInfo.clear();
    workspace.post(WorkspaceEvent::didLaunchApplication, runningApp("com.example.mail", "New Mail"));
    EXPECT_EQ(registry.names("com.example.mail"), (AppNameRegistry::NameSet{"mail", "new mail"}));

    observations.clear();
    EXPECT_TRUE(workspace.handlers.empty());
}

} // namespace
