#pragma once

#include <QObject>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace wrenfold {

namespace platform {
class UserDefaults;
class Workspace;
} // namespace platform

// The messaging zone's applications in zone order ("messagingBundleIDsV2") and the applications the user
// took out of it ("messagingOptOutBundleIDsV2"), which are never registered automatically again. Entries
// are kept as given. Build it before the kept-app store, whose migration reads the V2 list.
class MessagingAppStore final : public QObject {
    Q_OBJECT

public:
    static constexpr std::string_view kKey = "messagingBundleIDsV2";
    static constexpr std::string_view kOptOutKey = "messagingOptOutBundleIDsV2";
    static constexpr std::string_view kLegacyKey = "messagingBundleIDs";
    static constexpr std::string_view kLegacyOptOutKey = "messagingOptOutBundleIDs";

    // Loads both lists, writing the V2 keys from the older ones when they are absent.
    MessagingAppStore(platform::UserDefaults& defaults, const platform::Workspace& workspace,
                      QObject* parent = nullptr);

    const std::vector<std::string>& bundleIDs() const { return bundleIDs_; }

    // Clears an opt-out of the identifier; true when it was appended.
    bool add(const std::string& bundleID);
    // Removes every occurrence and records the opt-out.
    void remove(const std::string& bundleID);
    void move(const std::string& bundleID, const std::string& target, bool after);
    // The running candidates (built-in or of the social-networking category) that are neither listed nor
    // opted out, in registration order: the only applications a window could register.
    std::vector<std::string> registrable(const std::set<std::string>& running);
    // Registers the registrable applications that were admitted; returns them in registration order.
    std::vector<std::string> autoRegister(const std::set<std::string>& running,
                                          const std::set<std::string>& admitted);

    // Whether the installed application declares the social-networking category. Remembered per
    // identifier for the life of the store, negative answers included, because registration asks on every
    // inventory change.
    bool isMessagingCandidate(const std::string& bundleID);
    // Whether a running application's badge is worth reading: listed, built in, or of the category.
    bool isMessagingApp(const std::string& bundleID);

    // The built-in messaging applications.
    static const std::set<std::string, std::less<>>& knownMessagingBundleIDs();

Q_SIGNALS:
    void bundleIDsChanged();

private:
    void save();
    void saveOptOuts();

    std::vector<std::string> bundleIDs_;
    std::set<std::string> optOutIDs_;
    platform::UserDefaults& defaults_;
    const platform::Workspace& workspace_;
    std::map<std::string, bool> categoryCache_;
};

} // namespace wrenfold
