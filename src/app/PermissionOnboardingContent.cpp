#include "app/PermissionOnboardingContent.h"

#include <QCoreApplication>

namespace wrenfold {

namespace {

// Each English text is its own key in the string table.
QString localized(const char* key) {
    return QCoreApplication::translate("PermissionOnboarding", key);
}

QString localized(const char* key, const QString& argument) {
    return localized(key).replace(QStringLiteral("%@"), argument);
}

QString resetText(int systemMajorVersion) {
    if (systemMajorVersion >= 27)
        return localized(
            "If the switch is already on and nothing happens, a permission record left by an older version "
            "may no "
            "longer match this copy of Corvelle. You can reset it:\n\n1. Quit Corvelle first — while it is "
            "running, the minus button in the list is greyed out and the entry cannot be removed.\n2. In "
            "Privacy "
            "& Security > Device Control and Data Access, select Corvelle in the list and remove it with the "
            "minus "
            "button. There may be more than one entry; remove them all.\n3. Open Corvelle again from your "
            "Applications folder, then add it and turn the switch on when prompted.");
    return localized("If the switch is already on and nothing happens, a permission record left by an older "
                     "version may no "
                     "longer match this copy of Corvelle. You can reset it:\n\n1. Quit Corvelle first — "
                     "while it is running, "
                     "the minus button in the list is greyed out and the entry cannot be removed.\n2. In "
                     "Privacy & Security > "
                     "Accessibility, select Corvelle in the list and remove it with the minus button. There "
                     "may be more than "
                     "one entry; remove them all.\n3. Open Corvelle again from your Applications folder, "
                     "then add it and turn "
                     "the switch on when prompted.");
}

using Button = PermissionOnboardingContent::Button;

PermissionOnboardingContent firstTime(int systemMajorVersion, bool stalled) {
    PermissionOnboardingContent content{
        QStringLiteral("lock.shield"),
        localized("Turn On Accessibility Permission"),
        localized("Corvelle needs this permission to read and manage your windows."),
        localized(
            "Turn on Corvelle in %@. This window closes by itself once you do, and the taskbar finishes "
            "starting.",
            PermissionOnboardingContent::settingsPath(systemMajorVersion)),
        std::nullopt,
        {Button::quit, Button::openSystemSettings}};
    if (stalled) {
        content.resetText = resetText(systemMajorVersion);
        content.buttons = {Button::quit, Button::checkAgain, Button::openSystemSettings};
    }
    return content;
}

PermissionOnboardingContent recovery(int systemMajorVersion, bool stalled) {
    PermissionOnboardingContent content{
        QStringLiteral("exclamationmark.shield"),
        localized("Accessibility Permission Was Revoked"),
        localized("Corvelle will restart itself once you grant it again."),
        localized("Corvelle just lost its Accessibility permission, so the taskbar has been put away. Turn "
                  "Corvelle back on in %@.",
                  PermissionOnboardingContent::settingsPath(systemMajorVersion)),
        std::nullopt,
        {Button::quit, Button::openSystemSettings}};
    if (stalled) {
        content.resetText =
            resetText(systemMajorVersion) +
            localized(
                "\n\nIf simply turning the switch back on works, Corvelle restarts itself and there is "
                "nothing else to do; going through the cleanup above means reopening it manually "
                "afterwards.\nAlso, windows the taskbar had moved out of its way may sit one taskbar height "
                "short — maximizing them once puts them back.");
        content.buttons = {Button::quit, Button::checkAgain, Button::openSystemSettings};
    }
    return content;
}

PermissionOnboardingContent progress(const char* title, const char* subtitle) {
    return {QStringLiteral("arrow.clockwise"),
            localized(title),
            localized(subtitle),
            localized("Nothing to do here — just a moment."),
            std::nullopt,
            {}};
}

} // namespace

PermissionOnboardingContent
PermissionOnboardingContent::of(const std::optional<PermissionPresentation>& presentation,
                                int systemMajorVersion) {
    using Kind = PermissionPresentation::Kind;
    switch (presentation ? presentation->kind : Kind::waiting) {
    case Kind::waiting:
        return firstTime(systemMajorVersion, false);
    case Kind::stalled:
        return firstTime(systemMajorVersion, true);
    case Kind::recoveryWaiting:
        return recovery(systemMajorVersion, false);
    case Kind::recoveryStalled:
        return recovery(systemMajorVersion, true);
    case Kind::restoringWindows:
        return progress("Restoring Windows…", "Putting the windows it moved back where they were.");
    case Kind::relaunching:
        return progress("Restarting Corvelle…", "This will only take a moment.");
    case Kind::relaunchFailed:
        return {
            QStringLiteral("xmark.octagon"),
            localized("Restart Failed"),
            localized("Corvelle is still running. You can try again."),
            localized(
                "Couldn’t start a new instance of Corvelle: %@\n\nYou can click Retry, or quit and open it "
                "manually from your Applications folder.",
                QString::fromStdString(presentation->message)),
            std::nullopt,
            {Button::quit, Button::retry}};
    case Kind::moveToApplications:
        break;
    }
    return {
        QStringLiteral("folder.badge.plus"),
        localized("Copy Corvelle to Your Home Folder"),
        localized("This copy is running from a temporary or read-only location."),
        localized(
            "Corvelle keeps running only from a place it was installed to stay: this copy runs from a "
            "temporary or read-only location, such as a mounted image or a disc, which can go away while it "
            "runs. Copy Corvelle into a folder of your own, such as ~/.local/bin or ~/Applications in your "
            "home folder, and start it from there."),
        std::nullopt,
        {Button::quit, Button::openApplicationsFolder}};
}

QString PermissionOnboardingContent::settingsPath(int systemMajorVersion) {
    if (systemMajorVersion >= 27)
        return localized("System Settings > Privacy & Security > Device Control and Data Access");
    if (systemMajorVersion >= 13)
        return localized("System Settings > Privacy & Security > Accessibility");
    return localized("System Preferences > Security & Privacy > Privacy > Accessibility");
}

QString PermissionOnboardingContent::buttonTitle(Button button) {
    switch (button) {
    case Button::quit:
        return localized("Quit");
    case Button::checkAgain:
        return localized("Check Again");
    case Button::openSystemSettings:
        return localized("Open System Settings");
    case Button::retry:
        return localized("Retry");
    case Button::openApplicationsFolder:
        break;
    }
    return localized("Open Home Folder");
}

} // namespace wrenfold
