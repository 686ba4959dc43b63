#include "appearance/icons/AppIconResolver.h"
#include "appearance/icons/AppIconRevision.h"
#include "appearance/icons/IconBitmapCache.h"
#include "platform/sim/SimAppIcons.h"
#include "support/TestPlatform.h"

#include <gtest/gtest.h>

#include <map>

namespace wrenfold {
namespace {

using platform::WorkspaceEvent;

// Installed applications by bundle identifier and the activation notification; nothing runs.
class FakeWorkspace final : public platform::Workspace {
public:
    std::map<std::string, std::filesystem::path, std::less<>> installed;
    mutable int lookups = 0;

    void activate() {
        for (const auto& [id, observer] : handlers_) {
            if (observer.first == WorkspaceEvent::didActivateApplication)
                observer.second(
                    platform::WorkspaceNotification{WorkspaceEvent::didActivateApplication, std::nullopt});
        }
    }

    std::optional<std::filesystem::path> urlForApplication(std::string_view bundleIdentifier) const override {
        ++lookups;
        const auto found = installed.find(bundleIdentifier);
        return found == installed.end() ? std::nullopt : std::optional(found->second);
    }
    platform::WorkspaceObservation
    observe(WorkspaceEvent event,
            std::function<void(const platform::WorkspaceNotification&)> handler) override {
        EXPECT_TRUE(event == WorkspaceEvent::didActivateApplication ||
                    event == WorkspaceEvent::didLaunchApplication);
        const int id = nextID_++;
        handlers_[id] = {event, std::move(handler)};
        return platform::WorkspaceObservation([this, id] { handlers_.erase(id); });
    }
    std::size_t observerCount() const { return handlers_.size(); }

    std::vector<platform::RunningApplication> runningApplications() const override { return {}; }
    std::optional<platform::RunningApplication> runningApplication(platform::Pid) const override {
        return {};
    }
    std::vector<platform::RunningApplication> runningApplications(std::string_view) const override {
        return {};
    }
    std::optional<platform::RunningApplication> frontmostApplication() const override { return {}; }
    bool hide(const platform::RunningApplication&) override { return false; }
    bool unhide(const platform::RunningApplication&) override { return false; }
    bool terminate(const platform::RunningApplication&) override { return false; }
    bool forceTerminate(const platform::RunningApplication&) override { return false; }
    bool activate(const platform::RunningApplication&, unsigned) override { return false; }
    void openApplication(
        const std::filesystem::path&, const platform::OpenConfiguration&,
        std::function<void(std::expected<platform::RunningApplication, platform::WorkspaceError>)>) override {
    }
    std::vector<std::filesystem::path> urlsForApplications(std::string_view) const override { return {}; }
    std::optional<platform::PropertyDictionary> infoDictionary(const std::filesystem::path&) const override {
        return {};
    }
    std::optional<platform::PropertyDictionary>
    localizedInfoDictionary(const std::filesystem::path&) const override {
        return {};
    }

private:
    std::map<int, std::pair<WorkspaceEvent, std::function<void(const platform::WorkspaceNotification&)>>>
        handlers_;
    int nextID_ = 0;
};

const std::filesystem::path kMail = "/Applications/Mail.app";
const std::filesystem::path kNotes = "/Applications/Notes.app";

struct ResolverFixture : ::testing::Test {
    testing::TestPlatform platform;
    FakeWorkspace workspace;
    platform::SimAppIcons icons;
    AppIconRevision revision;
    std::map<std::string, int> bitmapSources;
    AppIconResolver* resolverSlot = nullptr;
    IconBitmapCache bitmaps{IconBitmapCache::Sources{
        [this](const std::string& id) {
            ++bitmapSources[id];
            return resolverSlot->icon(id);
        },
        [](const std::string&, const IconBitmapCache::Appearance&) { return IconImage{}; },
        [](const IconBitmapCache::Appearance&) { return IconImage{}; },
    }};
    AppIconResolver resolver{
        {workspace, icons, platform.scheduler, platform.queues, platform.log}, bitmaps, revision};

