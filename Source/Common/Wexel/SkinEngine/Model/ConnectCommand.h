#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include <functional>

namespace Wexel::AppEngine {

// The deferred connections of a skin's build: an element names another object by identifier, and
// the object may be declared further down or in an included file, so the element's handler queues
// one of these commands and the build runs it once the document was read. Running looks the
// identifier up in the dictionary as a Source (the typed lookup, reporting a miss to the
// dictionary's log) and hands what it found to the target's connect operation. The result is true
// exactly when the object was found; what the operation returns is ignored, and a miss leaves the
// target untouched. The command owns its texts only: dictionary and target outlive it.

namespace ConnectCommandDetail {
// The identifier text, kept when given: an absent one finds nothing.
class CIdentifier {
public:
    explicit CIdentifier(const char *text) : m_present(text != nullptr), m_text(text ? text : "") {}
    const char *Get() const { return m_present ? m_text.GetCString() : nullptr; }

private:
    bool m_present;
    Core::CString m_text;
};
} // namespace ConnectCommandDetail

// Hands the object over as a pointer.
template <class Target, class Source> class TConnectCommand : public Core::TIReturnCommand<bool> {
public:
    using Connect = std::function<void(Target &, Source *)>;

    template <class Owner, class R>
    TConnectCommand(const IConstAppObjectsDictionary &dictionary, Target *target, R (Owner::*connect)(Source *),
                    const char *sourceId)
        : TConnectCommand(
              dictionary, target, [connect](Target &to, Source *source) { (to.*connect)(source); }, sourceId) {}
    TConnectCommand(const IConstAppObjectsDictionary &dictionary, Target *target, Connect connect, const char *sourceId)
        : m_dictionary(dictionary), m_target(target), m_connect(std::move(connect)), m_sourceId(sourceId) {}

    bool Execute() override {
        Source *source = m_dictionary.template Lookup<Source>(m_sourceId.Get(), true);
        if (!source)
            return false;
        m_connect(*m_target, source);
        return true;
    }

private:
    const IConstAppObjectsDictionary &m_dictionary;
    Target *m_target;
    Connect m_connect;
    ConnectCommandDetail::CIdentifier m_sourceId;
};

// Hands the object over as a reference.
template <class Target, class Source> class TConnectByRefCommand : public Core::TIReturnCommand<bool> {
public:
    using Connect = std::function<void(Target &, Source &)>;

    template <class Owner, class R>
    TConnectByRefCommand(const IConstAppObjectsDictionary &dictionary, Target *target, R (Owner::*connect)(Source &),
                         const char *sourceId)
        : TConnectByRefCommand(
              dictionary, target, [connect](Target &to, Source &source) { (to.*connect)(source); }, sourceId) {}
    TConnectByRefCommand(const IConstAppObjectsDictionary &dictionary, Target *target, Connect connect,
                         const char *sourceId)
        : m_dictionary(dictionary), m_target(target), m_connect(std::move(connect)), m_sourceId(sourceId) {}

    bool Execute() override {
        Source *source = m_dictionary.template Lookup<Source>(m_sourceId.Get(), true);
        if (!source)
            return false;
        m_connect(*m_target, *source);
        return true;
    }

private:
    const IConstAppObjectsDictionary &m_dictionary;
    Target *m_target;
    Connect m_connect;
    ConnectCommandDetail::CIdentifier m_sourceId;
};

// Hands the object over as a reference under a name: the connection name when one is given
// (a group member's alias), else the identifier itself (a formula variable).
template <class Target, class Source> class TConnectByRefWithIdCommand : public Core::TIReturnCommand<bool> {
public:
    using Connect = std::function<void(Target &, const char *, Source &)>;

    template <class Owner, class R>
    TConnectByRefWithIdCommand(const IConstAppObjectsDictionary &dictionary, Target *target,
                               R (Owner::*connect)(const char *, Source &), const char *sourceId,
                               const char *connectionName)
        : TConnectByRefWithIdCommand(
              dictionary, target,
              [connect](Target &to, const char *name, Source &source) { (to.*connect)(name, source); }, sourceId,
              connectionName) {}
    TConnectByRefWithIdCommand(const IConstAppObjectsDictionary &dictionary, Target *target, Connect connect,
                               const char *sourceId, const char *connectionName)
        : m_dictionary(dictionary), m_target(target), m_connect(std::move(connect)), m_sourceId(sourceId),
          m_connectionName(connectionName) {}

    bool Execute() override {
        Source *source = m_dictionary.template Lookup<Source>(m_sourceId.Get(), true);
        if (!source)
            return false;
        const char *name = m_connectionName.Get();
        m_connect(*m_target, name ? name : m_sourceId.Get(), *source);
        return true;
    }

private:
    const IConstAppObjectsDictionary &m_dictionary;
    Target *m_target;
    Connect m_connect;
    ConnectCommandDetail::CIdentifier m_sourceId;
    ConnectCommandDetail::CIdentifier m_connectionName;
};

} // namespace Wexel::AppEngine
