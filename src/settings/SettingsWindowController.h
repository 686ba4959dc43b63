#pragma once

#include "platform/Geometry.h"
#include "settings/SettingsTab.h"
#include "settings/SettingsWindowServices.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace wrenfold {

class AppSettingsStore;
class DiagnosticsSession;
class FeedbackDraftState;
class SettingsContentView;
class SettingsCoordinator;
class SettingsWindow;
class SettingsWindowContent;

// Owns the one settings window of the application. The window is made at the first show() and kept for the
// life of the process; its content exists only while it is open, so a closed window holds no view tree, no
// subscriptions and no diagnostics report. The selected tab and the feedback draft survive closing. The
// window keeps its height fitted to the selected tab, sits on the screen under the pointer (centred the first
// time) and comes back where it was closed. Main thread.
class SettingsWindowController final : public QObject {
    Q_OBJECT

public:
    SettingsWindowController(SettingsWindowServices services, AppSettingsStore& store,
                             SettingsCoordinator& coordinator, std::function<void()> onShowWelcomeGuide,
                             CollectDiagnosticsHandler collectDiagnostics);
    ~SettingsWindowController() override;

    // Makes the window if needed, fills it and brings it to the front on the screen under the pointer.
    void show();
    // From the toolbar or the program; the tab already selected changes nothing.
    void selectTab(SettingsTab tab);

    SettingsTabState& tabState() { return *tabState_; }
    FeedbackDraftState& feedbackDraft() { return *feedbackDraft_; }
    // While the window is open.
    DiagnosticsSession* diagnosticsSession() const { return diagnosticsSession_.get(); }
    SettingsWindowContent* content() const { return content_.get(); }
    SettingsContentView* contentView() const { return contentView_; }
    // After the first show.
    SettingsWindow* window() const { return window_.get(); }
    bool isOpen() const;
    // The window's frame in screen coordinates (origin bottom left), title bar included.
    std::optional<platform::Rect> windowFrame() const;

private:
    void makeWindow();
    void windowWillClose();
    void windowDidResignKey();
    void fitWindowHeight();
    void placeWindow(bool centered);
    void setWindowFrame(const platform::Rect& frame);
    std::optional<platform::Rect> screenUnderMouse() const;
    std::vector<platform::Rect> visibleFrames() const;
    double titlebarHeight() const;
    std::optional<double> primaryScreenMaxY() const;

    SettingsWindowServices services_;
    AppSettingsStore& store_;
    SettingsCoordinator& coordinator_;
    std::function<void()> onShowWelcomeGuide_;
    CollectDiagnosticsHandler collectDiagnostics_;
    std::unique_ptr<SettingsWindow> window_;
    std::unique_ptr<SettingsWindowContent> content_;
    SettingsContentView* contentView_ = nullptr;
    std::optional<platform::Rect> closedFrame_;
    bool hasPresented_ = false;
    std::unique_ptr<SettingsTabState> tabState_;
    std::unique_ptr<FeedbackDraftState> feedbackDraft_;
    std::unique_ptr<DiagnosticsSession> diagnosticsSession_;
    std::vector<QMetaObject::Connection> sessionSubscriptions_;
};

} // namespace wrenfold
