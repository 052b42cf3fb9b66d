#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Wexel::Core {
class ICapture;
class IEnable;
class IMessageLog;
class IRefreshTime;
} // namespace Wexel::Core

namespace Wexel::DataModel {
class IObjectInfo;
class IReverse;
template <class T, class IInfo> class TICaptureObjectWrapper;
namespace Objects {
class IConstParamInfo;
class CParamInfo;
class CMultipleCaptureCurveLink;
class CMultipleCaptureParamLink;
class CMultipleCaptureStringLink;
class CParamValueToText;
class IParamInfo;
} // namespace Objects
} // namespace Wexel::DataModel

namespace Wexel::Runtime {
class IDynamicObject;
}

namespace Wexel::AppEngine {

class CCollectionItemBudget;
class CCustomActionType;
class CForEachSkinCollection;
class CModelState;
class CSkinCollection;
class CSkinCollectionBase;
class CSkinModelExposure;
class CSkinParser;
class IParsedTemplate;
class ISkinCollectionItemFactory;
class CUnaskedDialogs;
class IAppObjectsDictionary;
class IAppScriptEngine;
class IAppScriptEngineFactory;
class ISkinModel;
class ICustomActionFactory;
class ISkinModelExposure;

// Reads the MODEL part of a document into a skin model. It owns neither the parser nor the model:
// it registers one handler per model element on the parser and reads the document in two passes.
// The pre-parse pass only collects the identifiers the document refers to (the model's used
// names); the full pass creates objects, each only when its identifier is used, and queues the
// connections to other objects by identifier. At the end of MODEL (in a skin, once at the end of
// SKIN, so that the interface's objects join the build) the build connects them and enables the
// model.
//
// Built for a part of another skin, or for a collection's item, the factory has an outer model:
// the objects it creates then live in its own model, but identifiers are looked up, marked used
// and exposed in the outer one.
class CSkinModelFactory {
public:
    using BuildCommand = Core::TIReturnCommand<bool>;

    // The parser's variables at this moment, and "_PARAM_MAX_" (the largest double, printed
    // "%f"), are put into the parser before every pass: each parse forgets its variables.
    CSkinModelFactory(Core::IMessageLog *log, CSkinParser *parser, ISkinModel *ownModel, ISkinModel *outerModel);
    CSkinModelFactory(const CSkinModelFactory &) = delete;
    CSkinModelFactory &operator=(const CSkinModelFactory &) = delete;
    virtual ~CSkinModelFactory();

    // Forwarded to the active model (the outer one when set); gives the previous factory.
    virtual IAppScriptEngineFactory *SetScriptEngineFactory(IAppScriptEngineFactory *factory);
    IAppScriptEngine *GetOrCreateScriptEngine();
    IAppScriptEngine *GetScriptEngine();

    void SetOuterModel(ISkinModel *outerModel);
    // The capture of the skin's user interface that triggers hold while their action runs (null:
    // none, as for a model file read alone).
    void SetUICapture(Core::ICapture *capture) { m_uiCapture = capture; }
    // The skin's count of the dialogs no gesture asked for, which the triggers made from now on
    // hold while their action runs (null: none, as for a model file read alone).
    void SetUnaskedDialogs(std::shared_ptr<CUnaskedDialogs> dialogs) { m_unaskedDialogs = std::move(dialogs); }

    // The ACTION elements whose "type" is the name are made by the factory, which first gets the
    // factory's log. False, without a message, for an empty or taken name (an owned factory is then
    // deleted at once).
    bool RegisterCustomActionFactory(const char *typeName, ICustomActionFactory *factory, bool owned);
    bool UnregisterCustomActionFactory(const char *typeName);

    // For custom actions while they are made and connected.
    Core::IMessageLog *GetMessageLog() const { return m_log; }
    ISkinModel &GetOwnModel() const { return *m_ownModel; }
    // Where identifiers are looked up: the outer model when there is one, else the own.
    ISkinModel &GetActiveModel() const { return ActiveModel(); }
    ISkinModelExposure *GetUsedNames() const { return m_usedNames; }
    // The names the scripts require ("requires" lists), which the model exposes to them.
    ISkinModelExposure *GetExposedNames() const { return m_exposedNames; }
    bool IsUsedIdentifier(const char *id) const { return id && IsUsed(id); }
    void MarkUsed(const char *id);
    // The object registered under the identifier in the active dictionary, or null (no message).
    Runtime::IDynamicObject *FindActiveObject(const char *id) const;
    // A saved state the build restores into the own model at its end (null: none).
    void SetPendingModelState(const CModelState *state) { m_pendingState = state; }

