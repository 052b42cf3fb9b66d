/*
 * Keeps a skin's runtime objects under string identifiers and derives further objects from them,
 * such as "gain.max" or "gain.value_changed", so that scripts and links can address a property
 * like any other object. A registration passes through Register, which adds the entry, publishes
 * the derived objects, takes ownership and files the object on a list. Enable, DisconnectAll and
 * the proxy calls then work on those lists. Teardown has a fixed order: disconnect, empty the
 * dictionaries, silence the wrappers, then delete the owned objects from the newest to the oldest.
 * The persistent and exposed dictionaries borrow their entries from the main one, so they are
 * emptied before it.
 */
#include "Wexel/SkinEngine/Model/SkinModel.h"

#include "Wexel/Core/Events/EventProviderMux.h"
#include "Wexel/Core/Ownership/DestroyAdapter.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/DataModel/AppEngine/ModelState.h"
#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/DisconnectAndPause.h"
#include "Wexel/DataModel/DynamicObjectBuilders.h"
#include "Wexel/DataModel/ObjectsGroup.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/AppScriptEngine.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Model/StringLength.h"

#include <cfloat>
#include <functional>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Wexel::AppEngine {

using namespace DataModel::Objects;
using CoreUtilities::CEventProviderMux;
using CoreUtilities::MakeDestroyAdapter;

namespace {

// The objects made for sub-objects.
using InfoValueWrapper = DataModel::TConstCaptureValueWrapper<IConstParamInfo, IConstParamInfo, CParamInfo, double>;
using InfoUnitWrapper =
    DataModel::TConstCaptureValueWrapper<IConstParamInfo, IConstStringInfo, CStringInfo, const char *>;
using InfoNameWrapper =
    DataModel::TConstCaptureValueWrapper<DataModel::IConstObjectInfo, IConstStringInfo, CStringInfo, const char *>;
using EditableValueWrapper = DataModel::TCaptureValueWrapper<IParamInfo, IConstParamInfo, CParamInfo, double, double>;
using EditableUnitWrapper =
    DataModel::TCaptureValueWrapper<IParamInfo, IConstStringInfo, CStringInfo, const char *, const char *>;
using EditableNameWrapper =
    DataModel::TCaptureValueWrapper<DataModel::IObjectInfo, IConstStringInfo, CStringInfo, const char *, const char *>;
using CapturingWrapper = DataModel::TConstCaptureValueWrapper<Core::IConstCapture, IConstParamInfo, CParamInfo, bool>;
using RunningWrapper = DataModel::TConstCaptureValueWrapper<IConstAction, IConstParamInfo, CParamInfo, bool>;
using LengthWrapper = DataModel::TConstCaptureValueWrapper<CStringLength, IConstParamInfo, CParamInfo, int>;

// The range declared by the editable ".default", ".min" and ".max" objects. Their values may move
// anywhere, so the range of the parameter they describe must not be passed on to them.
constexpr double kUnlimited = DBL_MAX;

// The word is appended with its leading blank: a parameter named "Gain" with " Min" gives "Gain
// Min". The other settings stay those of the parameter until the caller adjusts them, and the
// source is left untouched.
CParamInfo NamedCopy(const IConstParamInfo &info, const char *word) {
    CParamInfo copy(info);
    copy.SetName((std::string(info.GetName()) + word).c_str());
    return copy;
}

// Builds the description of a text sub-object, such as "Gain Unit", with an empty second argument
// and the present text as the third.
CStringInfo NamedText(const char *sourceName, const char *word, const char *text) {
    return CStringInfo((std::string(sourceName) + word).c_str(), "", text);
}

// The wrappers and dynamic entries take non-const pointers, while the registered object is often
// known only as const. Callers keep using the result through an IConst interface, so the cast
// opens no way to write.
template <class I> I *Writable(const I &object) {
    return const_cast<I *>(&object);
}

} // namespace

// Everything the model keeps besides its settings. The members are destroyed in the reverse of
// this order, after the teardown emptied the dictionaries and deleted the owned objects.
struct CSkinModel::SData {
    // What a registration made for the sub-objects of one identifier: their identifiers, and the
    // wrappers and multiplexers that listen to the registered object.
    struct SSubObjects {
        // Flat list for the whole owner: for "gain" it holds "gain.min" and also
        // "gain.min.value_changed". Removing the owner therefore needs no recursion.
        std::vector<std::string> ids;
        // Borrowed pointers. The wrappers are deleted through ownedList, so removing an identifier
        // disconnects them here but leaves their memory until Clear.
        std::vector<Core::IDisconnect *> wrappers;
        std::vector<CEventProviderMux *> muxes;
    };

    // Just the main dictionary gets the log; the persistent and exposed ones are default
    // constructed.
    explicit SData(Core::IMessageLog *log) : objects(log) {}

    // Links that are paused while the model is disabled. Both this list and the next two hold
    // plain pointers; ownership is recorded separately in ownedList.
    std::vector<DataModel::IDisconnectAndPause *> pauseList;
    // A removed entry is nulled, so that a walk over the list may remove entries.
    std::vector<Core::IDisconnect *> disconnectList;
    // Proxies whose values are pulled by Update each time the model is enabled.
    std::vector<DataModel::IProxyValueUpdate *> proxyList;
    // Deleting an adapter destroys the object behind it. The order matters: Clear works from the
    // back, so whatever an object depends on must be added before it.
    std::vector<Core::IDestroy *> ownedList;

    CCaptureParam paramNotFound;
    CCaptureCurve curveNotFound;
    CCaptureSurface surfaceNotFound;
    CCaptureString stringNotFound;
    CAction actionNotFound;

    // These two are filled with ownership flag 0 and point at entries of the main dictionary
    // below, which is filled with 1. An entry must leave them before it leaves the main one.
    CAppObjectsDictionary persistentObjects;
    CAppObjectsDictionary exposedObjects;
    CAppObjectsDictionary objects;

    std::string name;

    Core::CEventProvider secondPersistentChanged;
    Core::CEventProvider persistentChanged;
    Core::CEventProvider enableChanged;

    CSkinModelExposure usedNames;
    CSkinModelExposure exposedNames;

    // Keyed by the identifier of the registered object, not of the sub-object. An owner that is
    // itself unwanted still gets a record here when one of its sub-objects was published.
    std::unordered_map<std::string, SSubObjects> subObjects;
    // The writable groups registered, by identifier: a removed object leaves them first.
    std::unordered_map<std::string, DataModel::IObjectsGroup *> groups;
};

// How one registration builds its entry, publishes its sub-objects and files its object.
struct CSkinModel::SRegistration {
    // Called just for a wanted identifier, so no entry is allocated for an object nobody uses.
    std::function<Runtime::IDynamicObject *()> makeEntry;
    // The information sub-objects: a refusal stops the registration.
    std::function<bool()> publishInfos;
    // Called when owned is 1, even if the registration is refused.
    std::function<Core::IDestroy *()> makeAdapter;
    // The value 1 hands the object to the model; with any other value the caller keeps it and has
    // to remove it before deleting it.
    int owned = 0;
    // The other sub-objects and ".value_changed".
    std::function<bool()> publishRest;
    // Puts the object on the disconnect or proxy list.
    std::function<void()> file;
    // Timer proxies are filed before their other sub-objects are published, the rest after.
    bool fileBeforeRest = false;
};

