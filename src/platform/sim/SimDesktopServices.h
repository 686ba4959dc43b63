#pragma once

// The service faces of the simulated desktop: thin adapters from each platform interface to the world.
// Private to the SimDesktop*.cpp files.

#include "platform/sim/SimDesktopWorld.h"

namespace wrenfold::platform {

class SimDesktop::AccessibilityService final : public Accessibility {
public:
    explicit AccessibilityService(World& world) : world_(world) {}

    bool isProcessTrusted() const override;
    bool isProcessTrustedWithOptions(bool prompt) override;
    // The trust is the world's flag.
    bool answersTrustWithoutWaiting() const override { return true; }
    AXElement createApplication(Pid pid) const override;
    std::expected<AXValue, AXError> copyAttributeValue(const AXElement& element,
                                                       std::string_view attribute) override;
    std::vector<std::expected<AXValue, AXError>>
    copyMultipleAttributeValues(const AXElement& element,
                                std::span<const std::string_view> attributes) override;
    AXError setAttributeValue(const AXElement& element, std::string_view attribute,
                              const AXValue& value) override;
    std::expected<bool, AXError> isAttributeSettable(const AXElement& element,
                                                     std::string_view attribute) override;
    AXError performAction(const AXElement& element, std::string_view action) override;
    bool hasWindowNumberFunction() const override;
    std::expected<WindowNumber, AXError> windowNumber(const AXElement& element) override;
    std::expected<std::unique_ptr<AXObserver>, AXError> createObserver(Pid pid,
                                                                       AXObserverCallback callback) override;
    bool answersWithoutWaiting(Pid pid) const override;
    // The simulated desktop tells no generation of its own; this answers in the window list's generations.
    std::optional<std::vector<AXElement>> windowsChangedSince(Pid pid, std::uint64_t since) const override;

private:
    World& world_;
};

// Holds the world weakly, so an observer that outlives the desktop is merely inert.
class SimDesktop::Observer final : public AXObserver {
public:
    Observer(std::weak_ptr<World> world, std::uint64_t id, Pid pid);
    ~Observer() override;

    Pid pid() const override { return pid_; }
    AXError addNotification(const AXElement& element, std::string_view notification) override;
    AXError removeNotification(const AXElement& element, std::string_view notification) override;

private:
    std::weak_ptr<World> world_;
    std::uint64_t id_;
    Pid pid_;
};

class SimDesktop::WindowServerService final : public WindowServer {
public:
    explicit WindowServerService(World& world) : world_(world) {}

    std::optional<std::vector<WindowListEntry>> copyWindowList(std::uint32_t options,
                                                               WindowNumber relativeToWindow) override;
    std::optional<std::vector<WindowListEntry>> copyWindowListOfProcess(Pid owner) override;
    std::optional<std::vector<WindowListNumber>> copyWindowNumbers(std::uint32_t options,
                                                                   WindowNumber relativeToWindow) override;
    std::optional<KeyboardEvent> createKeyboardEvent(std::uint16_t virtualKey, bool keyDown) override;
    void postKeyboardEvent(Pid pid, const KeyboardEvent& event) override;
    bool hasFocusFunction(FocusFunction function) const override;
    std::expected<ProcessSerialNumber, std::int32_t> processForPID(Pid pid) override;
    void setFrontProcessWithOptions(const ProcessSerialNumber& process, WindowNumber window,
                                    std::uint32_t mode) override;
    void postEventRecordTo(const ProcessSerialNumber& process, const EventRecord& record) override;
    // The world answers every list at once: nothing here is scripted to wait.
    bool answersWithoutWaiting() const override { return true; }
    std::optional<std::uint64_t> windowListGeneration() const override {
        return world_.windowListGeneration.load(std::memory_order_acquire);
    }
    std::optional<ProcessWindowListChanges> windowListOfProcessChangedSince(Pid owner,
                                                                            std::uint64_t since) override;

private:
    World& world_;
};

class SimDesktop::WorkspaceService final : public Workspace {
public:
    explicit WorkspaceService(World& world) : world_(world) {}

    std::vector<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> runningApplication(Pid pid) const override;
    std::vector<RunningApplication> runningApplications(std::string_view bundleIdentifier) const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    bool hide(const RunningApplication& application) override;
    bool unhide(const RunningApplication& application) override;
    bool terminate(const RunningApplication& application) override;
    bool forceTerminate(const RunningApplication& application) override;
    bool activate(const RunningApplication& application, unsigned options) override;
    void setOwnActivationPolicy(ActivationPolicy policy) override;
    std::vector<std::string> launchCommand(const RunningApplication& application) const override;
    void openApplication(
        const std::filesystem::path& bundleURL, const OpenConfiguration& configuration,
        std::function<void(std::expected<RunningApplication, WorkspaceError>)> completion) override;
    std::optional<std::filesystem::path> urlForApplication(std::string_view bundleIdentifier) const override;
    std::vector<std::filesystem::path> urlsForApplications(std::string_view bundleIdentifier) const override;
    std::optional<PropertyDictionary> infoDictionary(const std::filesystem::path& bundleURL) const override;
    std::optional<PropertyDictionary>
    localizedInfoDictionary(const std::filesystem::path& bundleURL) const override;
    WorkspaceObservation observe(WorkspaceEvent event,
                                 std::function<void(const WorkspaceNotification&)> handler) override;

private:
    // The running application of that launch, or nothing once it has gone.
    World::ApplicationRecord* live(const RunningApplication& application) const;
    const InstalledApplication* installed(const std::filesystem::path& bundleURL) const;

    World& world_;
};

class SimDesktop::DisplaysService final : public Displays {
public:
    explicit DisplaysService(World& world) : world_(world) {}

    std::vector<Display> displays() const override;
    bool hasSpaceFunction(SpaceFunction function) const override;
    std::optional<std::uint32_t> mainConnectionID() override;
    std::optional<PropertyArray> copySpacesForWindows(int mask,
                                                      const std::vector<WindowNumber>& windows) override;
    std::optional<PropertyArray> copyManagedDisplaySpaces() override;
    SpaceID spaceCreate(int type, int options) override;
    void spaceDestroy(SpaceID space) override;
    void spaceSetAbsoluteLevel(SpaceID space, int level) override;
    void showSpaces(const std::vector<SpaceID>& spaces) override;
    void hideSpaces(const std::vector<SpaceID>& spaces) override;
    void spaceAddWindowsAndRemoveFromSpaces(SpaceID space, const std::vector<WindowNumber>& windows,
                                            int mask) override;
    void setOwnWindowCollectionBehavior(WindowNumber window, int behavior) override;

private:
    bool has(SpaceFunction function) const { return !world_.missingSpaceFunctions.contains(function); }
    void setShown(const std::vector<SpaceID>& spaces, bool shown);

    World& world_;
};

class SimDesktop::ProcessesService final : public Processes {
public:
    explicit ProcessesService(World& world) : world_(world) {}

    std::optional<ProcessStartTime> startTime(Pid pid) const override;
    bool isAlive(Pid pid) const override;
    Pid currentPid() const override { return world_.currentPid; }
    std::optional<std::int64_t> bootTime() const override;

private:
    World& world_;
};

} // namespace wrenfold::platform
