#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/DataModel/CaptureObject.h"

namespace Wexel::DataModel::Objects {
class IConstStringInfo;
}

namespace Wexel::AppEngine {

class IConstAppObjectsDictionary;

using ConstTextObject = DataModel::TIConstCaptureObject<const char *, DataModel::Objects::IConstStringInfo>;

// Where OpenUrl actions hand the addresses they accept: the system's shell in a program that
// installs it. None is installed by default: an accepted address then opens nothing.
using UrlShell = Core::TIArgCommand<const char *>;
// Installs the shell for the whole process (null: none) and gives the previous one. The shell
// must outlive every action that may run; it is called on the thread that runs the action.
UrlShell *SetUrlShell(UrlShell *shell);
UrlShell *GetUrlShell();

// Skins and string objects are user input: only web and mail addresses reach the shell ("http://",
// "https://" or "mailto:", the scheme in any letter case, without control characters, spaces or
// quotes, so that a program that takes the address on its command line sees one parameter). A mail
// address that asks for an attachment ("attach=", "attachment=", escaped or not) is refused.
bool IsOpenableUrl(const char *text);

// The command of a FUNCTION_INVOKE_ACTION "OpenUrl": opens the text of its string object. A text
// that is no web or mail address is refused with an error in the log of the model's dictionary
// (when it has one) and opens nothing.
class COpenUrlFunctionWrapperCommand : public virtual Core::ICommand,
                                       public virtual Core::IDisconnect,
                                       public virtual Core::TIConnect<const ConstTextObject> {
public:
    explicit COpenUrlFunctionWrapperCommand(const IConstAppObjectsDictionary &dictionary) : m_dictionary(dictionary) {}

    void Execute() override;
    void Disconnect() override { m_text = nullptr; }
    void Connect(const ConstTextObject &text) override { m_text = &text; }

private:
    const IConstAppObjectsDictionary &m_dictionary;
    const ConstTextObject *m_text = nullptr;
};

} // namespace Wexel::AppEngine