// Prepares the "not found" objects once, so that a failed lookup can return a usable object with a
// "?" name and an explaining comment instead of null.
CSkinModel::CSkinModel(System::ITimerProvider *timerProvider, System::IThreadInvoker *modelThreadInvoker,
                       Core::IMessageLog *log)
    : m_timerProvider(timerProvider), m_threadInvoker(modelThreadInvoker), m_data(std::make_unique<SData>(log)) {
    // One record serves the missing parameter and the axes of the missing curve and surface, so
    // they show the same "?" texts and zero range.
    const CParamInfo info(ParamType::Real, 0, 0, 0, "?", "?", "");
    CCaptureParam &param = m_data->paramNotFound;
    param.GetInfoRecord().CopyFrom(static_cast<const IConstParamInfo &>(info));
    param.GetInfoRecord().SetComment("Parameter not found");
    param.SetValue(0);
    CCurveInfo &curve = m_data->curveNotFound.GetInfoRecord();
    curve.SetComment("Curve not found");
    curve.SetXInfo(info);
    curve.SetYInfo(info);
    curve.SetName("?");
    CSurfaceInfo &surface = m_data->surfaceNotFound.GetInfoRecord();
    surface.SetComment("Surface not found");
    surface.SetXInfo(info);
    surface.SetYInfo(info);
    surface.SetZInfo(info);
    surface.SetName("?");
    CCaptureString &string = m_data->stringNotFound;
    string.GetInfoRecord().SetComment("String not found");
    string.GetInfoRecord().SetName("?");
    string.SetValue("?");
    m_data->actionNotFound.GetInfoRecord().SetName("?");
    m_data->actionNotFound.GetInfoRecord().SetComment("Action not found");
}

// Clear disconnects again by itself; by then the lists are empty and the model is disabled, so the
// second pass has no links or objects left to disconnect.
CSkinModel::~CSkinModel() {
    DisconnectAll();
    Clear();
}

// Returns what the dictionary returns for the swap. The collection item factory points an item's
// model to a log of its own while the item is built and sets null afterwards, because that log is
// local to the build.
Core::IMessageLog *CSkinModel::SetMessageLog(Core::IMessageLog *log) {
    return m_data->objects.SetMessageLog(log);
}

// For registrations, which settle ownership on their own: the object is listed without an adapter,
// since a second adapter for the same object would delete it twice.
void CSkinModel::AddDisconnectInternal(Core::IDisconnect *object) {
    m_data->disconnectList.push_back(object);
}

void CSkinModel::AddProxyUpdate(DataModel::IProxyValueUpdate *proxy) {
    m_data->proxyList.push_back(proxy);
}

const char *CSkinModel::GetName() const {
    return m_data->name.c_str();
}

void CSkinModel::SetName(const char *name) {
    // Null counts as an empty name, as std::string cannot be assigned from a null pointer.
    m_data->name = name ? name : "";
}

// This and the next getters return the model's one instance of that kind. Something written to it
// is seen by everyone else who holds it.
ICaptureParam &CSkinModel::GetParamNotFound() {
    return m_data->paramNotFound;
}
ICaptureCurve &CSkinModel::GetCurveNotFound() {
    return m_data->curveNotFound;
}
ICaptureString &CSkinModel::GetStringNotFound() {
    return m_data->stringNotFound;
}
ICaptureSurface &CSkinModel::GetSurfaceNotFound() {
    return m_data->surfaceNotFound;
}
const IConstAction &CSkinModel::GetActionNotFound() {
    return m_data->actionNotFound;
}

// Hands back the previous factory so that a caller can put it back. An engine that already exists
// stays in use; the new factory counts from the next creation on.
IAppScriptEngineFactory *CSkinModel::SetScriptEngineFactory(IAppScriptEngineFactory *factory) {
    IAppScriptEngineFactory *previous = m_scriptEngineFactory;
    m_scriptEngineFactory = factory;
    return previous;
}

// The engine is made on first demand. Without a factory, or when the factory yields null, the
// result is null and the next call tries again. A created engine belongs to the model: it is
// disconnected with the others and deleted by Clear, which also resets the pointer.
IAppScriptEngine *CSkinModel::GetOrCreateScriptEngine() {
    if (!m_scriptEngine && m_scriptEngineFactory) {
        m_scriptEngine = m_scriptEngineFactory->CreateScriptEngine();
        if (m_scriptEngine)
            AddDisconnect(*m_scriptEngine, true);
    }
    return m_scriptEngine;
}

// Only persistent objects make up the state. An object that was registered but never passed to
// AddPersistentObject is neither saved nor restored.
void CSkinModel::StoreState(CModelState &state) const {
    state.Store(m_data->persistentObjects);
}

// The model is disabled while values are written, so the links are paused and cannot carry
// half-restored values from one object to another. Enabling it again updates the proxies and then
// resumes the links. A model that was disabled before stays disabled.
void CSkinModel::RestoreState(const CModelState &state, bool differential) {
    const bool wasEnabled = m_enabled;
    if (wasEnabled)
        Enable(false);
    // Restore works on a local copy, as the caller's state is const.
    CModelState applied(state);
    applied.Restore(m_data->persistentObjects, differential);
    if (wasEnabled)
        Enable(true);
}

bool CSkinModel::SerializeTo(Serialization::IWriteDataStream &stream) const {
    CModelState state;
    StoreState(state);
    return stream.WriteObject("state", state);
}

bool CSkinModel::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    CModelState state;
    const bool differential = stream.IsDifferential();
    // A differential stream may hold just the values that differ. Starting from the present state
    // lets the rest keep their values: with a=1 and b=2 stored and a stream that carries b=5, the
    // state to restore is a=1, b=5.
    if (differential)
        StoreState(state);
    const bool read = stream.ReadObject("state", state);
    // After a failed full read the state is emptied, so a partly read one is not applied. In the
    // differential case it is kept, because it started as the model's own values. Either way
    // RestoreState runs, and the caller learns of the failure from the result.
    if (!read && !differential)
        state.Clear();
    RestoreState(state, differential);
    return read;
}

// Enable state and lists.

Core::IEventProvider &CSkinModel::GetEnableChangedEvent() {
    return m_data->enableChanged;
}

// Enabling and disabling mirror each other. On enabling, the proxies fetch their values first,
// then the links resume, and listeners are told last, when the model is up to date. On disabling,
// listeners are told while the links still run, and the links are paused after. Asking for the
// present state does nothing, so no event is sent.
void CSkinModel::Enable(bool enable) {
    if (enable == m_enabled)
        return;
    if (enable) {
        // The loop runs over a copy of the list: an update may cause a registration, and growing
        // the member vector would invalidate its iterators.
        for (DataModel::IProxyValueUpdate *proxy : std::vector(m_data->proxyList))
            proxy->Update();
        for (DataModel::IDisconnectAndPause *link : std::vector(m_data->pauseList))
            link->Pause(false);
        m_enabled = true;
        m_data->enableChanged.Notify();
    } else {
        // The flag changes before the event, so a listener that asks the model already sees it
        // disabled.
        m_enabled = false;
        m_data->enableChanged.Notify();
        for (DataModel::IDisconnectAndPause *link : std::vector(m_data->pauseList))
            link->Pause(true);
    }
}

