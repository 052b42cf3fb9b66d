#pragma once

#include "Wexel/GUI/Events/Event.h"

namespace Wexel::DataModel::GUIWidgets {

// The scan code and extended-key flag of a key or character message (bits 16 to 24 of its
// lParam): the same for a key's press, its characters and its release. A character key's release
// comes as a plain key, not as the character, so a gesture a character started ends on the
// key-up of the same scan code.
inline int ScanCodeOf(const GUI::IKeyEvent &event) {
    return static_cast<int>((event.GetNativeEvent().GetLParam() >> 16) & 0x1FF);
}

// Whether the event is the release of the key of that scan code (-1: of no key).
bool IsKeyUpOf(const GUI::IKeyEvent &event, int scanCode);

// The keys that step or reset a knob or a pad: the characters "+", "-", "D" and "E" (either case),
// the arrows and the page keys, and the release of the character key of that scan code, which
// began a step.
bool IsStepKey(const GUI::IKeyEvent &event, int capturingScanCode);

} // namespace Wexel::DataModel::GUIWidgets
