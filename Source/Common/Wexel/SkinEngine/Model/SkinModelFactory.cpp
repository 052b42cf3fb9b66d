/*
 * Drives the two parsing passes over a model document and the build that ends the second. Handler
 * tables bind element names to member functions: the pre-parse handlers feed identifiers into the
 * used names, and the full-pass handlers create objects and fill command queues. The end of MODEL
 * calls BuildModel, which drains those queues in a fixed order around collection preparation and
 * script compilation, then clears the factory for the next document. Names, dictionary and script
 * engine come from the active model, while created objects, refresh times and the enable state
 * belong to the own model.
 */
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"

#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/Threads/RefreshTime.h"
#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/DataModel/Formula/ParametrizedFormulaBuilder.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/AppScriptEngine.h"
#include "Wexel/SkinEngine/Model/CustomActionType.h"
#include "Wexel/SkinEngine/Model/SkinCollection.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Model/StateParam.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"

#include <cfloat>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace Wexel::AppEngine {

namespace {

// The largest double as "%f" writes it, with a point whatever the locale.
std::string LargestDoubleText() {
    // "%f" prints DBL_MAX as 309 digits, a separator and 6 decimals, 316 characters with a
    // one-byte separator, so 400 leaves room for the terminator.
    std::vector<char> buffer(400);
    std::snprintf(buffer.data(), buffer.size(), "%f", DBL_MAX);
    const char separator = *std::localeconv()->decimal_point;
    if (separator != '.' && separator != '\0')
        if (char *found = std::strchr(buffer.data(), separator))
            *found = '.';
    return buffer.data();
}

// Every name of one kind that a parametrized formula refers to.
void ForEachName(Containers::IConstValueIterator<const char *> *names, ISkinModelExposure &target) {
    // Takes ownership of the iterator, so callers can pass a freshly created one straight in; null
    // counts as an empty list.
    std::unique_ptr<Containers::IConstValueIterator<const char *>> owned(names);
    if (!owned)
        return;
    for (owned->Reset(); !owned->IsDone(); owned->Next())
        target.AddExposed(owned->GetValue());
}

} // namespace

CSkinModelFactory::CSkinModelFactory(Core::IMessageLog *log, CSkinParser *parser, ISkinModel *ownModel,
                                     ISkinModel *outerModel)
    : m_persistentIds(std::make_unique<CSkinModelExposure>()), m_log(log), m_parser(parser), m_ownModel(ownModel),
      m_savedVariables(&parser->GetVariables()) {
    // Fills the cached dictionary and name-set pointers, which are null until this call and which
    // the handlers use without checking.
    SetOuterModel(outerModel);
    m_savedVariables.SetValue("_PARAM_MAX_", LargestDoubleText().c_str());
    RegisterModelHandlers();
}

CSkinModelFactory::~CSkinModelFactory() {
    Reset();
}

// The script engine calls go to the active model, so a factory with an outer model shares that
// model's engine instead of having one of its own.
IAppScriptEngineFactory *CSkinModelFactory::SetScriptEngineFactory(IAppScriptEngineFactory *factory) {
    return ActiveModel().SetScriptEngineFactory(factory);
}

IAppScriptEngine *CSkinModelFactory::GetOrCreateScriptEngine() {
    return ActiveModel().GetOrCreateScriptEngine();
}

IAppScriptEngine *CSkinModelFactory::GetScriptEngine() {
    return ActiveModel().GetScriptEngine();
}

// The three cached pointers must follow the active model, so the outer model is changed only
// through here. Null makes the own model active again. Names already marked stay in the set they
// were added to.
void CSkinModelFactory::SetOuterModel(ISkinModel *outerModel) {
    m_outerModel = outerModel;
    ISkinModel &active = ActiveModel();
    m_dictionary = &active.GetObjectsDictionary();
    m_usedNames = &active.GetUsedNamesExposure();
    m_exposedNames = &active.GetExposedObjectsExposure();
}

