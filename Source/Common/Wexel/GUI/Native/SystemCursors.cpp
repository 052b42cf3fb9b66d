#include "Wexel/GUI/Native/SystemCursors.h"

#include <windows.h>

#include <cstdint>

#include "Wexel/Core/System/ModuleInfo.h"

namespace Wexel::GUI {
namespace {

// The open hand, 32 x 32, hot spot in the palm at (15, 15): '#' black, 'o' white, '.' the screen.
const char *const OpenHand[32] = {
    "................................",
    "................................",
    "..............##................",
    ".............#oo###.............",
    "...........###oo#oo#............",
    "..........#oo#oo#oo###..........",
    "..........#oo#oo#oo#oo#.........",
    "..........#oo#oo#oo#oo#.........",
    "..........#oo#oo#oo#oo#.........",
    "..........#oo#oo#oo#oo#.........",
    "....##....#oo#oo#oo#oo#.........",
    "...#oo#...#ooooooooooo#.........",
    "....#oo#..#ooooooooooo#.........",
    ".....#oo#.#ooooooooooo#.........",
    "......#oo##ooooooooooo#.........",
    ".......#oooooooooooooo#.........",
    "........#ooooooooooooo#.........",
    ".........##ooooooooooo#.........",
    "...........#oooooooooo#.........",
    "...........#oooooooooo#.........",
    "............#ooooooooo#.........",
    "............#oooooooo#..........",
    ".............#ooooooo#..........",
    ".............#ooooooo#..........",
    "..............#ooooo#...........",
    "..............#######...........",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................"};

HCURSOR MakeOpenHand() {
    // One bit per pixel, rows of four bytes, the leftmost pixel in the high bit. AND 1 keeps the
    // screen; AND 0 with XOR 0 is black, with XOR 1 white.
    std::uint8_t andMask[32 * 4], xorMask[32 * 4];
    for (int row = 0; row < 32; ++row)
        for (int byte = 0; byte < 4; ++byte) {
            std::uint8_t andBits = 0, xorBits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const char pixel = OpenHand[row][byte * 8 + bit];
                const std::uint8_t mask = static_cast<std::uint8_t>(0x80 >> bit);
                if (pixel == '.')
                    andBits |= mask;
                else if (pixel == 'o')
                    xorBits |= mask;
            }
            andMask[row * 4 + byte] = andBits;
            xorMask[row * 4 + byte] = xorBits;
        }
    return CreateCursor(System::CModuleInfo().GetInstance(), 15, 15, 32, 32, andMask, xorMask);
}

} // namespace

HCURSOR GetSystemCursorHandle(int kind) {
    static const LPCSTR names[] = {IDC_ARROW,    IDC_HAND,    IDC_CROSS,    IDC_WAIT, IDC_UPARROW,
                                   IDC_SIZEALL,  IDC_SIZEWE,  IDC_SIZENS,   IDC_SIZENWSE, IDC_SIZENESW,
                                   IDC_NO,       IDC_APPSTARTING, IDC_IBEAM};
    if (kind == CursorOpenHand) {
        static const HCURSOR openHand = MakeOpenHand();
        return openHand;
    }
    constexpr int count = static_cast<int>(sizeof names / sizeof names[0]);
    if (kind < 0 || kind >= count)
        return nullptr;
    // Loaded once: each load asks the display server about the screen again (three round trips
    // under Wine), and every widget starts with the arrow. The handles are the system's shared ones.
    static const struct CLoaded {
        HCURSOR handles[count];
        CLoaded() {
            for (int i = 0; i < count; ++i)
                handles[i] = LoadCursorA(nullptr, names[i]);
        }
    } loaded;
    return loaded.handles[kind];
}

void SetNativeCursor(HCURSOR cursor) {
    if (cursor != GetCursor())
        SetCursor(cursor);
}

Core::C2DPoint GetNativeCursorPosition() {
    POINT position = {};
    GetCursorPos(&position);
    return Core::C2DPoint(position.x, position.y);
}

HCURSOR LoadCursorFile(const char *path) {
    if (!path)
        return nullptr;
    return static_cast<HCURSOR>(LoadImageA(nullptr, path, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE));
}

} // namespace Wexel::GUI