    // Forgets the persistent identifiers and the commands queued since the last build, unrun.
    void Reset();

    bool PreParseModel(const char *path);
    bool PreParseModelText(const char *text);
    // The full pass, after a pre-parse pass when prePass is set and none ran yet; without one
    // every identifier counts as used. A failed pass logs "Fatal error: model parsing failed".
    bool ParseModel(const char *path, bool prePass);
    bool ParseModelText(const char *text, bool prePass);

    // The MODEL start: disables the own model until the build, applies the refresh times, names the
    // model and publishes its "alive" switch when used. A prototype build of a collection item
    // (preCompile) leaves out what reaches beyond the item.
    bool ApplyModelAttributes(const Containers::IConstNamedAttributes &attributes, bool preCompile);
    // The MODEL end: runs the queued commands (pre-link, collection counts, links, post-build),
    // stores the persistent and exposed objects, restores a pending state and enables the model.
    // False when any step failed; every step runs regardless.
    bool BuildModel();
    // A collection item's build: its recorded content played with the item's attributes as if
    // inside a MODEL element, then the build; a prototype (preCompile) leaves out what reaches
    // beyond the item.
    bool BuildRecordedContent(IParsedTemplate &content, const Containers::IConstNamedAttributes &itemAttributes,
                              bool preCompile);

    // COLLECTION and FOREACH: the start handlers create and register the collection (the
    // user-interface pass shares them); the end handlers give it an item factory of the recorded
    // content. Setting a factory takes it over: attached to the collection being read, or deleted
    // when there is none (the element was refused).
    bool BeginCollection(const Containers::IConstNamedAttributes &attributes);
    bool BeginForEach(const Containers::IConstNamedAttributes &attributes);
    bool SetCollectionItemFactory(ISkinCollectionItemFactory *factory);
    bool SetForEachItemFactory(ISkinCollectionItemFactory *factory);
    // What the collections of this document build together; by default made at the first
    // collection, for CCollectionItemBudget::kDefaultItems items within the parser's limits.
    void SetCollectionItemBudget(std::shared_ptr<CCollectionItemBudget> budget);
    std::shared_ptr<CCollectionItemBudget> GetCollectionItemBudget();
    // The COLLECTION or FOREACH being read; null outside one, or when its start was refused.
    CSkinCollectionBase *GetCurrentCollection() const;

    void AddPersistentId(const char *idOrPattern);
    // The lists take the commands over; they run in the build in the order they were added.
    void AddLinkCommand(BuildCommand *command);
    void AddPostBuildCommand(BuildCommand *command);
    // For pre-parse handlers: the attribute's value, when present, becomes a used identifier.
    void MarkAttributeUsed(const Containers::IConstNamedAttributes &attributes, const char *attributeName);

    // The attribute appliers that model and user-interface elements share. A prefix (null: none)
    // goes in front of each attribute name. Those that publish a state of the object do so as a
    // parameter "<id>.<prefix><name>" when the element has an "id" and that identifier is used;
    // their result is that registration's.
    bool ApplyEnabledAttribute(Core::IEnable &object, const Containers::IConstNamedAttributes &attributes,
                               const char *prefix);
    bool ApplyRefreshTimeAttribute(Core::IRefreshTime &object, const Containers::IConstNamedAttributes &attributes,
                                   const char *attributeName);
    bool ApplyReverseAttribute(DataModel::IReverse &object, const Containers::IConstNamedAttributes &attributes,
                               const char *prefix);
    // "value_format" holds flags, width and precision only ("+08.2" gives "%+08.2f"); anything
    // else is warned about and leaves the format as it was.
    bool ApplyValueFormat(DataModel::Objects::CParamValueToText &valueToText,
                          const Containers::IConstNamedAttributes &attributes);
    bool ApplyParamInfoAttributes(DataModel::Objects::IParamInfo &info,
                                  const Containers::IConstNamedAttributes &attributes, const char *prefix);
    bool ApplyNameAndComment(DataModel::IObjectInfo &info, const Containers::IConstNamedAttributes &attributes,
                             const char *prefix);
    // Every ';'-separated item into the set (null: the used names).
    void AddIdList(const char *list, ISkinModelExposure *target);
    // "from" and "to" (or "id1" and "id2"); false, with the element's error, when one is missing.
    bool ReadLinkEnds(const Containers::IConstNamedAttributes &attributes, Core::CString &from, Core::CString &to);
    bool ReadConnectionEnds(const Containers::IConstNamedAttributes &attributes, Core::CString &id1,
                            Core::CString &id2);
    // The trigger condition, one connection per item of "from" and "to", and the enable state.
    bool BindMultiLinkEnds(const Containers::IConstNamedAttributes &attributes,
                           DataModel::Objects::CMultipleCaptureParamLink &link);
    bool BindMultiLinkEnds(const Containers::IConstNamedAttributes &attributes,
                           DataModel::Objects::CMultipleCaptureCurveLink &link);
    bool BindMultiLinkEnds(const Containers::IConstNamedAttributes &attributes,
                           DataModel::Objects::CMultipleCaptureStringLink &link);
    void ApplyPersistentAndExposed(const char *id, const Containers::IConstNamedAttributes &attributes);