    ResolverFixture() {
        resolverSlot = &resolver;
        install("com.example.mail", kMail);
        install("com.example.notes", kNotes);
    }
    void install(const std::string& id, const std::filesystem::path& path) {
        workspace.installed[id] = path;
        icons.addBundle(path, id);
    }
    static qint64 key(const IconImage& image) { return image.representations.at(0).cacheKey(); }
};

TEST_F(ResolverFixture, CachesEachIconAfterOneLookup) {
    const IconImage first = resolver.icon("com.example.mail");
    EXPECT_EQ(first.size, QSizeF(32, 32));
    EXPECT_EQ(key(resolver.icon("com.example.mail")), key(first));
    EXPECT_EQ(workspace.lookups, 1);
    EXPECT_EQ(icons.iconReadCount(), 1);
    EXPECT_EQ(platform.log.count("取图标：com.example.mail"), 1u);
    // One observer for activations, one for launches.
    EXPECT_EQ(workspace.observerCount(), 2u);

    // Different applications look different.
    EXPECT_NE(resolver.icon("com.example.notes").representations[0], first.representations[0]);
}

TEST_F(ResolverFixture, AnUpdatedApplicationLosesItsIconAndBitmapsOnTheNextActivation) {
    const IconImage mail = resolver.icon("com.example.mail");
    resolver.icon("com.example.notes");
    bitmaps.appIconBitmap("com.example.mail", {std::nullopt, false, 16, 2});
    bitmaps.appIconBitmap("com.example.notes", {std::nullopt, false, 16, 2});
    int revisions = 0;
    QObject::connect(&revision, &AppIconRevision::revisionChanged, [&revisions] { ++revisions; });

    workspace.activate();
    platform.settle();
    EXPECT_EQ(revision.revision(), 0); // nothing changed

    icons.updateBundle(kMail);
    icons.replaceBundle(kNotes);
    workspace.activate();
    platform.settle();
    EXPECT_EQ(revision.revision(), 1);
    EXPECT_EQ(revisions, 1);
    EXPECT_EQ(platform.log.count("图标变了：com.example.mail"), 1u);
    EXPECT_EQ(platform.log.count("图标变了：com.example.notes"), 1u);

    const IconImage fresh = bitmaps.appIconBitmap("com.example.mail", {std::nullopt, false, 16, 2});
    EXPECT_EQ(bitmapSources["com.example.mail"], 2);
    EXPECT_EQ(workspace.lookups, 3);
    EXPECT_NE(resolver.icon("com.example.mail").representations[0], mail.representations[0]);
    EXPECT_FALSE(fresh.isEmpty());
}

TEST_F(ResolverFixture, AMovedApplicationKeepsItsIconFromTheLastKnownPathWhileThatExists) {
    resolver.icon("com.example.mail");
    workspace.installed.erase("com.example.mail");
    icons.updateBundle(kMail); // its cached icon is dropped on the next check
    workspace.activate();
    platform.settle();

    const int reads = icons.iconReadCount();
    resolver.icon("com.example.mail");
    EXPECT_EQ(icons.iconReadCount(), reads + 1);
    EXPECT_EQ(platform.log.count("取图标（按上次路径）：com.example.mail"), 1u);

    icons.removeBundle(kMail);
    workspace.activate();
    platform.settle();
    EXPECT_EQ(revision.revision(), 2); // a bundle that went away changes its stamp to none
    const IconImage generic = resolver.icon("com.example.mail");
    EXPECT_EQ(icons.iconReadCount(), reads + 1);
    EXPECT_EQ(generic.representations[0], AppIconResolver::genericApplicationIcon().representations[0]);
}

TEST_F(ResolverFixture, AnUnknownApplicationGetsTheGenericIconAndIsNeverChecked) {
    const IconImage generic = resolver.icon("com.example.gone");
    EXPECT_EQ(generic.representations[0], AppIconResolver::genericApplicationIcon().representations[0]);
    // Every application without an icon holds the same pixels.
    EXPECT_EQ(resolver.icon("com.example.lost").representations[0].constBits(),
              generic.representations[0].constBits());
    workspace.activate();
    EXPECT_FALSE(resolver.freshnessChecker().isChecking());
    EXPECT_EQ(platform.queues.drainAll(), 0u);
}

TEST(AppIconResolverTrim, DropsSmallOnePixelPerPointRepresentationsUnlessNothingWouldRemain) {
    const auto image = [](std::vector<std::pair<int, double>> sizes) {
        IconImage icon;
        for (const auto& [pixels, density] : sizes) {
            QImage representation(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            representation.setDevicePixelRatio(density);
            icon.representations.push_back(representation);
        }
        return icon;
    };
    IconImage mixed = image({{16, 1}, {32, 2}, {128, 1}, {64, 1}});
    AppIconResolver::trimRepresentations(mixed);
    ASSERT_EQ(mixed.representations.size(), 2u);
    EXPECT_EQ(mixed.representations[0].width(), 32);
    EXPECT_EQ(mixed.representations[1].width(), 128);

    IconImage small = image({{16, 1}, {32, 1}});
    AppIconResolver::trimRepresentations(small);
    EXPECT_EQ(small.representations.size(), 2u);
}

struct CheckerFixture : ::testing::Test {
    testing::TestPlatform platform;
    platform::SimAppIcons icons;
    std::vector<AppIconFreshnessChecker::Entry> entries;
    int snapshots = 0;
    std::vector<std::vector<AppIconFreshnessChecker::Entry>> results;
    AppIconFreshnessChecker checker{icons, platform.scheduler, platform.queues,
                                    [this] {
                                        ++snapshots;
                                        return entries;
                                    },
                                    [this](std::vector<AppIconFreshnessChecker::Entry> checked) {
                                        results.push_back(std::move(checked));
                                    }};
};

TEST_F(CheckerFixture, RequestsDuringACheckCollapseIntoOneMoreCheck) {
    checker.check();
    EXPECT_EQ(snapshots, 1);
    EXPECT_FALSE(checker.isChecking()); // nothing to check: nothing runs

    icons.addBundle(kMail, "com.example.mail");
    entries = {{"com.example.mail", kMail, std::nullopt}};
    checker.check();
    EXPECT_TRUE(checker.isChecking());
    ASSERT_TRUE(platform.queues.queue("com.ostrel.wrenfold.v2.app-icon-freshness"));
    checker.check();
    checker.check();
    checker.check();
    platform.settle();
    EXPECT_EQ(snapshots, 3);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0][0].stamp, AppIconStamp::read(icons, kMail));
    EXPECT_TRUE(results[0][0].stamp->infoPlistExists);
    EXPECT_FALSE(checker.isChecking());
}

// Icons that count how their statuses are asked for.
class CountingIcons final : public platform::AppIcons {
public:
    explicit CountingIcons(const platform::AppIcons& icons) : icons_(icons) {}
    mutable int singles = 0;
    mutable int batches = 0;

