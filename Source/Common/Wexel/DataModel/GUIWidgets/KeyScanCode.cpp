/*
 * Tells which key events belong to stepping a control, matching a character key's release by its
 * scan code, as that release does not carry the character.
 */
#include "Wexel/DataModel/GUIWidgets/KeyScanCode.h"

#include <windows.h>

namespace Wexel::DataModel::GUIWidgets {

bool IsKeyUpOf(const GUI::IKeyEvent &event, int scanCode) {
    // With -1 no release matches, whatever its scan code.
    return scanCode != -1 && event.GetNativeEvent().GetMessageId() == WM_KEYUP && ScanCodeOf(event) == scanCode;
}

bool IsStepKey(const GUI::IKeyEvent &event, int capturingScanCode) {
    switch (event.GetKeyCode()) {
    case GUI::KeyNone:
        switch (event.GetCharacter()) {
        case '+':
        case '-':
        case 'D':
        case 'E':
        case 'd':
        case 'e':
            return true;
        default:
            return false;
        }
    case GUI::KeyUp:
    case GUI::KeyDown:
    case GUI::KeyLeft:
    case GUI::KeyRight:
    case GUI::KeyPageUp:
    case GUI::KeyPageDown:
        return true;
    default:
        // Other keys count only as the release that ends a step begun by a character; their
        // presses are refused.
        return IsKeyUpOf(event, capturingScanCode);
    }
}

} // namespace Wexel::DataModel::GUIWidgets