void CSkinModelFactory::Reset() {
    m_persistentIds->Clear();
    m_preParsed = false;
    m_scriptSources.clear();
    m_preLinkCommands.clear();
    // The list holds plain pointers, so clearing it deletes no collection; the command lists, in
    // contrast, delete their commands.
    m_pendingCollections.clear();
    m_collectionCountCommands.clear();
    m_currentCollection = nullptr;
    m_currentForEach = nullptr;
    m_linkCommands.clear();
}

ISkinModel &CSkinModelFactory::ActiveModel() const {
    return m_outerModel ? *m_outerModel : *m_ownModel;
}

IAppObjectsDictionary &CSkinModelFactory::Dictionary() const {
    return *m_dictionary;
}

// An empty identifier is unused even when the set holds "*", so an element without an id is not
// taken for a used one.
bool CSkinModelFactory::IsUsed(const std::string &id) const {
    return !id.empty() && m_usedNames->IsExposed(id.c_str());
}

void CSkinModelFactory::Log(int type, const char *text) {
    if (m_log)
        m_log->AddMessage(type, text, 0);
}

void CSkinModelFactory::RestoreParserVariables() {
    std::unique_ptr<Containers::IConstValueIterator<const char *>> names(m_savedVariables.CreateNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char *>> values(m_savedVariables.CreateValuesIterator());
    // The two iterators walk the same container in step, pairing each name with its value.
    // SetVariable is called once per pair, "_PARAM_MAX_" included.
    for (names->Reset(), values->Reset(); !names->IsDone() && !values->IsDone(); names->Next(), values->Next())
        m_parser->SetVariable(names->GetValue(), values->GetValue());
}

// The passes.

template <class Pass> bool CSkinModelFactory::PreParse(Pass pass) {
    // The reset comes before the root name, handlers and variables are set, so that what they set
    // up is still in place when the pass runs.
    m_parser->Reset();
    m_parser->SetRootElementName("MODEL");
    Log(Core::IMessageLog::kInfo, "Pre-Parsing the model...");
    RegisterPreParseHandlers();
    RestoreParserVariables();
    // The outcome is kept for Parse, which does not run the pre-parse again once it has succeeded;
    // Reset, and so the end of a build, clears it.
    m_preParsed = pass();
    return m_preParsed;
}

// Both passes arrive as callables, so files and texts share this sequence. The build happens
// inside pass(), when the parser reaches the end of MODEL.
template <class Pass, class PrePass> bool CSkinModelFactory::Parse(Pass pass, PrePass prePass, bool withPrePass) {
    if (m_preParsed || !withPrePass) {
        m_usedNames->AddExposed("*");
    } else if (!prePass()) {
        Log(Core::IMessageLog::kError, "Fatal error: model parsing failed");
        return false;
    }
    Log(Core::IMessageLog::kInfo, "Parsing the model...");
    // The pre-parse may have used this same parser, so the root name, handlers and variables are
    // all set up again for the full pass.
    m_parser->Reset();
    m_parser->SetRootElementName("MODEL");
    RegisterModelHandlers();
    RestoreParserVariables();
    if (!pass()) {
        Log(Core::IMessageLog::kError, "Fatal error: model parsing failed");
        return false;
    }
    return true;
}

bool CSkinModelFactory::PreParseModel(const char *path) {
    return PreParse([&] { return m_parser->ParseFile(path); });
}

bool CSkinModelFactory::PreParseModelText(const char *text) {
    return PreParse([&] { return m_parser->ParseString(text); });
}

// With a pre-pass the file is read twice, so it must hold the same document both times:
// identifiers that appear only in the second reading were never marked as used.
bool CSkinModelFactory::ParseModel(const char *path, bool prePass) {
    return Parse([&] { return m_parser->ParseFile(path); }, [&] { return PreParseModel(path); }, prePass);
}

bool CSkinModelFactory::ParseModelText(const char *text, bool prePass) {
    return Parse([&] { return m_parser->ParseString(text); }, [&] { return PreParseModelText(text); }, prePass);
}

void CSkinModelFactory::RegisterModelHandlers() {
    struct CStart {
        const char *element;
        bool (CSkinModelFactory::*handler)(const Attributes &);
    };
    // The table is static and holds member pointers, so it is built once and shared by all
    // factories; each registration below supplies its own "this".
    static const CStart handlers[] = {
        {"MODEL", &CSkinModelFactory::BeginModel},
        {"PARAM", &CSkinModelFactory::BeginParam},
        {"CURVE", &CSkinModelFactory::BeginCurve},
        {"SURFACE", &CSkinModelFactory::BeginSurface},
        {"STRING", &CSkinModelFactory::BeginString},
        {"PROPERTY", &CSkinModelFactory::BeginProperty},
        {"GROUP", &CSkinModelFactory::BeginGroup},
        {"CURVE_VALUE_PARAM", &CSkinModelFactory::BeginCurveValueParam},
        {"SURFACE_VALUE_PARAM", &CSkinModelFactory::BeginSurfaceValueParam},
        {"PERSISTENT_PARAMS", &CSkinModelFactory::BeginPersistentObjects},
        {"PERSISTENT_OBJECTS", &CSkinModelFactory::BeginPersistentObjects},
        {"EXPOSED_OBJECTS", &CSkinModelFactory::BeginExposedObjects},
        {"FORMULA_PARAM", &CSkinModelFactory::BeginFormulaParam},
        {"FORMULA_CURVE", &CSkinModelFactory::BeginFormulaCurve},
        {"FORMULA_SURFACE", &CSkinModelFactory::BeginFormulaSurface},
        {"PARAM_LINK", &CSkinModelFactory::BeginParamLink},
        {"PARAM_TO_STRING_LINK", &CSkinModelFactory::BeginParamToStringLink},
        {"PARAM_MULTI_LINK", &CSkinModelFactory::BeginParamMultiLink},
        {"PARAM_CONNECTION", &CSkinModelFactory::BeginParamConnection},
        {"CURVE_LINK", &CSkinModelFactory::BeginCurveLink},
        {"CURVE_MULTI_LINK", &CSkinModelFactory::BeginCurveMultiLink},
        {"SURFACE_LINK", &CSkinModelFactory::BeginSurfaceLink},
        {"STRING_LINK", &CSkinModelFactory::BeginStringLink},
        {"STRING_MULTI_LINK", &CSkinModelFactory::BeginStringMultiLink},
        {"PROPERTY_LINK", &CSkinModelFactory::BeginPropertyLink},
        {"SCRIPT", &CSkinModelFactory::BeginScript},
        {"ACTION", &CSkinModelFactory::BeginAction},
        {"FUNCTION_INVOKE_ACTION", &CSkinModelFactory::BeginFunctionInvokeAction},
        {"ACTION_TRIGGER", &CSkinModelFactory::BeginActionTrigger},
        {"TIMER", &CSkinModelFactory::BeginTimer},
    };
    for (const CStart &start : handlers)
        m_parser->AddStartHandler(start.element, this, start.handler);
    // The end of MODEL is what starts the build. A reader whose root is another element has to
    // call BuildModel itself.
    m_parser->AddEndHandler("MODEL", this, &CSkinModelFactory::BuildModel);
    m_parser->AddStartHandler("COLLECTION", this, &CSkinModelFactory::BeginCollection);
    m_parser->AddEndHandler("COLLECTION", this, &CSkinModelFactory::EndCollection);
    m_parser->AddStartHandler("FOREACH", this, &CSkinModelFactory::BeginForEach);
    m_parser->AddEndHandler("FOREACH", this, &CSkinModelFactory::EndForEach);
#ifndef WEXEL_SKIN_WITHOUT_SYSTEM_TIMERS
    // With the macro defined, the timed elements get no full-pass handlers from here, though the
    // pre-parse table still marks the names they refer to.
    RegisterTimedElementHandlers();
#endif
}

void CSkinModelFactory::RegisterPreParseHandlers() {
    struct CStart {
        const char *element;
        bool (CSkinModelFactory::*handler)(const Attributes &);
    };
    // An element that refers to other objects needs an entry here as well as in the full-pass
    // table. Without one, its targets are not marked on its account and may never be created.
    static const CStart handlers[] = {
        {"MODEL", &CSkinModelFactory::PreParseModelStart},
        {"PARAM", &CSkinModelFactory::MarkObjectUsed},
        {"CURVE", &CSkinModelFactory::MarkObjectUsed},
        {"SURFACE", &CSkinModelFactory::MarkObjectUsed},
        {"STRING", &CSkinModelFactory::MarkObjectUsed},
        {"PROPERTY", &CSkinModelFactory::MarkObjectUsed},
        {"PARAM_LINK", &CSkinModelFactory::MarkLinkEnds},
        {"PARAM_TO_STRING_LINK", &CSkinModelFactory::MarkLinkEnds},
        {"CURVE_LINK", &CSkinModelFactory::MarkLinkEnds},
        {"SURFACE_LINK", &CSkinModelFactory::MarkLinkEnds},
        {"STRING_LINK", &CSkinModelFactory::MarkLinkEnds},
        {"PARAM_ANIMATED_LINK", &CSkinModelFactory::MarkLinkEnds},
        {"PROPERTY_LINK", &CSkinModelFactory::MarkLinkEnds},
        {"PARAM_MULTI_LINK", &CSkinModelFactory::MarkMultiLinkEnds},
        {"CURVE_MULTI_LINK", &CSkinModelFactory::MarkMultiLinkEnds},
        {"STRING_MULTI_LINK", &CSkinModelFactory::MarkMultiLinkEnds},
        {"PARAM_CONNECTION", &CSkinModelFactory::MarkConnectionEnds},
        {"FUNCTION_INVOKE_ACTION", &CSkinModelFactory::MarkInvokedFunction},
        {"ACTION_TRIGGER", &CSkinModelFactory::MarkTrigger},
        {"PARAM_ANIMATOR", &CSkinModelFactory::MarkWatchedParam},
        {"CURVE_FROM_PARAM_OVER_TIME", &CSkinModelFactory::MarkWatchedParam},
        {"SURFACE_FROM_CURVE_OVER_TIME", &CSkinModelFactory::MarkWatchedCurve},
        {"CURVE_VALUE_PARAM", &CSkinModelFactory::MarkCurveValueParam},
        {"SURFACE_VALUE_PARAM", &CSkinModelFactory::MarkSurfaceValueParam},
        {"FORMULA_PARAM", &CSkinModelFactory::MarkFormulaParam},
        {"FORMULA_CURVE", &CSkinModelFactory::MarkFormulaCurve},
        {"FORMULA_SURFACE", &CSkinModelFactory::MarkFormulaSurface},
        {"PERSISTENT_PARAMS", &CSkinModelFactory::MarkIdLists},
        {"PERSISTENT_OBJECTS", &CSkinModelFactory::MarkIdLists},
        {"EXPOSED_OBJECTS", &CSkinModelFactory::MarkIdLists},
        {"GROUP", &CSkinModelFactory::MarkGroup},
        {"SCRIPT", &CSkinModelFactory::MarkRequires},
        {"ACTION", &CSkinModelFactory::PreParseAction},
    };
    for (const CStart &start : handlers)
        m_parser->AddStartHandler(start.element, this, start.handler);
    m_parser->AddStartHandler("COLLECTION", this, &CSkinModelFactory::PreBeginCollection);
    m_parser->AddEndHandler("COLLECTION", this, &CSkinModelFactory::PreEndCollection);
    // FOREACH starts like COLLECTION in this pass, but each has its own end handler because their
    // contents are replayed differently.
    m_parser->AddStartHandler("FOREACH", this, &CSkinModelFactory::PreBeginCollection);
    m_parser->AddEndHandler("FOREACH", this, &CSkinModelFactory::PreEndForEach);
}

// The pre-parse handlers: each marks the identifiers its element refers to.

void CSkinModelFactory::MarkAttributeUsed(const Attributes &attributes, const char *attributeName) {
    // The value is added as one identifier and is not split at ';'; attributes that hold lists go
    // through AddIdList instead.
    if (const char *value = attributes.GetValue(attributeName))
        m_usedNames->AddExposed(value);
}

bool CSkinModelFactory::PreParseModelStart(const Attributes &attributes) {
    m_ownModel->SetName(attributes.GetValue("id"));
    return true;
}

bool CSkinModelFactory::MarkObjectUsed(const Attributes &attributes) {
    // Being declared does not make an object used. Only a persistent or exposed one marks itself;
    // any other waits for some element to refer to it.
    if (attributes.IsValueEqual("persistent", "true") || attributes.IsValueEqual("exposed", "true"))
        MarkAttributeUsed(attributes, "id");
    return true;
}

bool CSkinModelFactory::MarkLinkEnds(const Attributes &attributes) {
    Core::CString from;
    Core::CString to;
    // An incomplete link marks neither end, yet the handler still returns true, so the pre-parse
    // goes on to collect the remaining names.
    if (ReadLinkEnds(attributes, from, to)) {
        m_usedNames->AddExposed(from.GetCString());
        m_usedNames->AddExposed(to.GetCString());
    }
    return true;
}

bool CSkinModelFactory::MarkMultiLinkEnds(const Attributes &attributes) {
    // The null target stands for the used names, so each item of "a;b" is marked there.
    AddIdList(attributes.GetValue("from"), nullptr);
    AddIdList(attributes.GetValue("to"), nullptr);
    return true;
}

bool CSkinModelFactory::MarkConnectionEnds(const Attributes &attributes) {
    Core::CString id1;
    Core::CString id2;
    if (ReadConnectionEnds(attributes, id1, id2)) {
        m_usedNames->AddExposed(id1.GetCString());
        m_usedNames->AddExposed(id2.GetCString());
    }
    return true;
}

bool CSkinModelFactory::MarkInvokedFunction(const Attributes &attributes) {
    if (!attributes.IsValueEqual("function", "OpenUrl"))
        return true;
    const char *url = attributes.GetValue("arg_url");
    const std::size_t length = url ? std::strlen(url) : 0;
    // A value in single quotes is text, not an identifier: 'home' has length 6 with a quote at
    // both ends and is skipped, while home is marked. Requiring length 2 keeps a lone quote from
    // serving as both ends.
    const bool literal = length >= 2 && url[0] == '\'' && url[length - 1] == '\'';
    if (!literal)
        MarkAttributeUsed(attributes, "arg_url");
    return true;
}

bool CSkinModelFactory::MarkTrigger(const Attributes &attributes) {
    MarkAttributeUsed(attributes, "action_id");
    AddIdList(attributes.GetValue("event_id"), nullptr);
    AddIdList(attributes.GetValue("event_ids"), nullptr);
    // The result is held back rather than returned at once, so the "requires" list is still marked
    // when the condition formula is invalid.
    bool result = true;
    if (const char *condition = attributes.GetValue("condition_formula"))
        result = MarkFormulaIdsUsed("ACTION_TRIGGER",
                                    TParametrizedFunctionFormulaBuilder<Math::IConstant>::CreateFromFormula(condition));
    AddIdList(attributes.GetValue("requires"), nullptr);
    return result;
}

bool CSkinModelFactory::MarkWatchedParam(const Attributes &attributes) {
    // The watched parameter is marked even when the watching object itself turns out to be unused.
    // This may create an object too many, but never leaves a used watcher without its source.
    MarkAttributeUsed(attributes, "param_id");
    return MarkObjectUsed(attributes);
}

bool CSkinModelFactory::MarkWatchedCurve(const Attributes &attributes) {
    MarkAttributeUsed(attributes, "curve_id");
    return MarkObjectUsed(attributes);
}

bool CSkinModelFactory::MarkCurveValueParam(const Attributes &attributes) {
    MarkAttributeUsed(attributes, "curve_id");
    MarkAttributeUsed(attributes, "x_param_id");
    return MarkObjectUsed(attributes);
}

bool CSkinModelFactory::MarkSurfaceValueParam(const Attributes &attributes) {
    MarkAttributeUsed(attributes, "surface_id");
    MarkAttributeUsed(attributes, "x_param_id");
    MarkAttributeUsed(attributes, "y_param_id");
    return MarkObjectUsed(attributes);
}

template <class Formula> bool CSkinModelFactory::MarkFormulaIdsUsed(const char *id, Formula *formula) {
    // Owns the formula from here on, so callers pass the builder's result directly. Null means
    // that no formula could be built; the id then serves only to name the element in the message,
    // which is why a trigger passes its element name.
    std::unique_ptr<Formula> owned(formula);
    if (!owned) {
        Log(Core::IMessageLog::kError, std::string(id) + ": cannot create object (invalid formula)");
        return false;
    }
    // Constants, curves and surfaces are separate name lists but end up in one set, since the used
    // names do not record an object's kind.
    ForEachName(owned->GetConstantParameterNames(), *m_usedNames);
    ForEachName(owned->GetCurveParameterNames(), *m_usedNames);
    ForEachName(owned->GetSurfaceParameterNames(), *m_usedNames);
    return true;
}

bool CSkinModelFactory::MarkFormulaParam(const Attributes &attributes) {
    const char *id = attributes.GetValue("id");
    bool result = true;
    // Without an id the formula is not even built, so an invalid one goes unreported in this pass.
    if (id && *id)
        result = MarkFormulaIdsUsed(id, TParametrizedFunctionFormulaBuilder<Math::IConstant>::CreateFromFormula(
                                            attributes.GetValue("formula")));
    // MarkObjectUsed stands on the left so that it runs even after a bad formula; the formula's
    // failure still becomes the handler's result.
    return MarkObjectUsed(attributes) && result;
}

bool CSkinModelFactory::MarkFormulaCurve(const Attributes &attributes) {
    const char *id = attributes.GetValue("id");
    bool result = true;
    if (id && *id)
        result = MarkFormulaIdsUsed(
            id, CParametrizedFunctionFormulaBuilder::CreateFromFormula(attributes.GetValue("formula"), "x"));
    return MarkObjectUsed(attributes) && result;
}

bool CSkinModelFactory::MarkFormulaSurface(const Attributes &attributes) {
    const char *id = attributes.GetValue("id");
    bool result = true;
    if (id && *id)
        result = MarkFormulaIdsUsed(
            id, CParametrizedBinaryFunctionFormulaBuilder::CreateFromFormula(attributes.GetValue("formula"), "x", "y"));
    return MarkObjectUsed(attributes) && result;
}

bool CSkinModelFactory::MarkIdLists(const Attributes &attributes) {
    // Both attribute names are read for persistent and exposed lists alike, so either spelling
    // marks its items whichever of these elements carries it.
    AddIdList(attributes.GetValue("object_ids"), nullptr);
    AddIdList(attributes.GetValue("param_ids"), nullptr);
    return true;
}

bool CSkinModelFactory::MarkGroup(const Attributes &attributes) {
    // Members are marked whether or not the group itself is used; the group then follows the same
    // rule as a single object.
    AddIdList(attributes.GetValue("object_ids"), nullptr);
    return MarkObjectUsed(attributes);
}

bool CSkinModelFactory::MarkRequires(const Attributes &attributes) {
    AddIdList(attributes.GetValue("requires"), nullptr);
    return true;
}

// The model element and the build.

bool CSkinModelFactory::ApplyModelAttributes(const Attributes &attributes, bool preCompile) {
    // Remembered for BuildModel, which runs later from a handler that takes no arguments.
    m_preCompile = preCompile;
    // The own model stays disabled while its objects are created and linked. Only a build that is
    // not a prototype enables it again.
    m_ownModel->Enable(false);
    const int refreshTime = attributes.GetIntValue("refresh_time_ms", -1);
    ForEachObject(m_ownModel->GetObjectsDictionary(), [&](const char *id, Runtime::IDynamicObject &object) {
        auto *refreshed = Runtime::GetInterface<Core::IRefreshTime>(object);
        if (!refreshed)
            return;
        // An object's own attribute wins over the model-wide one. With refresh_time_ms 50 and
        // osc_refresh_time 20, "osc" gets 20 and the other refreshable objects get 50. The value
        // -1 stands for an absent attribute, so objects with neither keep their time.
        const int own = attributes.GetIntValue((std::string(id) + "_refresh_time").c_str(), -1);
        if (own != -1)
            refreshed->SetRefreshTime(own);
        else if (refreshTime != -1)
            refreshed->SetRefreshTime(refreshTime);
    });
    m_ownModel->SetName(attributes.GetValue("id"));
    // Only a model without an outer one publishes "alive", and only if something refers to it. Any
    // object already under that name is removed first, so that the new switch can take the name.
    if (!m_outerModel && m_usedNames->IsExposed("alive")) {
        m_ownModel->RemoveObject("alive");
        // The parameter keeps no copy of the state: it reads and sets the model's enable flag
        // through the two functions and is given the model's event for changes made elsewhere.
        auto *alive = CreateStateParam<Core::IEnable, bool>(
            *m_ownModel, [](Core::IEnable &model) { return model.IsEnabled(); },
            [](Core::IEnable &model, bool enable) { model.Enable(enable); }, &m_ownModel->GetEnableChangedEvent(),
            StateParamInfo("alive", DataModel::Objects::ParamType::Boolean, 0, 1, 1, "asleep;alive", nullptr));
        m_ownModel->AddParamWrapper("alive", alive, m_usedNames, 1);
    }
    return true;
}

bool CSkinModelFactory::RunCommands(Commands &commands) {
    bool result = true;
    // Execute comes first in the expression, so a failed command does not keep later ones from
    // running. Going by index and asking for the size each turn also lets a command append to this
    // very list while it runs; the addition is executed in the same sweep.
    for (std::size_t i = 0; i < commands.size(); ++i)
        result = commands[i]->Execute() && result;
    commands.clear();
    return result;
}

bool CSkinModelFactory::BuildModel() {
    bool result = true;
    ISkinModel &active = ActiveModel();
    // Null when no script engine has been created, in which case every script step below is
    // skipped.
    IAppScriptEngine *engine = active.GetScriptEngine();
    // Publishes the own objects in the outer dictionary before any queue runs, because the
    // commands' identifiers are looked up there and not in the own model.
    if (m_outerModel)
        ForEachObject(m_ownModel->GetObjectsDictionary(), [&](const char *id, Runtime::IDynamicObject &object) {
            m_outerModel->GetObjectsDictionary().Add(id, &object, 0);
        });
    Log(Core::IMessageLog::kInfo, "Pre-Linking objects (managing dynamic collections)...");
    result = RunCommands(m_preLinkCommands) && result;
    // An item's real build skips this block; it is for a model without an outer one and for
    // prototype builds.
    if (!m_outerModel || m_preCompile) {
        Log(Core::IMessageLog::kInfo, "Pre-Compiling Collections...");
        for (CSkinCollectionBase *collection : m_pendingCollections)
            result = collection->Prepare() && result;
        if (engine && !m_outerModel) {
            Log(Core::IMessageLog::kInfo, "Pre-Compiling Script Model...");
            // The exposed objects are registered in the model only further down, so the script
            // engine gets a temporary dictionary here. It joins the objects whose names are marked
            // exposed with those the model already exposes.
            CAppObjectsDictionary scriptObjects;
            ForEachObject(active.GetObjectsDictionary(), [&](const char *id, Runtime::IDynamicObject &object) {
                if (m_exposedNames->IsExposed(id))
                    scriptObjects.Add(id, &object, 0);
            });
            ForEachObject(active.GetExposedObjects(),
                          [&](const char *id, Runtime::IDynamicObject &object) { scriptObjects.Add(id, &object, 0); });
            result = engine->PreCompileScriptModel(scriptObjects) && result;
        }
        if (!m_preCompile) {
            // Two loops, not one: every prototype is disconnected before the first is released, so
            // none is released while another in the list is still connected.
            for (CSkinCollectionBase *collection : m_pendingCollections)
                collection->DisconnectPrototype();
            for (CSkinCollectionBase *collection : m_pendingCollections)
                collection->ReleasePrototype();
        }
    }
    m_pendingCollections.clear();
    if (!m_preCompile) {
        Log(Core::IMessageLog::kInfo, "Storing objects information...");
        // Walks the own model's objects but stores them in the active model, so an item's
        // persistent and exposed objects become known to the outer model. Prototypes skip this and
        // leave no trace there.
        ForEachObject(m_ownModel->GetObjectsDictionary(), [&](const char *id, Runtime::IDynamicObject &object) {
            if (m_persistentIds->IsExposed(id))
                active.AddPersistentObject(id, &object, true);
            if (m_exposedNames->IsExposed(id))
                active.AddExposedObject(id, &object);
        });
        if (engine) {
            // The script model covers the whole document, so only the model without an outer one
            // builds it; an item goes straight to compiling scripts on the shared engine.
            if (!m_outerModel) {
                Log(Core::IMessageLog::kInfo, "Building Script Model...");
                result = engine->BuildScriptModel(active.GetExposedObjects()) && result;
            }
            Log(Core::IMessageLog::kInfo, "Compiling Scripts...");
            result = engine->CompileScripts(m_log) && result;
        }
    }
    Log(Core::IMessageLog::kInfo, "Setting up collections count...");
    // Items whose content failed to build fail the build too.
    if (!m_preCompile && result)
        result = RunCommands(m_collectionCountCommands) && result;
    m_collectionCountCommands.clear();
    Log(Core::IMessageLog::kInfo, "Linking objects...");
    // Links follow the counts because an item built with this model as its outer one adds its
    // objects to this dictionary, where a link may look for them.
    result = RunCommands(m_linkCommands) && result;
    Log(Core::IMessageLog::kInfo, "Executing Post Build Commands");
    result = RunCommands(m_postBuildCommands) && result;
    Log(Core::IMessageLog::kInfo, "Cleaning...");
    // Leaves m_preCompile and the pending state alone, since both are still read below.
    Reset();
    if (!m_preCompile) {
        // The state is restored while the model is still disabled, so it wakes with the saved
        // values. The pointer is neither owned nor cleared here, so the state must outlive every
        // build that may use it.
        if (m_pendingState)
            m_ownModel->RestoreState(*m_pendingState, false);
        // Enabling does not depend on the result: a model whose build reported failures is
        // switched on too.
        m_ownModel->Enable(true);
    }
    return result;
}

bool CSkinModelFactory::BuildRecordedContent(IParsedTemplate &content, const Attributes &itemAttributes,
                                             bool preCompile) {
    RestoreParserVariables();
    // Stands in for the MODEL start tag. The attributes are empty, so no refresh time is changed,
    // but the own model is disabled and the prototype flag is set for BuildModel.
    bool result = ApplyModelAttributes(Containers::CNamedAttributes(), preCompile);
    result = m_parser->PlayRecordedContent(content, itemAttributes) && result;
    // BuildModel stands on the left so that it runs even when playing the content failed;
    // otherwise the queued commands would remain for the next build.
    return BuildModel() && result;
}

void CSkinModelFactory::AddPersistentId(const char *idOrPattern) {
    // Parents are added as well: "eq.gain" also makes an object named "eq" persistent. The names
    // are matched against the own model's objects during the build, so the call has to come before
    // it.
    m_persistentIds->AddExposed(idOrPattern);
}

void CSkinModelFactory::AddLinkCommand(BuildCommand *command) {
    m_linkCommands.emplace_back(command);
}

void CSkinModelFactory::AddPostBuildCommand(BuildCommand *command) {
    // These commands run after all links, so they can count on connected objects, but before a
    // pending state is restored and the model is enabled.
    m_postBuildCommands.emplace_back(command);
}

} // namespace Wexel::AppEngine