// A link added while the model is disabled is paused at once, so it matches the links already
// listed and is released by the next Enable(true).
void CSkinModel::AddDisconnectAndPause(DataModel::IDisconnectAndPause &link, bool owned) {
    if (!m_enabled)
        link.Pause(true);
    m_data->pauseList.push_back(&link);
    if (owned)
        AddOwnedObject(MakeDestroyAdapter(&link));
}

// With owned set, the object goes on two lists: one to be disconnected, one to be deleted later by
// Clear. DisconnectAll alone deletes nothing.
void CSkinModel::AddDisconnect(Core::IDisconnect &object, bool owned) {
    m_data->disconnectList.push_back(&object);
    if (owned)
        AddOwnedObject(MakeDestroyAdapter(&object));
}

// Nulls every entry equal to the object, as it may have been added more than once. The vector
// keeps its length, so the index walk in DisconnectAll neither skips nor repeats a neighbour.
// Ownership is not changed: an owned object is still deleted by Clear.
void CSkinModel::RemoveDisconnect(Core::IDisconnect &object) {
    for (Core::IDisconnect *&entry : m_data->disconnectList)
        if (entry == &object)
            entry = nullptr;
}

void CSkinModel::AddOwnedObject(Core::IDestroy *adapter) {
    // A null adapter is accepted and ignored, which lets PublishValued pass on an absent companion
    // without a check.
    if (adapter)
        m_data->ownedList.push_back(adapter);
}

void CSkinModel::AddOwnedAdapter(Core::IDestroy *adapter) {
    AddOwnedObject(adapter);
}

ISkinModelExposure &CSkinModel::GetUsedNamesExposure() {
    return m_data->usedNames;
}

ISkinModelExposure &CSkinModel::GetExposedObjectsExposure() {
    return m_data->exposedNames;
}

// Independent of Enable: it switches the proxies themselves and leaves the links and the enabled
// flag alone. The copy protects the loop from registrations made meanwhile.
void CSkinModel::SetProxiesActive(bool active) {
    for (DataModel::IProxyValueUpdate *proxy : std::vector(m_data->proxyList))
        proxy->SetActive(active);
}

// Cuts the connections but keeps the entries and the owned objects, so lookups still work
// afterwards. The model is disabled first, which pauses the links before their ends begin to
// disconnect. The change commands are then taken off the persistent objects, so the disconnections
// that follow are not reported as changes of the state.
void CSkinModel::DisconnectAll() {
    Enable(false);
    ForEachObject(m_data->persistentObjects, [this](const char *, Runtime::IDynamicObject &object) {
        Unwatch(object, m_notifyPersistentChanged);
        Unwatch(object, m_notifySecondPersistentChanged);
    });
    // Indexes, not iterators: a disconnection may add to the lists or take from them.
    for (std::size_t i = 0; i < m_data->disconnectList.size(); ++i)
        if (Core::IDisconnect *object = m_data->disconnectList[i])
            object->Disconnect();
    for (std::size_t i = 0; i < m_data->pauseList.size(); ++i)
        m_data->pauseList[i]->Disconnect();
    // The lists are dropped once everything on them is disconnected, so a later Enable(true)
    // reaches none of these objects and a second call does not disconnect them again.
    m_data->pauseList.clear();
    m_data->disconnectList.clear();
    m_data->proxyList.clear();
}

// Brings the model back to empty so that it can be filled again; the name, the factory and the
// "not found" objects stay. The borrowing dictionaries are cleared before the one that owns the
// entries, and the objects themselves are deleted after the entries that point at them.
void CSkinModel::Clear() {
    DisconnectAll();
    m_data->exposedObjects.Clear();
    m_data->persistentObjects.Clear();
    m_data->objects.Clear();
    // What listens to a registered object stops before any owned object goes.
    for (auto &[id, made] : m_data->subObjects) {
        for (Core::IDisconnect *wrapper : made.wrappers)
            wrapper->Disconnect();
        for (CEventProviderMux *mux : made.muxes)
            mux->Detach();
    }
    m_data->subObjects.clear();
    m_data->groups.clear();
    // The last registered first: an object made later may follow one made earlier.
    while (!m_data->ownedList.empty()) {
        // The adapter leaves the list before it is deleted, so the list never holds a dead pointer
        // while a destructor runs, and an object added by that destructor is picked up by the next
        // round. Example: for "title.length" the length object was added before its wrapper, so
        // the wrapper goes first.
        Core::IDestroy *adapter = m_data->ownedList.back();
        m_data->ownedList.pop_back();
        delete adapter;
    }
    m_data->usedNames.Clear();
    m_data->exposedNames.Clear();
    // The engine was deleted with the owned objects above; a pointer left standing would be
    // returned by GetOrCreateScriptEngine.
    m_scriptEngine = nullptr;
}

// Persistence and exposure.

Core::IEventProvider &CSkinModel::GetPersistentChangedEvent() {
    return m_data->persistentChanged;
}

Core::IEventProvider &CSkinModel::GetSecondPersistentChangedEvent() {
    return m_data->secondPersistentChanged;
}

void CSkinModel::NotifyPersistentChanged() {
    m_data->persistentChanged.Notify();
}

void CSkinModel::NotifySecondPersistentChanged() {
    m_data->secondPersistentChanged.Notify();
}

// Values are followed through their value-changed event, collections through their changed event,
// as the count is what they persist. An object that offers neither is left unwatched, so its
// changes do not raise the persistent events.
void CSkinModel::Watch(Runtime::IDynamicObject &object, Core::ICommand &command) {
    if (auto *events =
            static_cast<Core::IValueChangedEventProvider *>(object.GetInterface(Runtime::kValueChangedEventProviderID)))
        events->GetValueChangedEventProvider().AddListener(command);
    else if (auto *collection = Runtime::GetInterface<DataModel::ICollection>(object))
        collection->GetChangedEvent().AddListener(command);
}

// Looks up the event in the same order as Watch, so the command is taken from the very event it
// was added to. The two must be changed together.
void CSkinModel::Unwatch(Runtime::IDynamicObject &object, Core::ICommand &command) {
    if (auto *events =
            static_cast<Core::IValueChangedEventProvider *>(object.GetInterface(Runtime::kValueChangedEventProviderID)))
        events->GetValueChangedEventProvider().RemoveListener(command);
    else if (auto *collection = Runtime::GetInterface<DataModel::ICollection>(object))
        collection->GetChangedEvent().RemoveListener(command);
}

