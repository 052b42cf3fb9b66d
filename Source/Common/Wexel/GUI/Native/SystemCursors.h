#pragma once

#include "Wexel/Graphics/Geometry/2DGeometry.h"

struct HICON__;

namespace Wexel::GUI {

// The system cursors a skin can name, and the toolkit's own open hand.
enum ESystemCursor : int {
    CursorArrow = 0,
    CursorHand = 1,
    CursorCross = 2,
    CursorWait = 3,
    CursorUpArrow = 4,
    CursorSizeAll = 5,
    CursorSizeWE = 6,
    CursorSizeNS = 7,
    CursorSizeNWSE = 8,
    CursorSizeNESW = 9,
    CursorNo = 10,
    CursorAppStarting = 11,
    CursorIBeam = 12,
    CursorOpenHand = 13
};

// Shared cursors, never destroyed by their users; the open hand is made once per process and kept
// for its life. Null for a kind outside the table.
HICON__ *GetSystemCursorHandle(int kind);
// Sets the cursor unless it is the current one already.
void SetNativeCursor(HICON__ *cursor);
Core::C2DPoint GetNativeCursorPosition();
// A cursor file loaded by the system at its default size; null for a null path or a file that
// does not load. The caller destroys it (DestroyCursor).
HICON__ *LoadCursorFile(const char *path);

} // namespace Wexel::GUI
