/*
 * Sets or clears the system's delete mark on an open file through its disposition information.
 */
#include "Wexel/Core/System/Files/DeleteOnClose.h"

namespace Wexel::System {

bool SetDeleteOnClose(HANDLE file, bool remove) {
    FILE_DISPOSITION_INFO disposition{};
    disposition.DeleteFile = remove ? TRUE : FALSE;
    return SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition) != 0;
}

} // namespace Wexel::System
