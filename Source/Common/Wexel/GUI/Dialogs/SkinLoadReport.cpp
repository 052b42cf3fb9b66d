/*
 * Turns the messages logged while a skin loaded into at most one box for the user. Composing picks
 * the gravest kind that applies, errors before warnings before information, and fills in a title
 * and a bulleted text; reporting then shows the box that matches the kind. Composing can also
 * write to the log, so calling it twice on one log may add the success line twice.
 */
#include "Wexel/GUI/Dialogs/SkinLoadReport.h"

#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/GUI/Native/HandleFunctions.h"

namespace Wexel::GUI::Dialogs {
namespace {

using CoreUtilities::CMemMessageLog;

// Appends "\n- ", the prefix and the text of every entry of a wanted type, in the log's order.
void AppendSkinLoadLines(const CMemMessageLog &log, const bool wanted[4], bool prefixed, Core::CString &text) {
    static const char *const prefixes[] = {"error: ", "warning: ", "info: "};
    for (int index = 0; index < log.GetEntryCount(); ++index) {
        const CMemMessageLog::CEntry &entry = log.GetEntry(index);
        // The range check has to come first, because the type then indexes both wanted and
        // prefixes. An entry above the log's level is skipped too: at level 2, one of level 3 is
        // left out.
        if (entry.type < 0 || entry.type > Core::IMessageLog::kInfo || !wanted[entry.type] ||
            entry.level > log.GetLevel())
            continue;
        text.Append("\n- ");
        if (prefixed)
            text.Append(prefixes[entry.type]);
        text.Append(entry.text);
    }
}

} // namespace

CSkinLoadReport ComposeSkinLoadReport(CMemMessageLog &log, bool showWarnings, bool showInfo, const char *skinPath) {
    Core::CString path(skinPath ? skinPath : "");
    CoreUtilities::NormalizePath(path);
    Core::CString name = CoreUtilities::GetFileName(path.GetCString());
    // A null or empty path leaves no file name, so the sentences below still need something to
    // name.
    if (name.IsEmpty())
        name = "the skin";

    CSkinLoadReport report;
    if (log.GetMessagesCount(Core::IMessageLog::kError) > 0) {
        const bool wanted[] = {true, showWarnings, showInfo, false};
        report.kind = CSkinLoadReport::Error;
        report.title = "WEXML Loading Error";
        report.text = "There were errors while loading ";
        report.text.Append(name);
        report.text.Append(":");
        AppendSkinLoadLines(log, wanted, true, report.text);
        return report;
    }
    if (showWarnings && log.GetMessagesCount(Core::IMessageLog::kWarning) > 0) {
        const bool wanted[] = {false, true, showInfo, false};
        report.kind = CSkinLoadReport::Warning;
        report.title = "WEXML Warning";
        report.text = "There were warnings while loading ";
        report.text.Append(name);
        report.text.Append(":");
        AppendSkinLoadLines(log, wanted, true, report.text);
        return report;
    }
    // Added before the lines are collected, so an information box can list it, and before the
    // early return, so the log gains it even when no box is wanted.
    log.AddMessage(Core::IMessageLog::kInfo, "Skin loading successful", 0);
    if (!showInfo)
        return report;
    // Unwanted warnings also end up here: with two warnings, showWarnings false and showInfo true,
    // the box lists the information and leaves both warnings out.
    const bool wanted[] = {false, false, true, false};
    report.kind = CSkinLoadReport::Info;
    report.title = "WEXML Info";
    report.text = "Information logged while loading ";
    report.text.Append(name);
    report.text.Append(":");
    // Only one type is listed, so the lines need no prefix.
    AppendSkinLoadLines(log, wanted, false, report.text);
    return report;
}

void ReportSkinLoadMessages(CMemMessageLog &log, HWND__ *owner, bool showWarnings, bool showInfo,
                            const char *skinPath) {
    const CSkinLoadReport report = ComposeSkinLoadReport(log, showWarnings, showInfo, skinPath);
    switch (report.kind) {
    case CSkinLoadReport::Error:
        ShowErrorMessage(owner, report.text.GetCString(), report.title.GetCString());
        break;
    case CSkinLoadReport::Warning:
        ShowWarningMessage(owner, report.text.GetCString(), report.title.GetCString());
        break;
    case CSkinLoadReport::Info:
        ShowInfoMessage(owner, report.text.GetCString(), report.title.GetCString());
        break;
    case CSkinLoadReport::None:
        break;
    }
}

} // namespace Wexel::GUI::Dialogs
