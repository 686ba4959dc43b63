#include "platform/host/QtScheduler.h"
#include "platform/sim/CapturingSystemLog.h"
#include "platform/sim/SimDesktopSettings.h"
#include "platform/sim/SimPointer.h"
#include "platform/x11/X11DesktopSettings.h"
#include "platform/x11/X11EventTaps.h"
#include "platform/x11/X11PointerState.h"
#include "platform/x11/X11SessionEvents.h"
#include "platform/x11/XSettingsData.h"
#include "support/X11PropertyWriter.h"
#include "support/XServerTest.h"

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace wrenfold::platform {
namespace {

using x11::parseXSettings;
using x11::XSettingsError;

// Writes settings as a settings manager does, in either byte order.
class Blob {
public:
    explicit Blob(bool bigEndian = false, std::uint32_t serial = 7, std::uint32_t count = 0)
        : bigEndian_(bigEndian), countAt_(8) {
        bytes_ = {static_cast<std::uint8_t>(bigEndian ? 1 : 0), 0, 0, 0};
        u32(serial);
        u32(count);
    }
    Blob& integer(const std::string& name, std::int32_t value) {
        header(0, name);
        u32(static_cast<std::uint32_t>(value));
        return counted();
    }
    Blob& text(const std::string& name, const std::string& value) {
        header(1, name);
        u32(static_cast<std::uint32_t>(value.size()));
        padded(value);
        return counted();
    }
    Blob& color(const std::string& name, DesktopColor value) {
        header(2, name);
        for (auto channel : {value.red, value.blue, value.green, value.alpha})
            u16(channel);
        return counted();
    }
    Blob& setCount(std::uint32_t count) {
        count_ = count;
        fixed_ = true;
        writeCount();
        return *this;
    }
    std::vector<std::uint8_t> bytes() const { return bytes_; }
    std::vector<std::uint8_t> cut(std::size_t size) const {
        return {bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(size)};
    }

private:
    void header(std::uint8_t type, const std::string& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        u16(static_cast<std::uint16_t>(name.size()));
        padded(name);
        u32(1);
    }
    Blob& counted() {
        if (!fixed_) {
            ++count_;
            writeCount();
        }
        return *this;
    }
    void writeCount() {
        for (std::size_t i = 0; i < 4; ++i)
            bytes_[countAt_ + i] = byteOf(count_, i, 4);
    }
    std::uint8_t byteOf(std::uint32_t value, std::size_t i, std::size_t size) const {
        const std::size_t shift = 8 * (bigEndian_ ? size - 1 - i : i);
        return static_cast<std::uint8_t>((value >> shift) & 0xff);
    }
    void u16(std::uint16_t value) {
        for (std::size_t i = 0; i < 2; ++i)
            bytes_.push_back(byteOf(value, i, 2));
    }
    void u32(std::uint32_t value) {
        for (std::size_t i = 0; i < 4; ++i)
            bytes_.push_back(byteOf(value, i, 4));
    }
    void padded(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        while (bytes_.size() % 4)
            bytes_.push_back(0);
    }

    bool bigEndian_;
    std::size_t countAt_;
    std::uint32_t count_ = 0;
    bool fixed_ = false;
    std::vector<std::uint8_t> bytes_;
};

TEST(XSettingsParsing, ReadsEachTypeInEitherByteOrder) {
    for (const bool bigEndian : {false, true}) {
        const auto blob = Blob(bigEndian, 42)
                              .text("Net/IconThemeName", "Adwaita")
                              .integer("Gtk/CursorThemeSize", -24)
                              .color("Gtk/Accent", {1, 2, 3, 4})
                              .text("Net/ThemeName", "");
        const auto parsed = parseXSettings(blob.bytes());
        ASSERT_TRUE(parsed) << "big endian " << bigEndian;
        EXPECT_EQ(parsed->serial, 42u);
        const DesktopSettingValues expected{{"Net/IconThemeName", std::string("Adwaita")},
                                            {"Gtk/CursorThemeSize", -24},
                                            {"Gtk/Accent", DesktopColor{1, 2, 3, 4}},
                                            {"Net/ThemeName", std::string()}};
        EXPECT_EQ(parsed->values, expected);
    }
}

TEST(XSettingsParsing, RefusesWhatAHostileOwnerWritesWithoutReadingPastIt) {
    const auto whole = Blob().text("Net/IconThemeName", "Adwaita").integer("Xft/DPI", 98304);
    auto unknownType = Blob().text("Net/ThemeName", "Clearlooks").bytes();
    unknownType.insert(unknownType.end(), {9, 0, 1, 0, 'x', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    unknownType[8] = 2;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        XSettingsError error;
    };
    const std::vector<Case> cases{
        {"empty", {}, XSettingsError::truncated},
        {"the header cut", whole.cut(10), XSettingsError::truncated},
        {"a string cut inside", whole.cut(30), XSettingsError::truncated},
        {"the last value cut", whole.cut(whole.bytes().size() - 2), XSettingsError::truncated},
        {"more settings claimed than held", Blob().integer("A", 1).setCount(2).bytes(),
         XSettingsError::truncated},
        {"a count of four billion", Blob().setCount(0xffffffff).bytes(), XSettingsError::truncated},
        {"a string claiming 4 GiB",
         [] {
             auto bytes = Blob().text("Net/ThemeName", "x").bytes();
             for (std::size_t i = 36; i < 40; ++i)
                 bytes[i] = 0xff;
             return bytes;
         }(),
         XSettingsError::truncated},
        {"a name claiming 64 KiB",
         [] {
             auto bytes = Blob().integer("A", 1).bytes();
             bytes[14] = bytes[15] = 0xff;
             return bytes;
         }(),
         XSettingsError::truncated},
        {"no byte order",
         [] {
             auto bytes = Blob().integer("A", 1).bytes();
             bytes[0] = 7;
             return bytes;
         }(),
         XSettingsError::byteOrder},
        {"an unknown type", unknownType, XSettingsError::settingType},
        {"larger than a megabyte", std::vector<std::uint8_t>(x11::kXSettingsMaxBytes + 1),
         XSettingsError::oversized},
    };
    for (const auto& each : cases) {
        const auto parsed = parseXSettings(each.bytes);
        ASSERT_FALSE(parsed) << each.what;
        EXPECT_EQ(parsed.error(), each.error) << each.what;
    }
}

TEST(XSettingsParsing, ASettingNamedTwiceKeepsItsLastValue) {
    const auto parsed = parseXSettings(Blob().text("Net/ThemeName", "A").text("Net/ThemeName", "B").bytes());
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->values.at("Net/ThemeName"), DesktopSettingValue(std::string("B")));
}

TEST(SimDesktopSettingsTest, AnnouncesOnlyTheNamesThatChanged) {
    SimDesktopSettings settings;
    std::vector<std::vector<std::string>> heard;
    auto observation = settings.observeChanges([&](const auto& names) { heard.push_back(names); });
    settings.set("Net/IconThemeName", std::string("Adwaita"));
    settings.set("Net/IconThemeName", std::string("Adwaita")); // the same value: nothing to say
    settings.replace({{"Net/ThemeName", std::string("Dark")}});
    EXPECT_EQ(heard, (std::vector<std::vector<std::string>>{{"Net/IconThemeName"},
                                                            {"Net/IconThemeName", "Net/ThemeName"}}));
    EXPECT_EQ(settings.text("Net/ThemeName"), "Dark");
    observation.reset();
    settings.remove("Net/ThemeName");
    EXPECT_EQ(heard.size(), 2u);
}

// A settings manager of our own on the test's server: it owns the screen's selection, publishes its
// property and announces itself on the root as a manager does.
class TestSettingsManager {
public:
    explicit TestSettingsManager(const std::string& display) : x_(display) {
        connection_ = x_.xcb();
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        selection_ = x_.atom("_XSETTINGS_S0");
        property_ = x_.atom("_XSETTINGS_SETTINGS");
        manager_ = x_.atom("MANAGER");
    }

    // Takes the selection with a new window that publishes `bytes`.
    void start(const std::vector<std::uint8_t>& bytes) {
        window_ = x_.createUnmappedWindow();
        publish(bytes);
        xcb_set_selection_owner(connection_, window_, selection_, XCB_CURRENT_TIME);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = root_;
        message.type = manager_;
        message.data.data32[0] = XCB_CURRENT_TIME;
        message.data.data32[1] = selection_;
        message.data.data32[2] = window_;
        xcb_send_event(connection_, 0, root_, XCB_EVENT_MASK_STRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        x_.sync();
    }
    void publish(const std::vector<std::uint8_t>& bytes) {
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, property_, property_, 8,
                            static_cast<std::uint32_t>(bytes.size()), bytes.data());
        x_.sync();
    }
    // The manager ends: its window goes, and the selection with it.
    void stop() {
        xcb_destroy_window(connection_, window_);
        x_.sync();
    }

private:
    testing::X11PropertyWriter x_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    xcb_window_t window_ = XCB_NONE;
    xcb_atom_t selection_ = XCB_NONE;
    xcb_atom_t property_ = XCB_NONE;
    xcb_atom_t manager_ = XCB_NONE;
};

class X11DesktopSettingsTest : public testing::XServerTest {
protected:
    std::unique_ptr<X11DesktopSettings> open() {
        auto opened = X11DesktopSettings::open(server->display().c_str(), scheduler, log);
        EXPECT_TRUE(opened) << opened.error();
        return opened ? std::move(*opened) : nullptr;
    }

    QtScheduler scheduler;
    CapturingSystemLog log;
};

TEST_F(X11DesktopSettingsTest, FollowsTheManagerItsChangesAndItsEnd) {
    TestSettingsManager manager(server->display());
    manager.start(Blob(false, 1).text("Net/IconThemeName", "Adwaita").bytes());
    const auto settings = open();
    ASSERT_TRUE(settings);
    // Read at the start.
    EXPECT_EQ(settings->text(kIconThemeNameSetting), "Adwaita");
    std::vector<std::vector<std::string>> heard;
    auto observation = settings->observeChanges([&](const auto& names) { heard.push_back(names); });

    // A change of the property is heard, with the names it changed.
    manager.publish(Blob(true, 2).text("Net/IconThemeName", "Adwaita").text("Net/ThemeName", "Dark").bytes());
    ASSERT_TRUE(waitUntil([&] { return settings->serial() == 2u; }));
    EXPECT_EQ(heard, (std::vector<std::vector<std::string>>{{"Net/ThemeName"}}));

    // A damaged property is refused and said in the log; what was read before stays.
    manager.publish(Blob(false, 3).text("Net/IconThemeName", "Hostile").setCount(1000).bytes());
    ASSERT_TRUE(waitUntil([&] { return log.count("the desktop's settings are refused") > 0; }));
    EXPECT_EQ(settings->text(kIconThemeNameSetting), "Adwaita");
    EXPECT_EQ(settings->serial(), 2u);

    // The manager goes: no settings.
    manager.stop();
    ASSERT_TRUE(waitUntil([&] { return settings->values().empty(); }));

    // Another comes: its settings.
    manager.start(Blob(false, 9).text("Net/IconThemeName", "HighContrast").bytes());
    ASSERT_TRUE(waitUntil([&] { return settings->text(kIconThemeNameSetting) == "HighContrast"; }));
}

// Heard through XFixes alone, where the server has it: the settings' connection selects none of the root's
// own events, each change of which has the server walk every window of the desktop.
TEST_F(X11DesktopSettingsTest, AManagerThatStartsLaterIsRead) {
    const auto settings = open();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->values().empty());
    const auto session = x11::X11SessionEvents::shared(server->display().c_str());
    ASSERT_TRUE(session) << session.error();
    auto* c = (*session)->xcb();
    const auto attributes = std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)>(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, (*session)->root()), nullptr),
        &std::free);
    ASSERT_TRUE(attributes);
    EXPECT_EQ(attributes->your_event_mask, 0U);
    TestSettingsManager manager(server->display());
    manager.start(Blob(false, 1).text("Net/ThemeName", "Light").bytes());
    ASSERT_TRUE(waitUntil([&] { return settings->text(kThemeNameSetting) == "Light"; }));
}

