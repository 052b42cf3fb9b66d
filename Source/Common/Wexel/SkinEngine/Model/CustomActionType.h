#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/CustomAction.h"

namespace Wexel::AppEngine {

class CSkinModelFactory;

// A model action that runs a custom action. Disconnecting it disconnects the custom action, which
// it owns; the command that runs it stays.
class CCustomActionWrapper : public DataModel::Objects::CAction {
public:
    explicit CCustomActionWrapper(ICustomAction *action);
    CCustomActionWrapper(const CCustomActionWrapper &) = delete;
    CCustomActionWrapper &operator=(const CCustomActionWrapper &) = delete;
    ~CCustomActionWrapper() override;

    void Disconnect() override;
    ICustomAction *GetCustomAction() const { return m_action; }

private:
    void Run();

    ICustomAction *m_action;
    Core::TCommand<CCustomActionWrapper> m_command{this, &CCustomActionWrapper::Run};
};

// One registered custom action type: the ACTION elements whose "type" is its name are made by its
// factory. Pre-processing connects a throw-away action with its messages suppressed, so that the
// identifiers it looks up are marked used; creation registers a wrapped action in the model and
// queues its connection for the link stage.
class CCustomActionType {
public:
    CCustomActionType(CSkinModelFactory &owner, const char *name, ICustomActionFactory *factory, bool owned);
    CCustomActionType(const CCustomActionType &) = delete;
    CCustomActionType &operator=(const CCustomActionType &) = delete;

    const char *GetName() const { return m_name.GetCString(); }
    bool PreProcessAction(const Containers::IConstNamedAttributes &attributes);
    bool CreateAction(const Containers::IConstNamedAttributes &attributes);

private:
    CSkinModelFactory &m_owner;
    Core::CString m_name;
    Core::TOwnership<ICustomActionFactory> m_factory;
};

// The link-stage connection of a custom action, with the factory's log in place for its duration.
class CCustomActionConnect : public Core::TIReturnCommand<bool> {
public:
    CCustomActionConnect(CSkinModelFactory &owner, ICustomAction &action) : m_owner(owner), m_action(action) {}
    bool Execute() override;

private:
    CSkinModelFactory &m_owner;
    ICustomAction &m_action;
};

// What a custom action or widget sees while it is pre-processed: every identifier it looks up is
// marked used, and nothing is found.
class CPreProAppModel : public virtual IAppModelConnect {
public:
    explicit CPreProAppModel(CSkinModelFactory &owner) : m_owner(owner) {}
    Runtime::IDynamicObject *FindObject(const char *id) override;
    System::IThreadInvoker *GetThreadInvoker() override;
    System::ITimerProvider *GetTimerProvider() override;

protected:
    CSkinModelFactory &m_owner;
};

// What it sees at the link stage: the objects of the factory's active dictionary.
class CLinkAppModel : public virtual IAppModelConnect {
public:
    explicit CLinkAppModel(CSkinModelFactory &owner) : m_owner(owner) {}
    Runtime::IDynamicObject *FindObject(const char *id) override;
    System::IThreadInvoker *GetThreadInvoker() override;
    System::ITimerProvider *GetTimerProvider() override;

protected:
    CSkinModelFactory &m_owner;
};

// The same two views for a custom widget, with the notifier of the widget that hosts it.
class CPreProGuiConnect : public CPreProAppModel, public virtual IAppGuiConnect {
public:
    CPreProGuiConnect(CSkinModelFactory &owner, IAppGuiNotifier *notifier)
        : CPreProAppModel(owner), m_notifier(notifier) {}
    IAppGuiNotifier *GetNotifier() override { return m_notifier; }

private:
    IAppGuiNotifier *m_notifier;
};

class CLinkGuiConnect : public CLinkAppModel, public virtual IAppGuiConnect {
public:
    CLinkGuiConnect(CSkinModelFactory &owner, IAppGuiNotifier *notifier) : CLinkAppModel(owner), m_notifier(notifier) {}
    IAppGuiNotifier *GetNotifier() override { return m_notifier; }

private:
    IAppGuiNotifier *m_notifier;
};

} // namespace Wexel::AppEngine