// A null object means the one already registered under the identifier. The entry is borrowed (flag
// 0), and the listeners are added after the dictionary accepted it, so a refused identifier leaves
// no listener behind.
bool CSkinModel::AddPersistentObject(const char *id, Runtime::IDynamicObject *object, bool notifySecond) {
    if (!object)
        object = m_data->objects.Find(id);
    if (!object || !m_data->persistentObjects.Add(id, object, 0))
        return false;
    Watch(*object, m_notifyPersistentChanged);
    if (notifySecond)
        Watch(*object, m_notifySecondPersistentChanged);
    return true;
}

// As with persistent objects, null stands for the registered object of that identifier, and the
// entry stays owned by the main dictionary. False means that there was no such object.
bool CSkinModel::AddExposedObject(const char *id, Runtime::IDynamicObject *object) {
    if (!object)
        object = m_data->objects.Find(id);
    if (!object)
        return false;
    m_data->exposedObjects.Add(id, object, 0);
    return true;
}

const IConstAppObjectsDictionary &CSkinModel::GetExposedObjects() const {
    return m_data->exposedObjects;
}
IConstAppObjectsDictionary &CSkinModel::GetExposedObjects() {
    return m_data->exposedObjects;
}
const IConstAppObjectsDictionary &CSkinModel::GetPersistentObjects() const {
    return m_data->persistentObjects;
}
IConstAppObjectsDictionary &CSkinModel::GetPersistentObjects() {
    return m_data->persistentObjects;
}
const IAppObjectsDictionary &CSkinModel::GetObjectsDictionary() const {
    return m_data->objects;
}
IAppObjectsDictionary &CSkinModel::GetObjectsDictionary() {
    return m_data->objects;
}

void CSkinModel::RemoveEntry(const char *id) {
    // A removed group leaves the map first, so the loop below does not call into it. Its entry may
    // be about to disappear together with the group.
    m_data->groups.erase(id);
    if (Runtime::IDynamicObject *object = m_data->objects.Find(id)) {
        Unwatch(*object, m_notifyPersistentChanged);
        Unwatch(*object, m_notifySecondPersistentChanged);
        // The entry dies with its removal: the groups holding it as a member let it go.
        for (auto &[groupId, group] : m_data->groups)
            group->RemoveMember(object);
    }
    // The main dictionary comes last because it owns the entry; in the other order these two would
    // hold a pointer to a deleted entry for a moment.
    m_data->exposedObjects.Remove(id);
    m_data->persistentObjects.Remove(id);
    m_data->objects.Remove(id);
}

void CSkinModel::RemoveObject(const char *id) {
    if (!id)
        return;
    // The sub-objects go with their object, whose owner may delete it once it is removed: their
    // entries would point into it, and their wrappers listen to it.
    auto found = m_data->subObjects.find(id);
    if (found != m_data->subObjects.end()) {
        // The record is moved out and erased before anything is disconnected, so the loops run
        // over local lists that stay valid even if a disconnection changes the map.
        SData::SSubObjects made = std::move(found->second);
        m_data->subObjects.erase(found);
        for (Core::IDisconnect *wrapper : made.wrappers)
            wrapper->Disconnect();
        for (CEventProviderMux *mux : made.muxes)
            mux->Detach();
        for (const std::string &subId : made.ids)
            RemoveEntry(subId.c_str());
    }
    RemoveEntry(id);
}

// Takes out of the target whatever the source model has registered, by identifier. The identifiers
// are copied first, since removal would disturb a walk in progress if both were the same model.
// The list also names sub-objects; one that already went with its owner is simply not found when
// its turn comes.
void RemoveModelObjects(ISkinModel &target, ISkinModel &source) {
    std::vector<std::string> ids;
    ForEachObject(source.GetObjectsDictionary(),
                  [&ids](const char *id, Runtime::IDynamicObject &) { ids.emplace_back(id); });
    for (const std::string &id : ids)
        target.RemoveObject(id.c_str());
}

// Registration.

bool CSkinModel::IsWanted(const char *name, const Exposure *usedNames) const {
    // Null means no filter: every name is wanted. Otherwise the question is asked for each name
    // separately, so "gain.max" can be wanted while "gain" is not.
    return !usedNames || usedNames->IsExposed(name);
}

// The common path of the registrations. An unwanted identifier is no failure: the object gets no
// entry and is not filed, but its wanted sub-objects are still published. With a filter that
// exposes just "gain.max", the wrapper for the maximum is made and "gain" itself stays unknown.
bool CSkinModel::Register(const char *id, const Exposure *usedNames, const SRegistration &registration) {
    const bool wanted = IsWanted(id, usedNames);
    bool accepted = true;
    if (wanted)
        accepted = m_data->objects.Add(id, registration.makeEntry(), 1);
    if (accepted && registration.publishInfos)
        accepted = registration.publishInfos();
    // Done before the refusal is returned, so an object handed over with owned 1 is deleted by the
    // model in either case and the caller must not delete it after a false result. It also
    // precedes the wrappers of publishRest, which are therefore deleted before the object they
    // listen to.
    if (registration.owned == 1)
        AddOwnedAdapter(registration.makeAdapter());
    if (!accepted)
        return false;
    if (wanted && registration.file && registration.fileBeforeRest)
        registration.file();
    if (registration.publishRest)
        accepted = registration.publishRest();
    if (accepted && wanted && registration.file && !registration.fileBeforeRest)
        registration.file();
    return accepted;
}

// Publishes a description that lives inside the owner. No wrapper is needed, but the entry points
// into the owner's memory, so it is recorded under the owner and goes when the owner is removed.
// An unwanted name counts as success.
bool CSkinModel::PublishInfoHolder(const char *ownerId, const std::string &name, const IConstParamInfo &info,
                                   const Exposure *usedNames) {
    if (!IsWanted(name.c_str(), usedNames))
        return true;
    auto *entry = new Runtime::CDynamicObject(1);
    entry->AddInterface<IConstParamInfo>(Writable(info), 0);
    if (!m_data->objects.Add(name.c_str(), entry, 1))
        return false;
    m_data->subObjects[ownerId].ids.push_back(name);
    return true;
}

// Takes over the wrapper and the companion, an object the wrapper listens to, from the moment of
// the call. If the name is refused both are deleted here; otherwise they belong to the model.
// Callers must not touch either after a false result.
template <class Wrapper>
bool CSkinModel::PublishValued(const char *ownerId, const std::string &name, Wrapper *wrapper,
                               Runtime::IDynamicObject *entry, const Exposure *usedNames, Core::IDestroy *companion) {
    if (!m_data->objects.Add(name.c_str(), entry, 1)) {
        // The wrapper goes first because it may still listen to the companion.
        delete wrapper;
        delete companion;
        return false;
    }
    SData::SSubObjects &made = m_data->subObjects[ownerId];
    made.ids.push_back(name);
    made.wrappers.push_back(wrapper);
    // The companion is listed before the wrapper. Clear deletes from the back, so the wrapper is
    // gone before the thing it listens to.
    AddOwnedObject(companion);
    AddOwnedObject(MakeDestroyAdapter(wrapper));
    PublishValueChanged(ownerId, name + ".value_changed", *wrapper, usedNames);
    return true;
}

