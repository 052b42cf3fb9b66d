#pragma once

struct HWND__;

namespace Wexel::GUI {

// A message box with up to four buttons of the caller's own labels, an icon style and a time-out,
// as the skin's message-box action asks for one; shown through the toolkit's message box.
class CMessageBoxRequest {
public:
    enum EStyle { StyleNone = 0, StyleInformation = 1, StyleError = 2, StyleWarning = 3 };
    static constexpr int MaxLabels = 4;

    // Shows the box and returns the index of the pressed button (0 to 3), or -1 when the box was
    // closed without one (Escape, the close box, or the time-out).
    int Show() const;

    HWND__ *owner = nullptr;
    const char *text = nullptr;
    const char *caption = nullptr;
    const char *labels[MaxLabels] = {};
    // More than four counts as four.
    int labelsCount = 0;
    // Seconds; 0 or less: none.
    int timeout = 0;
    EStyle style = StyleNone;
};

} // namespace Wexel::GUI
