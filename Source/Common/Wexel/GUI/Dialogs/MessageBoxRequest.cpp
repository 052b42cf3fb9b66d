/*
 * Turns a request for up to four captions, an icon and a time-out into the toolkit's message box
 * parameters, then maps the returned button id back to a caption index. Show blocks while the
 * modal box runs and leaves the request unchanged.
 */
#include "Wexel/GUI/Dialogs/MessageBoxRequest.h"

#include "Wexel/GUI/Dialogs/MessageBox.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace Wexel::GUI {

int CMessageBoxRequest::Show() const {
    unsigned int icon = 0;
    switch (style) {
    case StyleInformation:
        icon = MB_ICONINFORMATION;
        break;
    case StyleError:
        icon = MB_ICONERROR;
        break;
    case StyleWarning:
        icon = MB_ICONWARNING;
        break;
    default:
        break;
    }
    // The labels as custom captions: one per line, so a line break inside a label becomes a space.
    std::string buttons;
    const int count = std::min(std::max(labelsCount, 0), MaxLabels);
    for (int i = 0; i < count; ++i) {
        std::string label = labels[i] ? labels[i] : "";
        std::replace(label.begin(), label.end(), '\n', ' ');
        if (i > 0)
            buttons += '\n';
        buttons += label;
    }
    CMessageBoxParams params;
    // At most 259 characters are copied; the array starts zeroed, so its last byte stays the
    // terminator.
    const size_t length = std::min(buttons.size(), static_cast<size_t>(MessageBoxTextSize - 1));
    memcpy(params.customButtons, buttons.data(), length);
    if (timeout > 0)
        params.autoCloseSeconds = timeout;
    // Two zeros would mean no message colours at all; -1 picks the system's.
    params.textColor = static_cast<unsigned long>(-1);
    params.backgroundColor = static_cast<unsigned long>(-1);
    const int result = ShowTemplateMessageBox(owner, text ? text : "", caption ? caption : "",
                                              icon | MessageBoxNoResourceStrings, &params);
    // The mask turns -1 into 255, which reaches the default case. IDOK answers a request without
    // labels, which gets the plain OK button.
    switch (result & 0xFF) {
    case IDOK:
    case MessageBoxCustom1:
        return 0;
    case MessageBoxCustom2:
        return 1;
    case MessageBoxCustom3:
        return 2;
    case MessageBoxCustom4:
        return 3;
    default:
        return -1;
    }
}

} // namespace Wexel::GUI
