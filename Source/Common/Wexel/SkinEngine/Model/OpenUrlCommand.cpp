/*
 * Decides which addresses an action may open and passes those on to a shell installed for the
 * whole process. COpenUrlFunctionWrapperCommand::Execute reads the connected string at each run,
 * has IsOpenableUrl check it, and then either logs a refusal or calls the shell. The check goes by
 * scheme, then by characters, then, for mail addresses, by the decoded names of the query fields.
 * The shell pointer is shared between threads and therefore atomic.
 */
#include "Wexel/SkinEngine/Model/OpenUrlCommand.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <string>

namespace Wexel::AppEngine {

namespace {

// Built on first use, so a shell can be installed even while other static objects are being
// constructed.
std::atomic<UrlShell *> &InstalledUrlShell() {
    static std::atomic<UrlShell *> shell{nullptr};
    return shell;
}

// The scheme must be given in lower case. A text shorter than the scheme ends the loop by its
// terminating zero, which matches no scheme character.
bool StartsWithScheme(const char *text, const char *scheme) {
    const std::size_t length = std::strlen(scheme);
    for (std::size_t i = 0; i < length; ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != scheme[i])
            return false;
    return true;
}

// The value of a hexadecimal digit; -1 for any other character.
int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// The name of a mail address's field, as the mail program reads it: "%xx" escapes decoded, in
// lower case.
std::string FieldName(const std::string &text) {
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the percent sign: "%61" gives 6 * 16 + 1 = 97, the
        // letter a. An incomplete or invalid one is copied as it stands.
        const int high = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
        const int low = high >= 0 ? HexValue(text[i + 2]) : -1;
        if (low >= 0) {
            name += static_cast<char>(high * 16 + low);
            i += 2;
        } else {
            name += text[i];
        }
    }
    for (char &c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// Mail programs attach the file that an "attach" or "attachment" field names (a share's path
// too) to the mail they open: a skin's address must not send the user's files.
bool NamesAttachment(const char *mailto) {
    const char *query = std::strchr(mailto, '?');
    if (!query)
        return false;
    const std::string fields(query + 1);
    std::string::size_type start = 0;
    while (start <= fields.size()) {
        const std::string::size_type end = std::min(fields.find('&', start), fields.size());
        const std::string field = fields.substr(start, end - start);
        // Fields are split before decoding, so an escaped '&' stays inside its name. The
        // six-letter prefix covers "attachment" too.
        if (FieldName(field.substr(0, field.find('='))).compare(0, 6, "attach") == 0)
            return true;
        start = end + 1;
    }
    return false;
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
    return !StartsWithScheme(text, "mailto:") || !NamesAttachment(text);
}

void COpenUrlFunctionWrapperCommand::Execute() {
    if (!m_text)
        return;
    const char *url = m_text->GetValue();
    if (!IsOpenableUrl(url)) {
        if (Core::IMessageLog *log = m_dictionary.GetMessageLog())
            log->AddMessage(Core::IMessageLog::kError,
                            ("OpenUrl: '" + std::string(url ? url : "") +
                             "' is not an http, https or mailto address (without attachments); it is not opened.")
                                .c_str(),
                            0);
        return;
    }
    // The pointer is read once, so the test and the call use the same shell even if another thread
    // replaces it.
    if (UrlShell *shell = GetUrlShell())
        shell->Execute(url);
}

} // namespace Wexel::AppEngine