// The settings, the pointer's presses and the input tap watch the session through one connection: each still
// hears its own events there, one reader's going leaves the others theirs, and the connection's loss ends
// every reader without a hang, a reader opened afterwards reading on a new one.
TEST_F(X11DesktopSettingsTest, ShareOneConnectionWithTheRawInputAndEachHearsItsOwn) {
    testing::X11PropertyWriter x(server->display());
    const auto clients = [&] {
        const auto reply = std::unique_ptr<xcb_res_query_clients_reply_t, decltype(&std::free)>(
            xcb_res_query_clients_reply(x.xcb(), xcb_res_query_clients(x.xcb()), nullptr), &std::free);
        return reply ? reply->num_clients : 0u;
    };
    testing::X11TestClient client(server->display());
    TestSettingsManager manager(server->display());
    manager.start(Blob(false, 1).text("Net/ThemeName", "Light").bytes());
    const auto before = clients();

    auto settings = open();
    ASSERT_TRUE(settings);
    SimPointer pointer({320, 240});
    auto state = X11PointerState::open(server->display(), pointer);
    ASSERT_TRUE(state) << state.error();
    X11EventTaps taps(server->display(), scheduler, log);
    std::atomic<int> keys = 0;
    auto tap = taps.tapInput([&](const InputEvent&, TapHandOff&) { ++keys; }, {});
    ASSERT_NE(tap, nullptr);
    EXPECT_EQ(clients(), before + 1);

    manager.publish(Blob(false, 2).text("Net/ThemeName", "Dark").bytes());
    client.send("click 200 150 1");
    client.send("keys 61");
    EXPECT_TRUE(waitUntil([&] { return settings->text(kThemeNameSetting) == "Dark"; }));
    EXPECT_TRUE(waitUntil([&] { return (*state)->leftMouseDownCount() == 1 && keys == 1; }));

    // The tap, which alone read the swipes, goes: the presses and the settings stay.
    tap.reset();
    client.send("click 200 150 1");
    manager.publish(Blob(false, 3).text("Net/ThemeName", "Light").bytes());
    EXPECT_TRUE(waitUntil([&] { return (*state)->leftMouseDownCount() == 2; }));
    EXPECT_TRUE(waitUntil([&] { return settings->text(kThemeNameSetting) == "Light"; }));

    // The server ends the connection.
    auto shared = x11::X11SessionEvents::shared(server->display().c_str());
    ASSERT_TRUE(shared);
    ASSERT_EQ(clients(), before + 1);
    xcb_kill_client(x.xcb(), (*shared)->ownWindow());
    x.sync();
    ASSERT_TRUE(waitUntil([&] { return xcb_connection_has_error((*shared)->xcb()) != 0; }));
    EXPECT_EQ(clients(), before);
    shared->reset();
    settings.reset();
    state->reset();

    const auto again = open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(kThemeNameSetting), "Light");
    EXPECT_EQ(clients(), before + 1);
}

// A reader removed while another's call waits for the main thread (the tap handing a key over) goes at once:
// the main thread is not held until that hand-off gives up.
TEST_F(X11DesktopSettingsTest, ARemovedReaderDoesNotWaitForAnothersHandOff) {
    testing::X11TestClient client(server->display());
    auto settings = open();
    ASSERT_TRUE(settings);
    X11EventTaps taps(server->display(), scheduler, log);
    std::atomic<bool> waiting = false;
    std::atomic<bool> handedOver = false;
    auto tap = taps.tapInput(
        [&](const InputEvent&, TapHandOff& handOff) {
            waiting = true;
            handedOver = handOff.runOnMain([] {}, 60.0);
        },
        {});
    ASSERT_NE(tap, nullptr);
    client.send("keys 61");
    // Without running the main loop, which would take the hand-off.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!waiting && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    ASSERT_TRUE(waiting);
    const auto removing = std::chrono::steady_clock::now();
    settings.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - removing, std::chrono::seconds(30));
    EXPECT_TRUE(waitUntil([&] { return handedOver.load(); }));
}

} // namespace
} // namespace wrenfold::platform
