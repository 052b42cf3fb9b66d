#pragma once

#include "Wexel/Core/Containers/String.h"

struct HWND__;

namespace Wexel::CoreUtilities {
class CMemMessageLog;
}

namespace Wexel::GUI::Dialogs {

// What the user is told once a skin (or a sub-skin) has loaded: the box to show, its title and its
// text, one line per message the loaders logged.
struct CSkinLoadReport {
    enum EKind { None, Error, Warning, Info };
    EKind kind = None;
    Core::CString title;
    Core::CString text;
};

// Errors make an error box that lists them (with the warnings and information that are wanted);
// otherwise wanted warnings make a warning box. Without either, the log gains the information
// "Skin loading successful", and wanted information makes an information box. Only the log's
// entries within its level threshold are told. The path names the skin ("the skin" when empty).
CSkinLoadReport ComposeSkinLoadReport(CoreUtilities::CMemMessageLog &log, bool showWarnings, bool showInfo,
                                      const char *skinPath);

// Composes the report and shows its box, owned by the window; returns once the user closed it.
void ReportSkinLoadMessages(CoreUtilities::CMemMessageLog &log, HWND__ *owner, bool showWarnings, bool showInfo,
                            const char *skinPath);

} // namespace Wexel::GUI::Dialogs