bool CSkinModel::PublishValueChanged(const char *ownerId, const std::string &name,
                                     const Core::IValueChangedEventProvider &object, const Exposure *usedNames) {
    if (!IsWanted(name.c_str(), usedNames))
        return true;
    // The provider is part of the object, hence the 0 for not owned. The name is recorded
    // afterwards, so a refused one, which may belong to another object, is not removed along with
    // this owner.
    if (!AddEventProvider(name.c_str(), &object.GetValueChangedEventProvider(), usedNames, 0))
        return false;
    m_data->subObjects[ownerId].ids.push_back(name);
    return true;
}

bool CSkinModel::PublishParamInfo(const char *id, const IConstCaptureParam &param, const Exposure *usedNames) {
    return PublishInfoHolder(id, std::string(id) + ".info", param.GetInfo(), usedNames);
}

bool CSkinModel::PublishCurveAxisInfos(const char *id, const IConstCaptureCurve &curve, const Exposure *usedNames) {
    const IConstCurveInfo &info = curve.GetInfo();
    // The chain stops at the first refusal: if "x_info" is taken, "y_info" is not tried. An
    // unwanted axis returns true and lets the chain go on.
    return PublishInfoHolder(id, std::string(id) + ".x_info", info.GetXAxis(), usedNames) &&
           PublishInfoHolder(id, std::string(id) + ".y_info", info.GetYAxis(), usedNames);
}

bool CSkinModel::PublishSurfaceAxisInfos(const char *id, const IConstCaptureSurface &surface,
                                         const Exposure *usedNames) {
    const IConstSurfaceInfo &info = surface.GetInfo();
    return PublishInfoHolder(id, std::string(id) + ".x_info", info.GetXAxis(), usedNames) &&
           PublishInfoHolder(id, std::string(id) + ".y_info", info.GetYAxis(), usedNames) &&
           PublishInfoHolder(id, std::string(id) + ".z_info", info.GetZAxis(), usedNames);
}

// Makes read-only views of the parameter's description. Their getters read the live description
// and its change event tells them when to look again, so a changed maximum shows up in "gain.max".
// A refused name does not keep the others from being published; it just makes the result false.
bool CSkinModel::PublishParamSubObjects(const char *id, const IConstCaptureParam &param, const Exposure *usedNames) {
    const IConstParamInfo &info = param.GetInfo();
    IConstParamInfo *owner = Writable(info);
    Core::IEventProvider *changed = &info.GetInfoChangedEvent();
    const std::string base(id);
    bool result = true;

    auto number = [&](const char *suffix, const char *word, double (IConstParamInfo::*getter)() const, auto adjust) {
        const std::string name = base + suffix;
        if (!IsWanted(name.c_str(), usedNames))
            return;
        CParamInfo prepared = NamedCopy(info, word);
        adjust(prepared);
        auto *wrapper =
            DataModel::CreateCaptureValueWrapper<InfoValueWrapper>(prepared, owner, getter, changed, nullptr, nullptr);
        // The call stands to the left of the conjunction on purpose: with the result first, one
        // earlier refusal would skip it and leave this sub-object out.
        result =
            PublishValued(id, name, wrapper, Runtime::MakeIDynamicObject(static_cast<IConstCaptureParam *>(wrapper), 0),
                          usedNames, nullptr) &&
            result;
    };
    // The default lies within the parameter's own range, so the copied description needs no
    // adjustment.
    number(".default", " Default", &IConstParamInfo::GetDefault, [](CParamInfo &) {});
    // The view of a limit declares a range of one point. For a parameter from 2 to 10 with default
    // 5, ".min" is described as 2 to 2 with default 2, and ".max" below as 10 to 10 with default
    // 10.
    number(".min", " Min", &IConstParamInfo::GetMin, [](CParamInfo &copy) {
        copy.SetMax(copy.GetMin());
        copy.SetDefault(copy.GetMin());
    });
    number(".max", " Max", &IConstParamInfo::GetMax, [](CParamInfo &copy) {
        copy.SetMin(copy.GetMax());
        copy.SetDefault(copy.GetMax());
    });

    if (const std::string name = base + ".unit"; IsWanted(name.c_str(), usedNames)) {
        auto *wrapper = DataModel::CreateCaptureValueWrapper<InfoUnitWrapper>(
            NamedText(info.GetName(), " Unit", info.GetUnit()), owner, &IConstParamInfo::GetUnit, changed, nullptr,
            nullptr);
        result = PublishValued(id, name, wrapper,
                               Runtime::MakeIDynamicObject(static_cast<IConstCaptureString *>(wrapper), 0), usedNames,
                               nullptr) &&
                 result;
    }
    if (const std::string name = base + ".name"; IsWanted(name.c_str(), usedNames)) {
        auto *wrapper = DataModel::CreateCaptureValueWrapper<InfoNameWrapper>(
            NamedText(info.GetName(), " Name", info.GetName()), static_cast<DataModel::IConstObjectInfo *>(owner),
            &DataModel::IConstObjectInfo::GetName, changed, nullptr, nullptr);
        result = PublishValued(id, name, wrapper,
                               Runtime::MakeIDynamicObject(static_cast<IConstCaptureString *>(wrapper), 0), usedNames,
                               nullptr) &&
                 result;
    }
    return PublishCapturing(id, param, usedNames) && result;
}

// The writable counterpart, used by AddParam, where the model is given the parameter's record
// itself. Each wrapper gets a setter next to the getter, so writing to "gain.max" changes the
// maximum of "gain", whose info-changed event in turn updates the views.
bool CSkinModel::PublishEditableParamSubObjects(const char *id, CCaptureParam &param, const Exposure *usedNames) {
    CParamInfo &info = param.GetInfoRecord();
    IParamInfo *owner = &info;
    Core::IEventProvider *changed = &info.GetInfoChangedEvent();
    const std::string base(id);
    bool result = true;

    auto number = [&](const char *suffix, const char *word, double (IConstParamInfo::*getter)() const,
                      void (IParamInfo::*setter)(double), auto adjust) {
        const std::string name = base + suffix;
        if (!IsWanted(name.c_str(), usedNames))
            return;
        CParamInfo prepared = NamedCopy(info, word);
        adjust(prepared);
        // The range is opened after the adjustment, because the adjustment reads the limits. For a
        // parameter from 2 to 10, ".min" gets default 2 and then the unlimited range; in the other
        // order its default would become -DBL_MAX.
        prepared.SetMin(-kUnlimited);
        prepared.SetMax(kUnlimited);
        auto *wrapper = DataModel::CreateCaptureValueWrapper<EditableValueWrapper>(
            prepared, owner, getter, setter, nullptr, nullptr, changed, nullptr, nullptr);
        result = PublishValued(id, name, wrapper, Runtime::MakeIDynamicObject(static_cast<ICaptureParam *>(wrapper), 0),
                               usedNames, nullptr) &&
                 result;
    };
    number(".default", " Default", &IConstParamInfo::GetDefault, &IParamInfo::SetDefault, [](CParamInfo &) {});
    number(".min", " Min", &IConstParamInfo::GetMin, &IParamInfo::SetMin,
           [](CParamInfo &copy) { copy.SetDefault(copy.GetMin()); });
    number(".max", " Max", &IConstParamInfo::GetMax, &IParamInfo::SetMax,
           [](CParamInfo &copy) { copy.SetDefault(copy.GetMax()); });

    if (const std::string name = base + ".unit"; IsWanted(name.c_str(), usedNames)) {
        auto *wrapper = DataModel::CreateCaptureValueWrapper<EditableUnitWrapper>(
            NamedText(info.GetName(), " Unit", info.GetUnit()), owner, &IConstParamInfo::GetUnit, &IParamInfo::SetUnit,
            nullptr, nullptr, changed, nullptr, nullptr);
        result =
            PublishValued(id, name, wrapper, Runtime::MakeIDynamicObject(static_cast<ICaptureString *>(wrapper), 0),
                          usedNames, nullptr) &&
            result;
    }
    if (const std::string name = base + ".name"; IsWanted(name.c_str(), usedNames)) {
        auto *wrapper = DataModel::CreateCaptureValueWrapper<EditableNameWrapper>(
            NamedText(info.GetName(), " Name", info.GetName()), static_cast<DataModel::IObjectInfo *>(owner),
            &DataModel::IObjectInfo::GetName, &DataModel::IObjectInfo::SetName, nullptr, nullptr, changed, nullptr,
            nullptr);
        result =
            PublishValued(id, name, wrapper, Runtime::MakeIDynamicObject(static_cast<ICaptureString *>(wrapper), 0),
                          usedNames, nullptr) &&
            result;
    }
    return PublishCapturing(id, param, usedNames) && result;
}

