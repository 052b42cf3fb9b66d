/*
 * Checks how Win32 messages are decoded into typed GUI events. A test builds a native event from a
 * message id, a WPARAM and an LPARAM, wraps it in a view for mouse, wheel, key or other input, and
 * compares what the view reads out. No window or message loop is needed, because the values are
 * packed by hand. Modifier keys are the exception: they come from the keyboard state of the
 * thread, which the test sets and must put back.
 */
#include "Wexel/GUI/Events/Win32Events.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace Win32EventsTest {

using namespace Wexel::GUI;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;

// Holds the keyboard state of the test's thread for as long as it lives, then restores it.
class CKeyboardState {
public:
    CKeyboardState() { GetKeyboardState(m_saved); }
    ~CKeyboardState() { SetKeyboardState(m_saved); }
    // Replaces the whole state rather than adding to it: the array starts at zero, so a key left
    // out is up. Press({}) therefore releases everything.
    void Press(std::initializer_list<int> keys) {
        BYTE state[256] = {};
        // The high bit of a key's byte marks it as down.
        for (int key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }

private:
    BYTE m_saved[256];
};

// The casts to WORD keep the low 16 bits of a negative number, so (-5, 7) packs to 0x0007FFFB.
// Without them the sign bits of -5 would spill into the high word and overwrite the 7.
LPARAM Pack(int low, int high) {
    return static_cast<LPARAM>(static_cast<WORD>(low) | (static_cast<DWORD>(static_cast<WORD>(high)) << 16));
}

struct PositionCase {
    int x, y;
};

TEST(Win32Events, PositionsAndSizesAreSignedWordsOfLParam) {
    // The last pair holds the limits of a signed 16-bit word. Reading the words as unsigned would
    // turn -5 into 65531.
    const PositionCase cases[] = {{0, 0}, {300, 200}, {-5, 7}, {12, -1}, {-32768, 32767}};
    for (const PositionCase &c : cases) {
        // The three views read one mouse-move message, so position and size depend on LPARAM and
        // not on the message id.
        CWin32NativeEvent native(nullptr, WM_MOUSEMOVE, 0, Pack(c.x, c.y));
        EXPECT_EQ(C2DPoint(c.x, c.y), CWin32MouseEvent(native).GetPosition()) << c.x << "," << c.y;
        EXPECT_EQ(C2DPoint(c.x, c.y), CWin32PositionEvent(native).GetPosition());
        EXPECT_EQ(C2DSize(c.x, c.y), CWin32SizeEvent(native).GetSize());
    }
}

TEST(Win32Events, WheelStepsAreWholeNotchesTowardZero) {
    // A notch is 120 units and the division drops the rest: 121 gives 1, 119 and -60 give 0, -360
    // gives -3.
    const struct {
        int delta, steps;
    } cases[] = {{240, 2}, {-120, -1}, {60, 0}, {-60, 0}, {119, 0}, {121, 1}, {-360, -3}, {0, 0}};
    for (const auto &c : cases) {
        // The key flags in the low word do not count.
        CWin32NativeEvent native(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(MK_LBUTTON | MK_SHIFT, c.delta), Pack(10, 10));
        EXPECT_EQ(c.steps, CWin32MouseWheelEvent(native).GetWheelSteps()) << c.delta;
    }
}

TEST(Win32Events, KeyCodesOfVirtualKeys) {
    const struct {
        WPARAM key;
        EKeyCode code;
    } cases[] = {{VK_RETURN, KeyEnter},  {VK_SPACE, KeySpace},   {VK_TAB, KeyTab},         {VK_ESCAPE, KeyEscape},
                 {VK_SHIFT, KeyShift},   {VK_MENU, KeyAlt},      {VK_UP, KeyUp},           {VK_DOWN, KeyDown},
                 {VK_LEFT, KeyLeft},     {VK_RIGHT, KeyRight},   {VK_PRIOR, KeyPageUp},    {VK_NEXT, KeyPageDown},
                 {VK_DELETE, KeyDelete}, {VK_BACK, KeyBackspace}, {VK_CONTROL, KeyOther}, {'A', KeyOther},
                 {VK_F1, KeyOther},      {VK_HOME, KeyOther}};
    // Down and up must give the same code, and neither carries a character, which shows as -1.
    for (const auto &c : cases)
        for (UINT message : {WM_KEYDOWN, WM_KEYUP}) {
            CWin32NativeEvent native(nullptr, message, c.key, 1);
            CWin32KeyEvent key(native);
            EXPECT_EQ(c.code, key.GetKeyCode()) << c.key;
            EXPECT_EQ(-1, key.GetCharacter()) << c.key;
        }
}

TEST(Win32Events, CharacterMessagesCarryTheCharacterAndNoKeyCode) {
    // Carriage return and space have the same numbers as VK_RETURN and VK_SPACE, so the message,
    // not the value, decides between a key code and a character. 0xE9 turns negative where char is
    // signed; the expected value goes through the same conversion.
    const WPARAM characters[] = {'a', 'Z', ' ', '\r', 0xE9};
    for (WPARAM character : characters) {
        CWin32NativeEvent native(nullptr, WM_CHAR, character, 1);
        CWin32KeyEvent key(native);
        EXPECT_EQ(KeyNone, key.GetKeyCode()) << character;
        EXPECT_EQ(static_cast<char>(character), key.GetCharacter()) << character;
    }
}

TEST(Win32Events, RepeatCountIsTheLowWordOfLParam) {
    // The high word is not zero, so a view that failed to mask it off would return far more than
    // 3.
    CWin32NativeEvent native(nullptr, WM_KEYDOWN, 'A', 0x001E0003);
    EXPECT_EQ(3u, CWin32KeyEvent(native).GetRepeatCount());
}

TEST(Win32Events, ModifiersAreReadFromTheKeyboardWhenAsked) {
    CKeyboardState keyboard;
    // The two mouse messages carry no MK_SHIFT or MK_CONTROL flag, so a modifier that reads as
    // down must come from the keyboard state.
    CWin32NativeEvent mouse(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    CWin32NativeEvent wheel(nullptr, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    CWin32NativeEvent control(nullptr, WM_KEYDOWN, VK_CONTROL, 1);
    const struct {
        int key;
        int modifier;
    } cases[] = {{VK_MENU, ModifierAlt}, {VK_SHIFT, ModifierShift}, {VK_CONTROL, ModifierControl}};
    for (const auto &c : cases) {
        keyboard.Press({c.key});
        // Modifier values other than that of the held key, -1 included, must read as up.
        for (int modifier = -1; modifier <= 4; ++modifier) {
            const bool down = modifier == c.modifier;
            EXPECT_EQ(down, CWin32MouseEvent(mouse).IsModifierDown(modifier)) << c.key << " " << modifier;
            EXPECT_EQ(down, CWin32MouseWheelEvent(wheel).IsModifierDown(modifier)) << c.key << " " << modifier;
            EXPECT_EQ(down, CWin32KeyEvent(control).IsModifierDown(modifier)) << c.key << " " << modifier;
        }
    }
    // Control alone: a modifier, but no key code of its own.
    keyboard.Press({VK_CONTROL});
    EXPECT_EQ(KeyOther, CWin32KeyEvent(control).GetKeyCode());
    EXPECT_TRUE(CWin32KeyEvent(control).IsModifierDown(ModifierControl));
    // The native event was built before the keys changed and now gives the opposite answer, so the
    // modifier is not stored in it.
    keyboard.Press({});
    EXPECT_FALSE(CWin32KeyEvent(control).IsModifierDown(ModifierControl));
}

TEST(Win32Events, ButtonsAreTheMouseFlagsOfWParam) {
    // Both X buttons count as the one extra button, and MK_SHIFT with MK_CONTROL does not make
    // IsAnyButtonDown true.
    const struct {
        WPARAM flags;
        bool left, right, middle, extra, any;
    } cases[] = {
        {0, false, false, false, false, false},
        {MK_LBUTTON, true, false, false, false, true},
        {MK_RBUTTON, false, true, false, false, true},
        {MK_MBUTTON, false, false, true, false, true},
        {MK_XBUTTON1, false, false, false, true, true},
        {MK_XBUTTON2, false, false, false, true, true},
        {MK_SHIFT | MK_CONTROL, false, false, false, false, false},
        {MK_LBUTTON | MK_XBUTTON2 | MK_SHIFT, true, false, false, true, true},
    };
    for (const auto &c : cases) {
        CWin32NativeEvent native(nullptr, WM_MOUSEMOVE, c.flags, 0);
        CWin32MouseEvent mouse(native);
        EXPECT_EQ(c.left, mouse.IsButtonDown(ButtonLeft)) << c.flags;
        EXPECT_EQ(c.right, mouse.IsButtonDown(ButtonRight)) << c.flags;
        EXPECT_EQ(c.middle, mouse.IsButtonDown(ButtonMiddle)) << c.flags;
        EXPECT_EQ(c.extra, mouse.IsButtonDown(ButtonExtra)) << c.flags;
        // Button numbers 4 and -1 read as up whatever flags are set.
        EXPECT_FALSE(mouse.IsButtonDown(4)) << c.flags;
        EXPECT_FALSE(mouse.IsButtonDown(-1)) << c.flags;
        EXPECT_EQ(c.any, mouse.IsAnyButtonDown()) << c.flags;
    }
}

TEST(Win32Events, EnableCreateAndHotKeyDecoding) {
    // The value 2 counts as disabled, so being nonzero is not enough.
    const struct {
        WPARAM wParam;
        bool enabled;
    } enables[] = {{1, true}, {0, false}, {2, false}};
    for (const auto &c : enables) {
        CWin32NativeEvent native(nullptr, WM_ENABLE, c.wParam, 0);
        EXPECT_EQ(c.enabled, CWin32EnableEvent(native).IsEnabled()) << c.wParam;
    }

    // The event carries the address of this structure in LPARAM, so it must stay alive until
    // GetRectangle has read it.
    CREATESTRUCTA create = {};
    create.x = -3, create.y = 4, create.cx = 200, create.cy = 100;
    CWin32NativeEvent created(nullptr, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create));
    EXPECT_EQ(Wexel::Core::C2DRectangle(-3, 4, 200, 100), CWin32OpenEvent(created).GetRectangle());

    // The modifiers are in the low word of LPARAM and the key in the high word. The identifier 7
    // is in WPARAM and is read through the native event.
    CWin32NativeEvent hotKey(nullptr, WM_HOTKEY, 7, MAKELPARAM(MOD_CONTROL | MOD_ALT, 'K'));
    CWin32HotKeyEvent decoded(hotKey);
    EXPECT_EQ(static_cast<unsigned>('K'), decoded.GetVirtualKey());
    EXPECT_EQ(static_cast<unsigned>(MOD_CONTROL | MOD_ALT), decoded.GetModifiers());
    EXPECT_EQ(7u, decoded.GetNativeEvent().GetWParam());
}

TEST(Win32Events, TypedViewsShareTheirNativeEventAndACopyHasItsOwnResult) {
    // The handle is compared as a plain value; no window stands behind it.
    HWND window = reinterpret_cast<HWND>(0x1234);
    CWin32NativeEvent native(window, WM_LBUTTONUP, MK_SHIFT, Pack(1, 2));
    CWin32MouseEvent mouse(native);
    EXPECT_EQ(&native, &mouse.GetNativeEvent());
    EXPECT_EQ(&native, &native.GetNativeEvent());
    EXPECT_EQ(0, native.GetResult());
    // A result set through a view lands in the native event, because the view refers to it and
    // holds no copy.
    mouse.GetNativeEvent().SetResult(42);
    EXPECT_EQ(42, native.GetResult());

    // The cast selects the constructor that takes the interface. It carries over handle, message
    // and parameters but starts with result 0, although the source holds 42 by now.
    CWin32NativeEvent copy(static_cast<const INativeEvent &>(native));
    EXPECT_EQ(window, copy.GetHandle());
    EXPECT_EQ(static_cast<std::uint32_t>(WM_LBUTTONUP), copy.GetMessageId());
    EXPECT_EQ(static_cast<std::uintptr_t>(MK_SHIFT), copy.GetWParam());
    EXPECT_EQ(Pack(1, 2), copy.GetLParam());
    EXPECT_EQ(0, copy.GetResult());
    copy.SetResult(-1);
    EXPECT_EQ(42, native.GetResult());
}

} // namespace Win32EventsTest
