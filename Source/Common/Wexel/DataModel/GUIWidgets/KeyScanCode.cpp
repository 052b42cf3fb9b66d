#include "Wexel/DataModel/GUIWidgets/KeyScanCode.h"

#include <windows.h>

namespace Wexel::DataModel::GUIWidgets {

bool IsKeyUpOf(const GUI::IKeyEvent &event, int scanCode) {
    return scanCode != -1 && event.GetNativeEvent().GetMessageId() == WM_KEYUP && ScanCodeOf(event) == scanCode;
}

} // namespace Wexel::DataModel::GUIWidgets