    static const char *GetLanguageVersion() { return "2.3"; }

    // For a document whose root is not MODEL (a skin): its reader registers the model elements'
    // handlers of the pass it runs after the parser's reset, and puts the factory's variables back
    // into the parser before each pass.
    void RegisterModelHandlers();
    void RegisterPreParseHandlers();
    void RestoreParserVariables();

private:
    using Attributes = Containers::IConstNamedAttributes;
    using StateInfo = DataModel::Objects::IConstParamInfo;
    using Commands = std::vector<std::unique_ptr<BuildCommand>>;

    template <class Pass> bool PreParse(Pass pass);
    template <class Pass, class PrePass> bool Parse(Pass pass, PrePass prePass, bool withPrePass);
    void Log(int type, const char *text);
    void Log(int type, const std::string &text) { Log(type, text.c_str()); }
    ISkinModel &ActiveModel() const;
    bool IsUsed(const std::string &id) const;
    IAppObjectsDictionary &Dictionary() const;
    bool RunCommands(Commands &commands);
    template <class Link> bool BindLinkEnds(const Attributes &attributes, Link &link);
    // The identifier "<id>.<name>" under which an element publishes a state of its object; empty
    // when the element has no "id" or nothing uses that identifier.
    std::string StateId(const Attributes &attributes, const std::string &name) const;
    // Registers the parameter of a published state in the own model, which owns it.
    bool AddStateParam(const std::string &id, DataModel::TICaptureObjectWrapper<double, StateInfo> *param);

    // Pre-parse handlers.
    bool PreParseModelStart(const Attributes &attributes);
    bool MarkObjectUsed(const Attributes &attributes);
    bool MarkLinkEnds(const Attributes &attributes);
    bool MarkMultiLinkEnds(const Attributes &attributes);
    bool MarkConnectionEnds(const Attributes &attributes);
    bool MarkInvokedFunction(const Attributes &attributes);
    bool MarkTrigger(const Attributes &attributes);
    bool MarkWatchedParam(const Attributes &attributes);
    bool MarkWatchedCurve(const Attributes &attributes);
    bool MarkCurveValueParam(const Attributes &attributes);
    bool MarkSurfaceValueParam(const Attributes &attributes);
    bool MarkFormulaParam(const Attributes &attributes);
    bool MarkFormulaCurve(const Attributes &attributes);
    bool MarkFormulaSurface(const Attributes &attributes);
    bool MarkIdLists(const Attributes &attributes);
    bool MarkGroup(const Attributes &attributes);
    bool MarkRequires(const Attributes &attributes);
    bool PreParseAction(const Attributes &attributes);
    // The content of a collection is replayed with its item variables bound to patterns ("band[*]")
    // that stand for every item.
    bool PreBeginCollection(const Attributes &attributes);
    bool PreEndCollection();
    bool PreEndForEach();
    bool ReplayForUsedNames(bool forEach);
    template <class Formula> bool MarkFormulaIdsUsed(const char *id, Formula *formula);

