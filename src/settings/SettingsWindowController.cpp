#include "settings/SettingsWindowController.h"

#include "platform/Pointer.h"
#include "platform/Scheduler.h"
#include "platform/Screens.h"
#include "platform/ui/ScreenCoordinates.h"
#include "settings/DiagnosticsSession.h"
#include "settings/FeedbackDraftState.h"
#include "settings/HotKeyRecorderView.h"
#include "settings/SettingsContentView.h"
#include "settings/SettingsWindow.h"
#include "settings/SettingsWindowContent.h"
#include "settings/SettingsWindowFrame.h"

#include <QApplication>
#include <QPointer>

namespace wrenfold {

using platform::Rect;

SettingsWindowController::SettingsWindowController(SettingsWindowServices services, AppSettingsStore& store,
                                                   SettingsCoordinator& coordinator,
                                                   std::function<void()> onShowWelcomeGuide,
                                                   CollectDiagnosticsHandler collectDiagnostics)
    : services_(std::move(services)), store_(store), coordinator_(coordinator),
      onShowWelcomeGuide_(std::move(onShowWelcomeGuide)), collectDiagnostics_(std::move(collectDiagnostics)),
      tabState_(std::make_unique<SettingsTabState>()),
      feedbackDraft_(std::make_unique<FeedbackDraftState>()) {}

SettingsWindowController::~SettingsWindowController() {
    // The views go before the content they read.
    if (window_)
        window_->setContent(nullptr);
}

bool SettingsWindowController::isOpen() const {
    return window_ && window_->isVisible();
}

void SettingsWindowController::makeWindow() {
    window_ = std::make_unique<SettingsWindow>(SettingsWindow::Callbacks{
        .selectTab = [this](SettingsTab tab) { selectTab(tab); },
        .willClose = [this] { windowWillClose(); },
        .didResignKey = [this] { windowDidResignKey(); },
    });
    window_->setSelectedTab(tabState_->selected());
}

void SettingsWindowController::show() {
    if (!window_)
        makeWindow();
    // The native window exists from now on, so its frame (title bar included) is known before placement.
    window_->ensureNativeWindow();
    if (!diagnosticsSession_)
        diagnosticsSession_ = std::make_unique<DiagnosticsSession>(services_.clock, services_.scheduler);
    auto& session = *diagnosticsSession_;
    if (feedbackDraft_->includesDiagnostics() && !session.report() && !session.collectionFailed()) {
        if (const auto begun = session.beginCollection(); begun && collectDiagnostics_) {
            const auto [generation, includesTitles] = *begun;
            collectDiagnostics_(includesTitles,
                                [weak = QPointer(&session), generation, includesTitles](std::string report) {
                                    if (weak)
                                        weak->complete(generation, includesTitles, report);
                                });
        }
    }
    if (tabState_->selected() == SettingsTab::diagnostics)
        session.refreshIssueRows(services_.issueLog, services_.zone);
    if (closedFrame_) {
        setWindowFrame(*closedFrame_);
        closedFrame_.reset();
    }

    // A fresh content and view tree; the old ones go first.
    window_->setContent(nullptr);
    content_ = std::make_unique<SettingsWindowContent>(
        services_, SettingsWindowContent::Objects{store_, coordinator_, *tabState_, *feedbackDraft_, session,
                                                  collectDiagnostics_, onShowWelcomeGuide_});
    contentView_ = new SettingsContentView(*content_);
    window_->setContent(contentView_);
    window_->setSelectedTab(tabState_->selected());

    for (const auto& connection : sessionSubscriptions_)
        disconnect(connection);
    sessionSubscriptions_.clear();
    // Refits hop to the next turn of the main loop, never inside the change itself.
    const auto refitLater = [this](bool onlyOnFeedback) {
        return [this, onlyOnFeedback] {
            services_.scheduler.post([weak = QPointer(this), onlyOnFeedback] {
                if (weak && (!onlyOnFeedback || weak->tabState_->selected() == SettingsTab::feedback))
                    weak->fitWindowHeight();
            });
        };
    };
    sessionSubscriptions_.push_back(
        connect(&session, &DiagnosticsSession::issuesExpandedChanged, this, refitLater(false)));
    sessionSubscriptions_.push_back(connect(
        feedbackDraft_.get(), &FeedbackDraftState::includesDiagnosticsChanged, this, refitLater(true)));

    fitWindowHeight();
    placeWindow(!hasPresented_);
    hasPresented_ = true;
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SettingsWindowController::selectTab(SettingsTab tab) {
    if (tab == tabState_->selected()) {
        if (window_)
            window_->setSelectedTab(tab);
        return;
    }
    if (tab == SettingsTab::diagnostics && diagnosticsSession_)
        diagnosticsSession_->refreshIssueRows(services_.issueLog, services_.zone);
    tabState_->setSelected(tab);
    if (window_)
        window_->setSelectedTab(tab);
    fitWindowHeight();
}

void SettingsWindowController::windowWillClose() {
    closedFrame_ = windowFrame();
    if (diagnosticsSession_) {
        diagnosticsSession_->close();
        diagnosticsSession_.reset();
    }
    for (const auto& connection : sessionSubscriptions_)
        disconnect(connection);
    sessionSubscriptions_.clear();
    window_->setContent(nullptr);
    contentView_ = nullptr;
    content_.reset();
}

void SettingsWindowController::windowDidResignKey() {
    // Losing the focus ends a recording without recording anything.
    if (auto* recorder = dynamic_cast<HotKeyRecorderView*>(window_->focusWidget());
        recorder && recorder->isRecording())
        recorder->clearFocus();
}

std::optional<double> SettingsWindowController::primaryScreenMaxY() const {
    if (!services_.screens)
        return std::nullopt;
    const auto screens = services_.screens->screens();
    if (screens.empty())
        return std::nullopt;
    return screens.front().frame.maxY();
}

std::vector<Rect> SettingsWindowController::visibleFrames() const {
    std::vector<Rect> frames;
    if (services_.screens) {
        for (const auto& screen : services_.screens->screens())
            frames.push_back(screen.visibleFrame);
    }
    return frames;
}

std::optional<Rect> SettingsWindowController::screenUnderMouse() const {
    if (!services_.screens)
        return std::nullopt;
    const auto screens = services_.screens->screens();
    if (services_.pointer) {
        const auto location = services_.pointer->location();
        for (const auto& screen : screens) {
            if (screen.frame.contains(location))
                return screen.visibleFrame;
        }
    }
    // Else the window's own screen, else the main one.
    if (const auto frame = windowFrame()) {
        for (const auto& screen : screens) {
            if (screen.frame.intersects(*frame))
                return screen.visibleFrame;
        }
    }
    if (const auto main = services_.screens->mainScreenIndex(); main && *main < screens.size())
        return screens[*main].visibleFrame;
    return std::nullopt;
}

double SettingsWindowController::titlebarHeight() const {
    return std::max(1, window_->frameGeometry().height() - window_->geometry().height());
}

std::optional<Rect> SettingsWindowController::windowFrame() const {
    const auto maxY = primaryScreenMaxY();
    if (!window_ || !maxY)
        return std::nullopt;
    return platform::ui::ScreenCoordinates(*maxY).fromQt(QRectF(window_->frameGeometry()));
}

void SettingsWindowController::setWindowFrame(const Rect& frame) {
    const auto maxY = primaryScreenMaxY();
    if (!maxY)
        return;
    const QRect outer = platform::ui::ScreenCoordinates(*maxY).toQtAligned(frame);
    const QRect client = window_->geometry();
    const QRect decorated = window_->frameGeometry();
    // The client area, inside the frame's margins as the window system draws them.
    const QMargins margins(client.left() - decorated.left(), client.top() - decorated.top(),
                           decorated.right() - client.right(), decorated.bottom() - client.bottom());
    const QRect inner = outer.marginsRemoved(margins);
    window_->setFixedHeight(std::max(1, inner.height()));
    window_->setGeometry(inner.x(), inner.y(), window_->width(), window_->height());
}

void SettingsWindowController::fitWindowHeight() {
    if (!window_ || !diagnosticsSession_ || !contentView_)
        return;
    auto* content = contentView_;
    const int width = static_cast<int>(SettingsWindowFrame::kContentWidth);
    content->adjustSize();
    const double fitting =
        content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    const auto screen = screenUnderMouse();
    const double target = SettingsWindowFrame::contentHeight(
        fitting, screen ? std::optional(screen->height() - window_->toolbarHeight() - titlebarHeight())
                        : std::nullopt);
    const auto top = windowFrame();
    window_->setFixedSize(width, static_cast<int>(target) + window_->toolbarHeight());
    if (hasPresented_ && top) {
        // The top edge stays where it was.
        auto frame = *windowFrame();
        frame.origin.y = top->maxY() - frame.height();
        setWindowFrame(SettingsWindowFrame::raisedIntoVisibleFrame(frame, visibleFrames()));
        placeWindow(false);
    }
}

void SettingsWindowController::placeWindow(bool centered) {
    const auto frame = windowFrame();
    if (!window_ || !frame)
        return;
    // The width is fixed; the content never gets shorter than its minimum.
    const platform::Size minimum{frame->width(), SettingsWindowFrame::kMinimumContentHeight +
                                                     window_->toolbarHeight() + titlebarHeight()};
    if (const auto fitted = SettingsWindowFrame::fit(*frame, visibleFrames(), screenUnderMouse(), centered,
                                                     titlebarHeight(), minimum))
        setWindowFrame(*fitted);
}

} // namespace wrenfold
