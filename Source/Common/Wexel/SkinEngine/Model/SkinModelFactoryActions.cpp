// The behaviour elements: script files, script and custom actions, URL actions, triggers that run
// an action when an event fires, and periodic timers; and the registry of custom action types.
#include "Wexel/Core/Containers/DocumentPath.h"
#include "Wexel/Core/Ownership/DestroyAdapter.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Formula/ParametrizedFormulaBuilder.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Wexel/SkinEngine/Model/ActionTrigger.h"
#include "Wexel/SkinEngine/Model/AppEngineTimer.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/AppScriptEngine.h"
#include "Wexel/SkinEngine/Model/ConnectCommand.h"
#include "Wexel/SkinEngine/Model/CustomActionType.h"
#include "Wexel/SkinEngine/Model/OpenUrlCommand.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/Model/TextFile.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

namespace {

using namespace DataModel::Objects;

// Null and empty text both count as not given, so a blank attribute is refused just like an absent
// one.
bool IsGiven(const char *value) {
    return value && *value;
}

// Splits at each ';' and keeps empty items: "a;;b" gives "a", "" and "b", and "a;" ends with an
// empty item. A null or empty list still gives one empty item, so a caller that wants none must
// check first, as BeginActionTrigger does.
std::vector<std::string> SplitIdList(const char *list) {
    std::vector<std::string> items;
    std::string current;
    for (const char *c = list; c && *c; ++c) {
        if (*c == ';') {
            items.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    // The last item has no separator behind it, so the loop has not stored it yet.
    items.push_back(current);
    return items;
}

// Takes ownership of the iterator and deletes it on return. The names are copied into strings, so
// they do not depend on the iterator or its source afterwards. A null iterator gives an empty
// list.
std::vector<std::string> FormulaNames(Containers::IConstValueIterator<const char *> *iterator) {
    std::unique_ptr<Containers::IConstValueIterator<const char *>> owned(iterator);
    std::vector<std::string> names;
    if (owned)
        for (owned->Reset(); !owned->IsDone(); owned->Next())
            names.emplace_back(owned->GetValue());
    return names;
}

// The folder and the name joined with a backslash, unless the folder is empty or ends with one.
std::string AppendToPath(const char *folder, const char *name) {
    std::string path = folder ? folder : "";
    // The test for empty must come first, because back() on an empty string is undefined.
    if (!path.empty() && path.back() != '\\')
        path += '\\';
    return path + (name ? name : "");
}

} // namespace

// The registry of custom action types.

bool CSkinModelFactory::RegisterCustomActionFactory(const char *typeName, ICustomActionFactory *factory, bool owned) {
    // The factory gets the log before the name is checked, so this happens for a refused
    // registration too.
    if (factory)
        factory->SetMessageLog(m_log);
    // Built before the checks, so the wrapper receives the factory and the ownership flag on every
    // path; when the name is refused, the unique_ptr destroys the wrapper on return.
    auto type = std::make_unique<CCustomActionType>(*this, typeName ? typeName : "", factory, owned);
    // A name that is already registered keeps its first factory. The null test also shields the
    // lookup, which needs a real string.
    if (!IsGiven(typeName) || m_customActionTypes.count(typeName) != 0)
        return false;
    m_customActionTypes.emplace(typeName, std::move(type));
    return true;
}

// The result tells whether something was removed: false for null and for a name that was not
// registered.
bool CSkinModelFactory::UnregisterCustomActionFactory(const char *typeName) {
    return typeName && m_customActionTypes.erase(typeName) != 0;
}

void CSkinModelFactory::MarkUsed(const char *id) {
    if (id)
        m_usedNames->AddExposed(id);
}

Runtime::IDynamicObject *CSkinModelFactory::FindActiveObject(const char *id) const {
    return id ? Dictionary().GetObject(id, false) : nullptr;
}

// Creates no action itself. It marks the element's object as used and collects what the action
// needs: a script action names its needs in "requires", while a custom type works them out in its
// own PreProcessAction.
bool CSkinModelFactory::PreParseAction(const Attributes &attributes) {
    MarkObjectUsed(attributes);
    const char *type = attributes.GetValue("type");
    if (attributes.IsValueEqual("type", "Script")) {
        // The null target makes AddIdList fill the set of used names; BeginAction later puts the
        // same list into the exposed names instead.
        AddIdList(attributes.GetValue("requires"), nullptr);
        return true;
    }
    // A null type is looked up as "", which RegisterCustomActionFactory never accepts as a name,
    // so the search stays valid and finds nothing.
    const auto found = m_customActionTypes.find(type ? type : "");
    if (!type || found == m_customActionTypes.end()) {
        Log(Core::IMessageLog::kError, std::string(type ? type : "") + ": unkown action type");
        return false;
    }
    return found->second->PreProcessAction(attributes);
}

// The elements.

bool CSkinModelFactory::BeginScript(const Attributes &attributes) {
    const char *source = attributes.GetValue("src");
    if (!source) {
        Log(Core::IMessageLog::kError, "SCRIPT: missing mandatory src attribute.");
        return false;
    }
    IAppScriptEngine *engine = GetOrCreateScriptEngine();
    if (!engine) {
        Log(Core::IMessageLog::kWarning, "SCRIPT: current engine does not supports scripts.");
        return false;
    }
    if (m_outerModel) {
        Log(Core::IMessageLog::kError, "cannot use SCRIPT tag inside of a collection - tag is ignored.");
        return false;
    }
    // The ids a script requires are exposed before the path is checked, so they are recorded even
    // if the file is then skipped.
    AddIdList(attributes.GetValue("requires"), m_exposedNames);
    // The source is relative to the folder of the file being parsed.
    const std::string path = AppendToPath(m_parser->GetCurrentFolder(), source);
    // A path the parser does not permit skips the script but counts as success.
    if (!m_parser->PermitsRead(path.c_str()))
        return true;
    // Without preprocess="true" the engine is given only the path. Otherwise the text is loaded
    // here, its variables are replaced, and the result goes to the engine as a named section.
    if (!attributes.IsValueEqual("preprocess", "true"))
        return engine->AddScriptFile(path.c_str(), m_log);
    char *loaded = nullptr;
    // A script that cannot be read fails its element: the skin would otherwise run without it
    // and report success.
    if (!LoadTextFile(path.c_str(), &loaded, m_log))
        return false;
    // Both text buffers are owned here and released with delete[], also when a later step returns
    // early.
    std::unique_ptr<char[]> text(loaded);
    char *replaced = nullptr;
    m_parser->ReplaceVariables(text ? text.get() : "", &replaced);
    std::unique_ptr<char[]> substituted(replaced);
    // The same file can be read several times with different variable values, so each section
    // needs its own name: the first reading of "a.js" becomes "a.js#1", the second "a.js#2".
    const int count = ++m_scriptSources[path];
    return engine->AddScriptSection((path + "#" + std::to_string(count)).c_str(), substituted ? substituted.get() : "",
                                    m_log);
}

bool CSkinModelFactory::BeginAction(const Attributes &attributes) {
    const char *type = attributes.GetValue("type");
    const char *id = attributes.GetValue("id");
    if (attributes.IsValueEqual("type", "Script")) {
        IAppScriptEngine *engine = GetOrCreateScriptEngine();
        if (!engine) {
            Log(Core::IMessageLog::kError, "no script engine available, cannot use script actions.");
            return false;
        }
        if (!IsGiven(id)) {
            Log(Core::IMessageLog::kError, "cannot create script action, id field is empty");
            return false;
        }
        // Done before the test for use, so the required ids are exposed even when the action
        // itself is not created.
        AddIdList(attributes.GetValue("requires"), m_exposedNames);
        // An action nobody uses is left out without failing the element.
        if (!IsUsed(id))
            return true;
        // In pre-compile mode the script is not compiled and the command stays null, yet the
        // action is still registered, so its id exists in the model.
        Core::ICommand *command = nullptr;
        if (!m_preCompile)
            command = engine->CreateScriptCommand(attributes.GetValue("script"), id, m_parser->GetCurrentFileName(),
                                                  m_parser->GetCurrentLineNumber() - 1);
        auto *action = new CAction(command, true);
        ApplyEnabledAttribute(*action, attributes, nullptr);
        ApplyNameAndComment(action->GetInfoRecord(), attributes, nullptr);
        m_ownModel->AddAction(id, action, m_usedNames, 1);
        ApplyPersistentAndExposed(id, attributes);
        return true;
    }
    const auto found = m_customActionTypes.find(type ? type : "");
    const bool known = type && found != m_customActionTypes.end();
    // The order of the operands matters: without a known type the iterator may be the end of the
    // map and must not be dereferenced.
    const bool result = known && found->second->CreateAction(attributes);
    if (IsGiven(id))
        ApplyPersistentAndExposed(id, attributes);
    if (!known)
        Log(Core::IMessageLog::kError, std::string(type ? type : "") + ": unkown action type");
    return result;
}

bool CSkinModelFactory::BeginFunctionInvokeAction(const Attributes &attributes) {
    const char *id = attributes.GetValue("id");
    if (!IsGiven(id)) {
        Log(Core::IMessageLog::kError, "Cannot create action, id field is empty.");
        return false;
    }
    // This comes before the other attributes are checked, so mistakes in an unused action are not
    // reported.
    if (!IsUsed(id))
        return true;
    const char *function = attributes.GetValue("function");
    if (!IsGiven(function)) {
        Log(Core::IMessageLog::kError, "Cannot create action, 'function' field is empty.");
        return false;
    }
    if (!attributes.IsValueEqual("function", "OpenUrl")) {
        Log(Core::IMessageLog::kError, std::string(function) + ": unkown function");
        return false;
    }
    const char *url = attributes.GetValue("arg_url");
    if (!url) {
        Log(Core::IMessageLog::kError, "Cannot create action, 'arg_url' field is empty.");
        return false;
    }
    auto *command = new COpenUrlFunctionWrapperCommand(Dictionary());
    m_ownModel->AddDisconnect(*command, false);
    // A quoted value is the address itself; anything else is the id of a text object. The literal
    // drops its first and last character: for 'abc', five characters long, three are copied
    // starting at the second.
    if (IsQuotedLiteral(url)) {
        const std::string literal(url + 1, std::strlen(url) - 2);
        auto *text = new CCaptureString(literal.c_str());
        // The model is given the text to own, while the command connects to the object itself, so
        // a literal needs no link command.
        m_ownModel->AddOwnedObject(CoreUtilities::MakeDestroyAdapter(text));
        command->Connect(*text);
    } else {
        // The id is not resolved here: the queued command gets the dictionary and makes the
        // connection when it runs.
        AddLinkCommand(new TConnectByRefCommand<COpenUrlFunctionWrapperCommand, ConstTextObject>(
            Dictionary(), command,
            [](COpenUrlFunctionWrapperCommand &target, ConstTextObject &text) { target.Connect(text); }, url));
    }
    m_ownModel->AddConstAction(id, new CAction(command, true), m_usedNames, 1);
    return true;
}

bool CSkinModelFactory::BeginActionTrigger(const Attributes &attributes) {
    const char *actionId = attributes.GetValue("action_id");
    const char *script = attributes.GetValue("script");
    if (!IsGiven(actionId) && !IsGiven(script)) {
        Log(Core::IMessageLog::kError, "Cannot create action trigger: empty 'action_id' and 'script' attributes.");
        return false;
    }
    const char *eventIds = attributes.GetValue("event_ids");
    // "event_ids" wins over "event_id" when both are given. Whichever is chosen is split at ';'
    // below, so "event_id" may hold a list as well.
    const char *events = IsGiven(eventIds) ? eventIds : attributes.GetValue("event_id");
    if (!IsGiven(events)) {
        Log(Core::IMessageLog::kError, "Cannot create action trigger: 'event_id' field is empty.");
        return false;
    }
    bool result = true;
    // One action serves every trigger created below; it stays null when there is no script or no
    // engine.
    CAction *scriptAction = nullptr;
    if (script) {
        if (IAppScriptEngine *engine = GetOrCreateScriptEngine()) {
            AddIdList(attributes.GetValue("requires"), m_exposedNames);
            // As in BeginAction, pre-compile mode leaves the command null but still creates the
            // action.
            Core::ICommand *command = nullptr;
            if (!m_preCompile)
                command = engine->CreateScriptCommand(script, nullptr, m_parser->GetCurrentFileName(),
                                                      m_parser->GetCurrentLineNumber() - 1);
            scriptAction = new CAction(command, true);
            m_ownModel->AddDisconnect(*scriptAction, true);
        } else {
            Log(Core::IMessageLog::kError, "no script engine available, cannot use script actions.");
        }
    }
    // Held by shared_ptr because all triggers of this element use the same condition object.
    // Without a formula it stays null.
    std::shared_ptr<CActionTrigger::Condition> condition;
    if (const char *formula = attributes.GetValue("condition_formula")) {
        std::unique_ptr<Math::TIParametrizedFunction<Math::IConstant>> built(
            TParametrizedFunctionFormulaBuilder<Math::IConstant>::CreateFromFormula(formula));
        if (built) {
            // The names must be read before built.release() below hands the function over and
            // leaves the pointer null.
            const std::vector<std::string> params = FormulaNames(built->GetConstantParameterNames());
            const std::vector<std::string> curves = FormulaNames(built->GetCurveParameterNames());
            const std::vector<std::string> surfaces = FormulaNames(built->GetSurfaceParameterNames());
            auto parametrized = std::make_shared<CParametrizedCaptureParam>(built.release());
            // Queues the connection of the formula's variables by their names, separately for
            // constants, curves and surfaces.
            QueueFormulaVariables(*parametrized, params, curves, surfaces);
            condition = parametrized;
        } else {
            Log(Core::IMessageLog::kError, "Cannot create action trigger, invalid condition formula.");
            result = false;
        }
    }
    const bool async = attributes.IsValueEqual("async", "true");
    // Each event gets its own trigger: "a.click;b.click" creates two, which share the condition
    // and the script action but are connected to different events.
    for (const std::string &eventId : SplitIdList(events)) {
        auto *trigger = new CActionTrigger(m_ownModel->GetThreadInvoker(), m_uiCapture);
        m_ownModel->AddDisconnectAndPause(*trigger, true);
        trigger->SetAsync(async);
        trigger->SetUnaskedDialogs(m_unaskedDialogs);
        trigger->SetCondition(condition);
        // A script without an engine leaves the trigger without action, unless it names one too.
        if (scriptAction)
            trigger->SetAction(scriptAction);
        else if (IsGiven(actionId))
            AddLinkCommand(new TConnectCommand<CActionTrigger, IConstAction>(
                Dictionary(), trigger, [](CActionTrigger &target, IConstAction *action) { target.SetAction(action); },
                actionId));
        // The event is looked up by id through a link command, so the trigger has no provider
        // until that command runs.
        AddLinkCommand(new TConnectCommand<CActionTrigger, Core::IEventProvider>(
            Dictionary(), trigger, &CActionTrigger::SetEventProvider, eventId.c_str()));
    }
    return result;
}

bool CSkinModelFactory::BeginTimer(const Attributes &attributes) {
    const char *id = attributes.GetValue("id");
    if (!IsGiven(id)) {
        Log(Core::IMessageLog::kError, "Cannot create timer, id field is empty.");
        return false;
    }
    // Every timer read is created, whether anything refers to it or not.
    auto *timer = new CAppEngineTimer(m_ownModel->GetTimerProvider());
    // Besides setting the value, this and the next call can register the states "id.enabled" and
    // "id.refresh_time_ms" if those names are used.
    ApplyEnabledAttribute(*timer, attributes, nullptr);
    ApplyRefreshTimeAttribute(*timer, attributes, "refresh_time_ms");
    // This is the name by which a trigger refers to the timer: a timer with the id "tick" offers
    // the event "tick.elapsed".
    const std::string elapsed = std::string(id) + ".elapsed";
    m_ownModel->AddEventProvider(elapsed.c_str(), &timer->GetElapsedEvent(), m_usedNames, 0);
    // The event registered above is part of the timer, so the model has to keep the timer for as
    // long as it offers the event.
    m_ownModel->AddOwnedObject(CoreUtilities::MakeDestroyAdapter(timer));
    return true;
}

} // namespace Wexel::AppEngine