// Publishes whether the object is being held, as a Boolean from 0 to 1. It serves parameters and
// strings alike, since both are captures.
bool CSkinModel::PublishCapturing(const char *id, const Core::IConstCapture &capture, const Exposure *usedNames) {
    const std::string name = std::string(id) + ".capturing";
    if (!IsWanted(name.c_str(), usedNames))
        return true;
    // The wrapper follows a single event, but the state changes on two, capture and release; the
    // multiplexer joins them. It is passed on as the companion, so it outlives the wrapper.
    auto *mux = new CEventProviderMux(capture.GetCaptureEvent(), capture.GetReleaseEvent());
    const CParamInfo prepared(ParamType::Boolean, 0, 1, 0, (std::string(id) + " Capturing").c_str(), "", "");
    auto *wrapper = DataModel::CreateCaptureValueWrapper<CapturingWrapper>(
        prepared, Writable(capture), &Core::IConstCapture::IsCaptured, mux, nullptr, nullptr);
    const bool accepted =
        PublishValued(id, name, wrapper, Runtime::MakeIDynamicObject(static_cast<IConstCaptureParam *>(wrapper), 0),
                      usedNames, MakeDestroyAdapter(mux));
    // Recorded just after success: on refusal PublishValued has already deleted the multiplexer,
    // and RemoveObject or Clear would later call Detach on a dead object.
    if (accepted)
        m_data->subObjects[id].muxes.push_back(mux);
    return accepted;
}

bool CSkinModel::PublishStringLength(const char *id, const IConstCaptureString &string, const Exposure *usedNames) {
    bool result = true;
    if (const std::string name = std::string(id) + ".length"; IsWanted(name.c_str(), usedNames)) {
        // The helper supplies the getter that the wrapper calls, so it must live longer than the
        // wrapper. It is given to the model before the wrapper is made, which puts it later in the
        // deletion order. The wrapper reads it again whenever the string's value changes.
        auto *length = new CStringLength(&string);
        AddOwnedObject(MakeDestroyAdapter(length));
        const CParamInfo prepared(ParamType::Real, 0, 1e16, 0,
                                  (std::string(string.GetInfo().GetName()) + " Length").c_str(), "", "");
        auto *wrapper = DataModel::CreateCaptureValueWrapper<LengthWrapper>(
            prepared, length, &CStringLength::GetLength, &string.GetValueChangedEventProvider(), nullptr, nullptr);
        result =
            PublishValued(id, name, wrapper, Runtime::MakeIDynamicObject(static_cast<IConstCaptureParam *>(wrapper), 0),
                          usedNames, nullptr);
    }
    return PublishCapturing(id, string, usedNames) && result;
}

// An action has no value, so neither ".value_changed" nor ".capturing" is published for the action
// itself. The two sub-objects follow different events: ".running" the running state, ".name" the
// description. Both are tried even if the first is refused.
bool CSkinModel::PublishActionSubObjects(const char *id, const IConstAction &action, const Exposure *usedNames) {
    bool result = true;
    if (const std::string name = std::string(id) + ".running"; IsWanted(name.c_str(), usedNames)) {
        const CParamInfo prepared(ParamType::Boolean, 0, 1, 0, (std::string(id) + " Running").c_str(), "", "");
        auto *wrapper = DataModel::CreateCaptureValueWrapper<RunningWrapper>(
            prepared, Writable(action), &IConstAction::IsRunning, &action.GetRunningChangedEvent(), nullptr, nullptr);
        result =
            PublishValued(id, name, wrapper, Runtime::MakeIDynamicObject(static_cast<IConstCaptureParam *>(wrapper), 0),
                          usedNames, nullptr);
    }
    if (const std::string name = std::string(id) + ".name"; IsWanted(name.c_str(), usedNames)) {
        const DataModel::IConstObjectInfo &info = action.GetInfo();
        auto *wrapper = DataModel::CreateCaptureValueWrapper<InfoNameWrapper>(
            NamedText(info.GetName(), " Name", info.GetName()), Writable(info), &DataModel::IConstObjectInfo::GetName,
            &info.GetInfoChangedEvent(), nullptr, nullptr);
        result = PublishValued(id, name, wrapper,
                               Runtime::MakeIDynamicObject(static_cast<IConstCaptureString *>(wrapper), 0), usedNames,
                               nullptr) &&
                 result;
    }
    return result;
}

// These overloads let the one template RegisterValue serve the different kinds; the read-only type
// of the object picks the overload. A parameter has one description, a curve two axes and a
// surface three. Strings and custom properties publish none and report success.
bool CSkinModel::PublishKindInfos(const char *id, const IConstCaptureParam &object, const Exposure *usedNames) {
    return PublishParamInfo(id, object, usedNames);
}
bool CSkinModel::PublishKindInfos(const char *id, const IConstCaptureCurve &object, const Exposure *usedNames) {
    return PublishCurveAxisInfos(id, object, usedNames);
}
bool CSkinModel::PublishKindInfos(const char *id, const IConstCaptureSurface &object, const Exposure *usedNames) {
    return PublishSurfaceAxisInfos(id, object, usedNames);
}
bool CSkinModel::PublishKindInfos(const char *, const IConstCaptureString &, const Exposure *) {
    return true;
}
bool CSkinModel::PublishKindInfos(const char *, const IConstCaptureCustomProperty &, const Exposure *) {
    return true;
}

