/*
 * Carries a custom action through both passes of a skin parse. PreProcessAction connects a
 * short-lived action to CPreProAppModel, whose lookups leave marks in the shared
 * CSkinModelFactory. CreateAction consults those marks for the action's own identifier, then hands
 * a wrapped action to the model and queues a CCustomActionConnect, whose Execute resolves the real
 * objects through CLinkAppModel. The queued commands must run while the wrappers are still alive.
 */
#include "Wexel/SkinEngine/Model/CustomActionType.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

#include <memory>
#include <string>

namespace Wexel::AppEngine {

// The action holds the command's address only; the command is built right after it.
CCustomActionWrapper::CCustomActionWrapper(ICustomAction *action) : CAction(&m_command, false), m_action(action) {}

CCustomActionWrapper::~CCustomActionWrapper() {
    delete m_action;
}

void CCustomActionWrapper::Disconnect() {
    if (m_action)
        m_action->Disconnect();
}

void CCustomActionWrapper::Run() {
    if (m_action)
        m_action->Execute();
}

CCustomActionType::CCustomActionType(CSkinModelFactory &owner, const char *name, ICustomActionFactory *factory,
                                     bool owned)
    : m_owner(owner), m_name(name), m_factory(factory, owned ? 1 : 0) {}

bool CCustomActionType::PreProcessAction(const Containers::IConstNamedAttributes &attributes) {
    // The unique_ptr frees the action on both ways out; this pass keeps only the marks.
    std::unique_ptr<ICustomAction> action(m_factory->Create(attributes));
    if (!action)
        return false;
    Core::IMessageLog *previous = action->SetMessageLog(nullptr);
    CPreProAppModel model(m_owner);
    // The result is ignored: every lookup gives null here, so a failed connection is expected.
    action->Connect(model);
    action->Disconnect();
    action->SetMessageLog(previous);
    return true;
}

bool CCustomActionType::CreateAction(const Containers::IConstNamedAttributes &attributes) {
    ICustomAction *action = m_factory->Create(attributes);
    if (!action)
        return false;
    // From here the wrapper owns the action, so each early return below deletes both.
    auto wrapper = std::make_unique<CCustomActionWrapper>(action);
    const char *id = attributes.GetValue("id");
    if (!id || !*id) {
        if (Core::IMessageLog *log = m_owner.GetMessageLog())
            log->AddMessage(Core::IMessageLog::kError,
                            (std::string("Cannot create action of type ") + GetName() + ": id field is empty.").c_str(),
                            0);
        return false;
    }
    // An identifier that is not in use is no error: the element is accepted and its action
    // dropped.
    if (!m_owner.IsUsedIdentifier(id))
        return true;
    // The command keeps a bare reference to the action, valid only as long as the wrapper given to
    // the model below lives.
    m_owner.AddLinkCommand(new CCustomActionConnect(m_owner, *action));
    m_owner.ApplyEnabledAttribute(*wrapper, attributes, nullptr);
    m_owner.ApplyNameAndComment(wrapper->GetInfoRecord(), attributes, nullptr);
    m_owner.GetOwnModel().AddAction(id, wrapper.release(), m_owner.GetUsedNames(), 1);
    return true;
}

bool CCustomActionConnect::Execute() {
    Core::IMessageLog *previous = m_action.SetMessageLog(m_owner.GetMessageLog());
    // This view ends with the call: an action may keep the objects it finds, but not the view.
    CLinkAppModel model(m_owner);
    const bool connected = m_action.Connect(model);
    m_action.SetMessageLog(previous);
    return connected;
}

Runtime::IDynamicObject *CPreProAppModel::FindObject(const char *id) {
    m_owner.MarkUsed(id);
    return nullptr;
}

// Unlike the lookups, the services are the model's own even in this pass.
System::IThreadInvoker *CPreProAppModel::GetThreadInvoker() {
    return m_owner.GetOwnModel().GetThreadInvoker();
}

System::ITimerProvider *CPreProAppModel::GetTimerProvider() {
    return m_owner.GetOwnModel().GetTimerProvider();
}

Runtime::IDynamicObject *CLinkAppModel::FindObject(const char *id) {
    return m_owner.FindActiveObject(id);
}

System::IThreadInvoker *CLinkAppModel::GetThreadInvoker() {
    return m_owner.GetOwnModel().GetThreadInvoker();
}

System::ITimerProvider *CLinkAppModel::GetTimerProvider() {
    return m_owner.GetOwnModel().GetTimerProvider();
}

} // namespace Wexel::AppEngine
