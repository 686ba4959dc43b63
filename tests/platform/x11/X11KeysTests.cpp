#include "platform/x11/X11Keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace wrenfold::platform::x11 {
namespace {

TEST(X11KeysTest, KeysymsMapToVirtualKeyCodesAndBack) {
    struct Case {
        const char* name;
        std::uint32_t keysym;
        std::optional<std::uint32_t> code;
    };
    const Case cases[] = {
        {"lower-case letter", XK_f, 3},
        {"upper-case letter is the same key", XK_F, 3},
        {"digit", XK_1, 18},
        {"shifted symbol is the key below it", XK_braceleft, 33},
        {"space", XK_space, 49},
        {"function key", XK_F11, 103},
        {"arrow", XK_Left, 123},
        {"arrow down", XK_Down, 125},
        {"keypad enter", XK_KP_Enter, 76},
        {"modifier is no key", XK_Control_L, std::nullopt},
        {"unknown keysym", XK_Kanji, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(keys::virtualKeyCode(c.keysym), c.code) << c.name;

    // Back again: the keysym the key types without modifiers.
    EXPECT_EQ(keys::keysymOf(3), XK_f);
    EXPECT_EQ(keys::keysymOf(33), XK_bracketleft);
    EXPECT_EQ(keys::keysymOf(103), XK_F11);
    EXPECT_EQ(keys::keysymOf(125), XK_Down);
    EXPECT_EQ(keys::keysymOf(10), std::nullopt);
}

TEST(X11KeysTest, CtrlIsCommandSuperIsControlAltIsOption) {
    EXPECT_EQ(keys::modifierFlag(XK_Control_R), keys::kCommand);
    EXPECT_EQ(keys::modifierFlag(XK_Super_L), keys::kControl);
    EXPECT_EQ(keys::modifierFlag(XK_Alt_L), keys::kOption);
    EXPECT_EQ(keys::modifierFlag(XK_Meta_R), keys::kOption);
    EXPECT_EQ(keys::modifierFlag(XK_Shift_L), keys::kShift);
    EXPECT_EQ(keys::modifierFlag(XK_Caps_Lock), 0u);
    EXPECT_EQ(keys::modifierFlag(XK_a), 0u);
}

} // namespace
} // namespace wrenfold::platform::x11