    // Full-pass handlers: the model itself.
    bool BeginModel(const Attributes &attributes) { return ApplyModelAttributes(attributes, false); }
    // Objects.
    bool BeginParam(const Attributes &attributes);
    bool BeginCurve(const Attributes &attributes);
    bool BeginSurface(const Attributes &attributes);
    bool BeginString(const Attributes &attributes);
    bool BeginProperty(const Attributes &attributes);
    bool BeginGroup(const Attributes &attributes);
    bool BeginCurveValueParam(const Attributes &attributes);
    bool BeginSurfaceValueParam(const Attributes &attributes);
    bool BeginPersistentObjects(const Attributes &attributes);
    bool BeginExposedObjects(const Attributes &attributes);
    // Formulas and objects that follow others over time.
    bool BeginFormulaParam(const Attributes &attributes);
    bool BeginFormulaCurve(const Attributes &attributes);
    bool BeginFormulaSurface(const Attributes &attributes);
    // One connection per variable a formula names: every parameter, then every curve, then every
    // surface, each in the order the formula lists them.
    template <class Object>
    void QueueFormulaVariables(Object &object, const std::vector<std::string> &params,
                               const std::vector<std::string> &curves, const std::vector<std::string> &surfaces);
    // Links. BeginLink reads the ends of a single link, creates it (null when an end is missing)
    // and queues its connections.
    template <class Link> bool BeginLink(const Attributes &attributes, Link *&created);
    // Publishes "<id>.mode" through create when the element's result is still true.
    bool PublishDiffMode(
        const Attributes &attributes, bool result, bool diff,
        std::function<DataModel::TICaptureObjectWrapper<double, StateInfo> *(const DataModel::Objects::CParamInfo &)>
            create);
    bool BeginParamLink(const Attributes &attributes);
    bool BeginParamToStringLink(const Attributes &attributes);
    bool BeginParamMultiLink(const Attributes &attributes);
    bool BeginCurveLink(const Attributes &attributes);
    bool BeginCurveMultiLink(const Attributes &attributes);
    bool BeginSurfaceLink(const Attributes &attributes);
    bool BeginStringLink(const Attributes &attributes);
    bool BeginStringMultiLink(const Attributes &attributes);
    bool BeginPropertyLink(const Attributes &attributes);
    bool BeginParamConnection(const Attributes &attributes);
    // Actions, triggers, timers and scripts.
    bool BeginScript(const Attributes &attributes);
    bool BeginAction(const Attributes &attributes);
    bool BeginFunctionInvokeAction(const Attributes &attributes);
    bool BeginActionTrigger(const Attributes &attributes);
    bool BeginTimer(const Attributes &attributes);
    // The elements of objects that run on the system's timers.
    void RegisterTimedElementHandlers();
    bool BeginParamAnimatedLink(const Attributes &attributes);
    bool BeginCurveFromParamOverTime(const Attributes &attributes);
    bool BeginSurfaceFromCurveOverTime(const Attributes &attributes);
    bool BeginParamAnimator(const Attributes &attributes);
    // Collections.
    bool EndCollection();
    bool EndForEach();
    template <class Collection> bool AttachItemFactory(Collection *&current, ISkinCollectionItemFactory *factory);
    template <class Collection> bool EndRecordedCollection(Collection *&current);
    bool PublishCount(const std::string &id, CSkinCollection *collection, CForEachSkinCollection *forEach,
                      const Attributes &attributes, int initialCount);
    template <class Recorder> bool PublishPaused(const Attributes &attributes, Recorder &recorder);

    Commands m_preLinkCommands;
    std::vector<CSkinCollectionBase *> m_pendingCollections;
    Commands m_collectionCountCommands;
    CSkinCollection *m_currentCollection = nullptr;
    CForEachSkinCollection *m_currentForEach = nullptr;
    std::shared_ptr<CCollectionItemBudget> m_itemBudget;
    std::unique_ptr<Containers::CNamedAttributes> m_recordedAttributes;
    Commands m_linkCommands;
    Commands m_postBuildCommands;
    std::unique_ptr<CSkinModelExposure> m_persistentIds;
    Core::IMessageLog *m_log;
    CSkinParser *m_parser;
    ISkinModel *m_ownModel;
    ISkinModel *m_outerModel = nullptr;
    IAppObjectsDictionary *m_dictionary = nullptr;
    ISkinModelExposure *m_usedNames = nullptr;
    ISkinModelExposure *m_exposedNames = nullptr;
    bool m_preParsed = false;
    Containers::CNamedAttributes m_savedVariables;
    const CModelState *m_pendingState = nullptr;
    bool m_preCompile = false;
    // How many times each script file was preprocessed into this model: its sections are named
    // "<path>#<n>".
    std::map<std::string, int> m_scriptSources;
    std::unordered_map<std::string, std::unique_ptr<CCustomActionType>> m_customActionTypes;
    Core::ICapture *m_uiCapture = nullptr;
    std::shared_ptr<CUnaskedDialogs> m_unaskedDialogs;
};

} // namespace Wexel::AppEngine