// The second half of the choice by kind, run after ownership is settled. Parameters and strings
// have more sub-objects; for the other kinds the empty versions keep the template compiling and
// succeed.
bool CSkinModel::PublishKindRest(const char *id, const IConstCaptureParam &object, const Exposure *usedNames) {
    return PublishParamSubObjects(id, object, usedNames);
}
bool CSkinModel::PublishKindRest(const char *, const IConstCaptureCurve &, const Exposure *) {
    return true;
}
bool CSkinModel::PublishKindRest(const char *, const IConstCaptureSurface &, const Exposure *) {
    return true;
}
bool CSkinModel::PublishKindRest(const char *id, const IConstCaptureString &object, const Exposure *usedNames) {
    return PublishStringLength(id, object, usedNames);
}
bool CSkinModel::PublishKindRest(const char *, const IConstCaptureCustomProperty &, const Exposure *) {
    return true;
}

// Seen is the interface under which the object is published, T its actual type, which may offer
// more. The form decides on which list it is filed. Since the entry is made from a Seen pointer, a
// wrapper registered with a const interface appears read-only to whoever looks it up.
template <class Seen, class T>
bool CSkinModel::RegisterValue(const char *id, T *object, const Exposure *usedNames, int owned, EForm form) {
    using ReadOnly = DataModel::TIConstCaptureObject<
        decltype(std::declval<Seen &>().GetValue()),
        std::remove_cv_t<std::remove_reference_t<decltype(std::declval<Seen &>().GetInfo())>>>;
    // Viewed through the read-only interface built from Seen's value and info types, so that the
    // writable and the const variant of a kind reach the same PublishKind overload.
    const ReadOnly &readOnly = *object;
    SRegistration registration;
    registration.makeEntry = [object] { return Runtime::MakeIDynamicObject(static_cast<Seen *>(object), 0); };
    if constexpr (std::is_base_of_v<Core::IRefreshTime, T>)
        if (form == EForm::TimerProxy)
            registration.makeEntry = [object] {
                // A timer proxy's entry offers a second interface, the refresh time, so that
                // whoever finds the object can also reach its timing. Both interfaces point at the
                // same object and are borrowed.
                Runtime::CDynamicObject *entry = Runtime::MakeDynamicObject(static_cast<Seen *>(object), 0, 1);
                entry->AddInterface<Core::IRefreshTime>(static_cast<Core::IRefreshTime *>(object), 0);
                return entry;
            };
    // Captures by reference, which is sound because Register calls the function before this method
    // returns. The function stored in registration.file copies its pointers instead.
    registration.publishInfos = [&] { return PublishKindInfos(id, readOnly, usedNames); };
    registration.makeAdapter = [object] { return MakeDestroyAdapter(object); };
    registration.owned = owned;
    registration.publishRest = [&] {
        const bool subObjects = PublishKindRest(id, readOnly, usedNames);
        return PublishValueChanged(id, std::string(id) + ".value_changed", readOnly, usedNames) && subObjects;
    };
    // The compile-time test keeps the body away from types that cannot be disconnected, for which
    // the conversion would not compile; the form is then tested at run time.
    if constexpr (std::is_base_of_v<Core::IDisconnect, T>)
        if (form == EForm::Wrapper)
            registration.file = [this, object] { AddDisconnectInternal(object); };
    if constexpr (std::is_base_of_v<DataModel::IProxyValueUpdate, T>)
        if (form == EForm::Proxy || form == EForm::TimerProxy)
            registration.file = [this, object] { AddProxyUpdate(object); };
    registration.fileBeforeRest = form == EForm::TimerProxy;
    return Register(id, usedNames, registration);
}

// Not part of the macro table below, because its sub-objects are writable and need the concrete
// CCaptureParam with its info record. A plain parameter has nothing to disconnect or update, so no
// file step is set.
bool CSkinModel::AddParam(const char *id, CCaptureParam *object, const Exposure *usedNames, int owned) {
    SRegistration registration;
    registration.makeEntry = [object] { return Runtime::MakeIDynamicObject(static_cast<ICaptureParam *>(object), 0); };
    registration.publishInfos = [&] { return PublishParamInfo(id, *object, usedNames); };
    registration.makeAdapter = [object] { return MakeDestroyAdapter(object); };
    registration.owned = owned;
    registration.publishRest = [&] {
        const bool subObjects = PublishEditableParamSubObjects(id, *object, usedNames);
        return PublishValueChanged(id, std::string(id) + ".value_changed", *object, usedNames) && subObjects;
    };
    return Register(id, usedNames, registration);
}

// Generates one public method for each supported pairing of kind and form. Type is what the caller
// passes, Seen what a lookup finds, and Form selects the list: Wrapper for disconnection, Proxy
// and TimerProxy for updates, Plain for none.
#define WEXEL_VALUE_REGISTRATION(Operation, Type, Seen, Form)                                                          \
    bool CSkinModel::Operation(const char *id, Type *object, const Exposure *usedNames, int owned) {                   \
        return RegisterValue<Seen>(id, object, usedNames, owned, EForm::Form);                                         \
    }

WEXEL_VALUE_REGISTRATION(AddParamWrapper, ModelForms::ParamWrapper, ICaptureParam, Wrapper)
WEXEL_VALUE_REGISTRATION(AddParamProxy, ModelForms::ParamProxy, ICaptureParam, Proxy)
WEXEL_VALUE_REGISTRATION(AddParamTimerProxy, ModelForms::ParamTimerProxy, ICaptureParam, TimerProxy)
WEXEL_VALUE_REGISTRATION(AddConstParam, IConstCaptureParam, IConstCaptureParam, Plain)
WEXEL_VALUE_REGISTRATION(AddConstParamWrapper, ModelForms::ConstParamWrapper, IConstCaptureParam, Wrapper)
WEXEL_VALUE_REGISTRATION(AddConstParamProxy, ModelForms::ConstParamProxy, IConstCaptureParam, Proxy)
WEXEL_VALUE_REGISTRATION(AddConstParamTimerProxy, ModelForms::ConstParamTimerProxy, IConstCaptureParam, TimerProxy)
WEXEL_VALUE_REGISTRATION(AddCurve, ICaptureCurve, ICaptureCurve, Plain)
WEXEL_VALUE_REGISTRATION(AddCurveProxy, ModelForms::CurveProxy, ICaptureCurve, Proxy)
WEXEL_VALUE_REGISTRATION(AddCurveTimerProxy, ModelForms::CurveTimerProxy, ICaptureCurve, TimerProxy)
WEXEL_VALUE_REGISTRATION(AddConstCurve, IConstCaptureCurve, IConstCaptureCurve, Plain)
WEXEL_VALUE_REGISTRATION(AddConstCurveWrapper, ModelForms::ConstCurveWrapper, IConstCaptureCurve, Wrapper)
WEXEL_VALUE_REGISTRATION(AddConstCurveProxy, ModelForms::ConstCurveProxy, IConstCaptureCurve, Proxy)
WEXEL_VALUE_REGISTRATION(AddConstCurveTimerProxy, ModelForms::ConstCurveTimerProxy, IConstCaptureCurve, TimerProxy)
WEXEL_VALUE_REGISTRATION(AddString, ICaptureString, ICaptureString, Plain)
WEXEL_VALUE_REGISTRATION(AddStringWrapper, ModelForms::StringWrapper, ICaptureString, Wrapper)
WEXEL_VALUE_REGISTRATION(AddStringProxy, ModelForms::StringProxy, ICaptureString, Proxy)
WEXEL_VALUE_REGISTRATION(AddStringTimerProxy, ModelForms::StringTimerProxy, ICaptureString, TimerProxy)
WEXEL_VALUE_REGISTRATION(AddConstString, IConstCaptureString, IConstCaptureString, Plain)
WEXEL_VALUE_REGISTRATION(AddConstStringWrapper, ModelForms::ConstStringWrapper, IConstCaptureString, Wrapper)
WEXEL_VALUE_REGISTRATION(AddConstStringProxy, ModelForms::ConstStringProxy, IConstCaptureString, Proxy)
WEXEL_VALUE_REGISTRATION(AddConstStringTimerProxy, ModelForms::ConstStringTimerProxy, IConstCaptureString, TimerProxy)
WEXEL_VALUE_REGISTRATION(AddSurface, ICaptureSurface, ICaptureSurface, Plain)
WEXEL_VALUE_REGISTRATION(AddSurfaceProxy, ModelForms::SurfaceProxy, ICaptureSurface, Proxy)
WEXEL_VALUE_REGISTRATION(AddSurfaceTimerProxy, ModelForms::SurfaceTimerProxy, ICaptureSurface, TimerProxy)
WEXEL_VALUE_REGISTRATION(AddConstSurface, IConstCaptureSurface, IConstCaptureSurface, Plain)
WEXEL_VALUE_REGISTRATION(AddConstSurfaceWrapper, ModelForms::ConstSurfaceWrapper, IConstCaptureSurface, Wrapper)
WEXEL_VALUE_REGISTRATION(AddConstSurfaceProxy, ModelForms::ConstSurfaceProxy, IConstCaptureSurface, Proxy)
WEXEL_VALUE_REGISTRATION(AddConstSurfaceTimerProxy, ModelForms::ConstSurfaceTimerProxy, IConstCaptureSurface,
                         TimerProxy)
