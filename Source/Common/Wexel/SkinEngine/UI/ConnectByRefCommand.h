#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

namespace Wexel::AppEngine {

// The deferred connection of a widget part to a model object by identifier: made while the document
// is read, run when the model is built (the object may be defined anywhere in the skin). A missing
// object, or one of another kind, is reported by the dictionary's typed lookup and leaves the
// target as it was; the command then answers false, which fails the build.
template <class Target, class Object> class TConnectByRefCommand : public Core::TIReturnCommand<bool> {
public:
    using Lookup = Object *(IConstAppObjectsDictionary::*)(const char *, bool) const;
    using Connect = void (Target::*)(Object &);

    // The identifier is copied; null when the attribute is absent.
    TConnectByRefCommand(const IConstAppObjectsDictionary &dictionary, Lookup lookup, Target &target, Connect connect,
                         const char *id)
        : m_dictionary(dictionary), m_lookup(lookup), m_target(target), m_connect(connect), m_id(id),
          m_hasId(id != nullptr) {}

    bool Execute() override {
        Object *object = (m_dictionary.*m_lookup)(m_hasId ? m_id.GetCString() : nullptr, true);
        if (object)
            (m_target.*m_connect)(*object);
        return object != nullptr;
    }

private:
    const IConstAppObjectsDictionary &m_dictionary;
    Lookup m_lookup;
    Target &m_target;
    Connect m_connect;
    Core::CString m_id;
    bool m_hasId;
};

// Connects the target to a fixed object when run: the disconnection that points a bound widget at
// the model's default object of its kind before the skin's objects go.
template <class Target, class Object> class TConnectToCommand : public Core::ICommand {
public:
    using Connect = void (Target::*)(Object &);
    TConnectToCommand(Target &target, Connect connect, Object &object)
        : m_target(target), m_connect(connect), m_object(object) {}
    void Execute() override { (m_target.*m_connect)(m_object); }

private:
    Target &m_target;
    Connect m_connect;
    Object &m_object;
};

} // namespace Wexel::AppEngine