    std::optional<QImage> iconForFile(const std::filesystem::path& path) const override {
        return icons_.iconForFile(path);
    }
    std::optional<platform::FileStatus> status(const std::filesystem::path& path) const override {
        ++singles;
        return icons_.status(path);
    }
    std::vector<std::optional<platform::FileStatus>>
    statuses(const std::vector<std::filesystem::path>& paths) const override {
        ++batches;
        return icons_.statuses(paths);
    }

private:
    const platform::AppIcons& icons_;
};

// What the entries share (the icon theme's folders, say) is looked at once a check, not once an entry.
TEST(AppIconFreshnessCheckerReads, AChecksEntriesInOneBatch) {
    testing::TestPlatform platform;
    platform::SimAppIcons sim;
    sim.addBundle(kMail, "com.example.mail");
    sim.addBundle(kNotes, "com.example.notes");
    const CountingIcons icons(sim);
    std::vector<AppIconFreshnessChecker::Entry> checked;
    AppIconFreshnessChecker checker(
        icons, platform.scheduler, platform.queues,
        [] {
            return std::vector<AppIconFreshnessChecker::Entry>{
                {"com.example.mail", kMail, std::nullopt},
                {"com.example.notes", kNotes, std::nullopt},
                {"com.example.gone", "/Gone.app", std::nullopt}};
        },
        [&checked](std::vector<AppIconFreshnessChecker::Entry> entries) { checked = std::move(entries); });
    checker.check();
    platform.settle();
    EXPECT_EQ(icons.batches, 1);
    EXPECT_EQ(icons.singles, 0);
    ASSERT_EQ(checked.size(), 3u);
    EXPECT_EQ(checked[0].stamp, AppIconStamp::read(sim, kMail));
    EXPECT_EQ(checked[1].stamp, AppIconStamp::read(sim, kNotes));
    EXPECT_NE(checked[0].stamp, checked[1].stamp);
    EXPECT_EQ(checked[2].stamp, std::nullopt);
}

TEST(AppIconFreshnessCheckerChangedKeys, CountsOnlyEntriesWithAPreviousRecordThatDiffers) {
    const AppIconStamp a{1, 2, 3, true, 4, 5, 6};
    AppIconStamp b = a;
    b.infoPlistModificationNanoseconds = 7;
    const std::map<std::string, AppIconFreshnessChecker::StampsByPath> old{
        {"/Folder", {{"/Folder/A.app", a}, {"/Folder/B.app", std::nullopt}, {"/Folder/C.app", a}}},
        {"/Other", {{"/Other/D.app", std::nullopt}}},
    };
    const std::vector<AppIconFreshnessChecker::Entry> unchanged{{"/Folder", "/Folder/A.app", a},
                                                                {"/Other", "/Other/D.app", std::nullopt},
                                                                {"/New", "/New/E.app", a},
                                                                {"/Folder", "/Folder/Z.app", b}};
    EXPECT_TRUE(AppIconFreshnessChecker::changedKeys(old, unchanged).empty());
    EXPECT_EQ(AppIconFreshnessChecker::changedKeys(old, {{"/Folder", "/Folder/A.app", b}}),
              std::set<std::string>{"/Folder"});
    EXPECT_EQ(AppIconFreshnessChecker::changedKeys(old, {{"/Folder", "/Folder/B.app", a}}),
              std::set<std::string>{"/Folder"});
    EXPECT_EQ(AppIconFreshnessChecker::changedKeys(old, {{"/Folder", "/Folder/C.app", std::nullopt}}),
              std::set<std::string>{"/Folder"});
}

} // namespace
} // namespace wrenfold