WEXEL_VALUE_REGISTRATION(AddCustomProperty, ICaptureCustomProperty, ICaptureCustomProperty, Plain)
WEXEL_VALUE_REGISTRATION(AddCustomPropertyProxy, ModelForms::CustomPropertyProxy, ICaptureCustomProperty, Proxy)
WEXEL_VALUE_REGISTRATION(AddCustomPropertyTimerProxy, ModelForms::CustomPropertyTimerProxy, ICaptureCustomProperty,
                         TimerProxy)
WEXEL_VALUE_REGISTRATION(AddConstCustomProperty, IConstCaptureCustomProperty, IConstCaptureCustomProperty, Plain)
WEXEL_VALUE_REGISTRATION(AddConstCustomPropertyProxy, ModelForms::ConstCustomPropertyProxy, IConstCaptureCustomProperty,
                         Proxy)
WEXEL_VALUE_REGISTRATION(AddConstCustomPropertyTimerProxy, ModelForms::ConstCustomPropertyTimerProxy,
                         IConstCaptureCustomProperty, TimerProxy)

#undef WEXEL_VALUE_REGISTRATION

bool CSkinModel::AddConstAction(const char *id, IConstAction *object, const Exposure *usedNames, int owned) {
    // No publishInfos is set, as an action has no value description; Register skips the empty
    // function.
    SRegistration registration;
    registration.makeEntry = [object] { return Runtime::MakeIDynamicObject(object, 0); };
    registration.makeAdapter = [object] { return MakeDestroyAdapter(object); };
    registration.owned = owned;
    registration.publishRest = [&] { return PublishActionSubObjects(id, *object, usedNames); };
    return Register(id, usedNames, registration);
}

// The wrapper must be disconnected with the model, which a plain action does not need. It is filed
// after the registration succeeded and only if wanted, the same rule Register applies to its file
// step.
bool CSkinModel::AddAction(const char *id, IConstActionWrapper *object, const Exposure *usedNames, int owned) {
    if (!AddConstAction(id, object, usedNames, owned))
        return false;
    if (IsWanted(id, usedNames))
        AddDisconnectInternal(object);
    return true;
}

// Shared by collections and groups: objects that listen to others and must let go of them before
// those are deleted. They are therefore filed for disconnection.
template <class T>
bool CSkinModel::RegisterDisconnectable(const char *id, T *object, const Exposure *usedNames, int owned) {
    SRegistration registration;
    registration.makeEntry = [object] { return Runtime::MakeIDynamicObject(object, 0); };
    registration.makeAdapter = [object] { return MakeDestroyAdapter(object); };
    registration.owned = owned;
    // Decided by the type: only one that has a value-changed event gets the ".value_changed"
    // sub-object; for the others publishRest stays empty and is skipped.
    if constexpr (std::is_base_of_v<Core::IValueChangedEventProvider, T>)
        registration.publishRest = [&] {
            return PublishValueChanged(id, std::string(id) + ".value_changed", *object, usedNames);
        };
    registration.file = [this, object] { AddDisconnectInternal(object); };
    if (Register(id, usedNames, registration))
        return true;
    // A refused object the model owns follows its members all the same: it is disconnected with
    // the others, before any of them is deleted.
    if (owned == 1)
        AddDisconnectInternal(object);
    return false;
}

bool CSkinModel::AddConstCollection(const char *id, DataModel::IConstCollection *object, const Exposure *usedNames,
                                    int owned) {
    return RegisterDisconnectable(id, object, usedNames, owned);
}

bool CSkinModel::AddCollection(const char *id, DataModel::ICollection *object, const Exposure *usedNames, int owned) {
    return RegisterDisconnectable(id, object, usedNames, owned);
}

bool CSkinModel::AddObjectsGroup(const char *id, DataModel::IObjectsGroup *object, const Exposure *usedNames,
                                 int owned) {
    if (!RegisterDisconnectable(id, object, usedNames, owned))
        return false;
    // Remembered so that RemoveEntry can take a removed object out of the group. Without this the
    // group would keep a pointer to an entry that the dictionary has deleted.
    if (IsWanted(id, usedNames))
        m_data->groups[id] = object;
    return true;
}

bool CSkinModel::AddConstObjectsGroup(const char *id, DataModel::IConstObjectsGroup *object, const Exposure *usedNames,
                                      int owned) {
    return RegisterDisconnectable(id, object, usedNames, owned);
}

bool CSkinModel::AddEventProvider(const char *id, Core::IEventProvider *provider, const Exposure *, int owned) {
    // The exposure is not consulted, so the provider is added in any case; PublishValueChanged
    // does its own check first. With owned 1 the provider is handed to the entry instead of the
    // model's list of owned objects, so it shares the life of the entry.
    auto *entry = new Runtime::CDynamicObject(1);
    entry->AddInterface<Core::IEventProvider>(provider, owned == 1 ? 1 : 0);
    return m_data->objects.Add(id, entry, 1);
}

} // namespace Wexel::AppEngine
