#include "Wexel/SkinEngine/Model/OpenUrlCommand.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <atomic>
#include <cctype>
#include <cstring>
#include <string>

namespace Wexel::AppEngine {

namespace {

std::atomic<UrlShell *> &InstalledUrlShell() {
    static std::atomic<UrlShell *> shell{nullptr};
    return shell;
}

bool StartsWithScheme(const char *text, const char *scheme) {
    const std::size_t length = std::strlen(scheme);
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i])
            return false;
    return true;
}

} // namespace

UrlShell *SetUrlShell(UrlShell *shell) {
    return InstalledUrlShell().exchange(shell);
}

UrlShell *GetUrlShell() {
    return InstalledUrlShell().load();
}

bool IsOpenableUrl(const char *text) {
    if (!text)
        return false;
    const std::size_t length = std::strlen(text);
    std::size_t schemeLength = 0;
    for (const char *scheme : {"http://", "https://", "mailto:"})
        if (length > std::strlen(scheme) && StartsWithScheme(text, scheme))
            schemeLength = std::strlen(scheme);
    if (schemeLength == 0)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c <= ' ' || c == 0x7f || c == '"')
            return false;
    }
    return true;
}

void COpenUrlFunctionWrapperCommand::Execute() {
    if (!m_text)
        return;
    const char *url = m_text->GetValue();
    if (!IsOpenableUrl(url)) {
        if (Core::IMessageLog *log = m_dictionary.GetMessageLog())
            log->AddMessage(Core::IMessageLog::kError,
                            ("OpenUrl: '" + std::string(url ? url : "") +
                             "' is not an http, https or mailto address; it is not opened.")
                                .c_str(),
                            0);
        return;
    }
    if (UrlShell *shell = GetUrlShell())
        shell->Execute(url);
}

} // namespace Wexel::AppEngine
