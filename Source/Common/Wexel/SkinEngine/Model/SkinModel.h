/*
 * Keeps a skin's objects by identifier, as an abstract interface and the one class here that
 * implements it. A public Add method fixes the kind and form of an object; private templates and
 * Publish methods then make the dictionary entries for it and for the sub-objects derived from it.
 * The state these steps share sits behind a single pointer to a private structure. A model starts
 * disabled, so the usual course is to register objects, enable the model, and disconnect
 * everything before anything is deleted. Value changes of persistent objects come back through two
 * commands bound to the model, which lead to its two persistent-changed events.
 */
#pragma once

#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/DataModel/CaptureObjectProxy.h"
#include "Wexel/DataModel/CaptureObjectWrapper.h"

#include <memory>
#include <string>

namespace Wexel::Core {
// Declaring the names is enough here because the types appear only behind pointers and references.
// Code that calls through them, converts them to a base class or deletes them needs the full
// definition; deleting through an incomplete type can skip the destructor.
class IDestroy;
class IEventProvider;
class IMessageLog;
class IRefreshTime;
} // namespace Wexel::Core

namespace Wexel::Runtime {
class IDynamicObject;
}

namespace Wexel::System {
class ITimerProvider;
class IThreadInvoker;
} // namespace Wexel::System

namespace Wexel::DataModel {
class IConstCollection;
class ICollection;
class IConstObjectsGroup;
class IObjectsGroup;
class IDisconnectAndPause;
namespace Objects {
class CCaptureParam;
class IConstAction;
class IConstActionWrapper;
} // namespace Objects
} // namespace Wexel::DataModel

namespace Wexel::AppEngine {

class CModelState;
class IAppObjectsDictionary;
class IConstAppObjectsDictionary;
class IAppScriptEngine;
class IAppScriptEngineFactory;
class ISkinModelExposure;

// The capture-object forms under which a skin model registers objects of each kind: the object
// itself, a wrapper that follows other objects (disconnected with the model), a proxy of an object
// of another thread (updated and switched with the model) and a proxy that polls on a timer.
namespace ModelForms {
using namespace DataModel::Objects;
using ParamWrapper = DataModel::TICaptureObjectWrapper<double, IConstParamInfo>;
using ParamProxy = ICaptureParamProxy;
using ParamTimerProxy = DataModel::TICaptureObjectTimerProxy<IConstCaptureParam, ICaptureParam>;
using ConstParamWrapper = DataModel::TIConstCaptureObjectWrapper<double, IConstParamInfo>;
using ConstParamProxy = IConstCaptureParamProxy;
using ConstParamTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureParam>;

using CurveProxy = ICaptureCurveProxy;
using CurveTimerProxy = DataModel::TICaptureObjectTimerProxy<IConstCaptureCurve, ICaptureCurve>;
using ConstCurveWrapper = DataModel::TIConstCaptureObjectWrapper<const Math::IFunction &, IConstCurveInfo>;
using ConstCurveProxy = IConstCaptureCurveProxy;
using ConstCurveTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureCurve>;

using StringWrapper = DataModel::TICaptureObjectWrapper<const char *, IConstStringInfo>;
using StringProxy = ICaptureStringProxy;
using StringTimerProxy = DataModel::TICaptureObjectTimerProxy<IConstCaptureString, ICaptureString>;
using ConstStringWrapper = DataModel::TIConstCaptureObjectWrapper<const char *, IConstStringInfo>;
using ConstStringProxy = IConstCaptureStringProxy;
using ConstStringTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureString>;

using SurfaceProxy = ICaptureSurfaceProxy;
using SurfaceTimerProxy = DataModel::TICaptureObjectTimerProxy<IConstCaptureSurface, ICaptureSurface>;
using ConstSurfaceWrapper = DataModel::TIConstCaptureObjectWrapper<const Math::IBinaryFunction &, IConstSurfaceInfo>;
using ConstSurfaceProxy = IConstCaptureSurfaceProxy;
using ConstSurfaceTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureSurface>;

using CustomPropertyProxy = ICaptureCustomPropertyProxy;
using CustomPropertyTimerProxy =
    DataModel::TICaptureObjectTimerProxy<IConstCaptureCustomProperty, ICaptureCustomProperty>;
using ConstCustomPropertyProxy = IConstCaptureCustomPropertyProxy;
using ConstCustomPropertyTimerProxy = DataModel::TIConstCaptureObjectTimerProxy<IConstCaptureCustomProperty>;
} // namespace ModelForms

// The object model behind one skin document or model file: every object of its MODEL part is
// registered under its identifier, with sub-objects named after it (".min", ".name",
// ".value_changed"...), and the links, proxies and wrappers that keep the objects connected. The
// model owns what it is handed as owned, pauses its links while disabled, keeps which objects are
// persistent (its saved "state") and which are exposed to scripts, and offers placeholder objects
// ("?") that widgets use until their real object is connected.
//
// Registrations take (identifier, object, the identifiers the document uses or null for all,
// owned). owned == 1 hands the object over, also when the registration fails. The result is
// true when every entry tried was accepted; an identifier the document does not use gets no
// entry and counts as accepted.
class ISkinModel : public virtual Serialization::ISerializable, public virtual Core::IEnable {
public:
    using Exposure = ISkinModelExposure;

    // The name is handed out as a bare pointer without ownership. A caller that wants to keep the
    // text past a later SetName, or past the life of the model, should copy it.
    virtual const char *GetName() const = 0;
    virtual void SetName(const char *name) = 0;

    // The five placeholders come back by reference, so a widget has an object to work with before
    // its own is connected and need not test for null. To tell whether the real object is there,
    // compare addresses with the placeholder.
    virtual DataModel::Objects::ICaptureParam &GetParamNotFound() = 0;
    virtual DataModel::Objects::ICaptureCurve &GetCurveNotFound() = 0;
    virtual DataModel::Objects::ICaptureString &GetStringNotFound() = 0;
    virtual DataModel::Objects::ICaptureSurface &GetSurfaceNotFound() = 0;
    // The only placeholder given as const: an action is registered through const interfaces in
    // both of its forms, so nothing needs write access to it.
    virtual const DataModel::Objects::IConstAction &GetActionNotFound() = 0;

    // Null when the model was built without a timer provider, so test it before making a timer
    // proxy that polls through it. The model doesn't own the provider, and the caller must not
    // delete it.
    virtual System::ITimerProvider *GetTimerProvider() = 0;
    // The invoker passed to the constructor as that of the model's own thread, or null. As the
    // model takes no lock, code on another thread has to get onto this thread, or use a proxy,
    // before it touches model objects.
    virtual System::IThreadInvoker *GetThreadInvoker() = 0;

    // Gives the previous factory.
    virtual IAppScriptEngineFactory *SetScriptEngineFactory(IAppScriptEngineFactory *factory) = 0;
    // Creates the engine through the factory on first success; null without a factory.
    virtual IAppScriptEngine *GetOrCreateScriptEngine() = 0;
    // Gives the engine only if GetOrCreateScriptEngine has already made one, and never creates it.
    // Use this where a missing engine means there is nothing to do, for instance during teardown.
    virtual IAppScriptEngine *GetScriptEngine() = 0;

    // Leaves the model as it is and fills a state object that belongs to the caller, who can hand
    // it to RestoreState later. What gets saved is tied to the persistent objects, so an object
    // never passed to AddPersistentObject is not part of it.
    virtual void StoreState(CModelState &state) const = 0;
    // Links are paused while the values are restored.
    virtual void RestoreState(const CModelState &state, bool differential) = 0;

    // Parameters.
    virtual bool AddParam(const char *id, DataModel::Objects::CCaptureParam *object, const Exposure *usedNames,
                          int owned) = 0;
    // Use the method that matches the form of the object, because the form settles what the model
    // does with it later. A wrapper follows other objects and has to be disconnected before those
    // objects are deleted.
    virtual bool AddParamWrapper(const char *id, ModelForms::ParamWrapper *object, const Exposure *usedNames,
                                 int owned) = 0;
    // A proxy stands for an object that lives on another thread. Registering it in this form is
    // what lets SetProxiesActive and the model's updates reach it.
    virtual bool AddParamProxy(const char *id, ModelForms::ParamProxy *object, const Exposure *usedNames,
                               int owned) = 0;
    virtual bool AddParamTimerProxy(const char *id, ModelForms::ParamTimerProxy *object, const Exposure *usedNames,
                                    int owned) = 0;
    // For a parameter that the skin may read but not edit. The sub-objects that need a writable
    // parameter can't be published from it, since they are built from the concrete CCaptureParam
    // that only AddParam receives.
    virtual bool AddConstParam(const char *id, DataModel::Objects::IConstCaptureParam *object,
                               const Exposure *usedNames, int owned) = 0;
    virtual bool AddConstParamWrapper(const char *id, ModelForms::ConstParamWrapper *object, const Exposure *usedNames,
                                      int owned) = 0;
    virtual bool AddConstParamProxy(const char *id, ModelForms::ConstParamProxy *object, const Exposure *usedNames,
                                    int owned) = 0;
    virtual bool AddConstParamTimerProxy(const char *id, ModelForms::ConstParamTimerProxy *object,
                                         const Exposure *usedNames, int owned) = 0;
    // Curves.
    virtual bool AddCurve(const char *id, DataModel::Objects::ICaptureCurve *object, const Exposure *usedNames,
                          int owned) = 0;
    virtual bool AddCurveProxy(const char *id, ModelForms::CurveProxy *object, const Exposure *usedNames,
                               int owned) = 0;
    virtual bool AddCurveTimerProxy(const char *id, ModelForms::CurveTimerProxy *object, const Exposure *usedNames,
                                    int owned) = 0;
    virtual bool AddConstCurve(const char *id, DataModel::Objects::IConstCaptureCurve *object,
                               const Exposure *usedNames, int owned) = 0;
    // Curves and surfaces have a wrapper in the const form only, while parameters and strings have
    // both a const and an editable one. A computed curve can therefore be shown but not written
    // back through a wrapper.
    virtual bool AddConstCurveWrapper(const char *id, ModelForms::ConstCurveWrapper *object, const Exposure *usedNames,
                                      int owned) = 0;
    virtual bool AddConstCurveProxy(const char *id, ModelForms::ConstCurveProxy *object, const Exposure *usedNames,
                                    int owned) = 0;
    virtual bool AddConstCurveTimerProxy(const char *id, ModelForms::ConstCurveTimerProxy *object,
                                         const Exposure *usedNames, int owned) = 0;
    // Strings.
    virtual bool AddString(const char *id, DataModel::Objects::ICaptureString *object, const Exposure *usedNames,
                           int owned) = 0;
    virtual bool AddStringWrapper(const char *id, ModelForms::StringWrapper *object, const Exposure *usedNames,
                                  int owned) = 0;
    virtual bool AddStringProxy(const char *id, ModelForms::StringProxy *object, const Exposure *usedNames,
                                int owned) = 0;
    virtual bool AddStringTimerProxy(const char *id, ModelForms::StringTimerProxy *object, const Exposure *usedNames,
                                     int owned) = 0;
    virtual bool AddConstString(const char *id, DataModel::Objects::IConstCaptureString *object,
                                const Exposure *usedNames, int owned) = 0;
    virtual bool AddConstStringWrapper(const char *id, ModelForms::ConstStringWrapper *object,
                                       const Exposure *usedNames, int owned) = 0;
    virtual bool AddConstStringProxy(const char *id, ModelForms::ConstStringProxy *object, const Exposure *usedNames,
                                     int owned) = 0;
    virtual bool AddConstStringTimerProxy(const char *id, ModelForms::ConstStringTimerProxy *object,
                                          const Exposure *usedNames, int owned) = 0;
    // Surfaces.
    virtual bool AddSurface(const char *id, DataModel::Objects::ICaptureSurface *object, const Exposure *usedNames,
                            int owned) = 0;
    virtual bool AddSurfaceProxy(const char *id, ModelForms::SurfaceProxy *object, const Exposure *usedNames,
                                 int owned) = 0;
    virtual bool AddSurfaceTimerProxy(const char *id, ModelForms::SurfaceTimerProxy *object, const Exposure *usedNames,
                                      int owned) = 0;
    virtual bool AddConstSurface(const char *id, DataModel::Objects::IConstCaptureSurface *object,
                                 const Exposure *usedNames, int owned) = 0;
    virtual bool AddConstSurfaceWrapper(const char *id, ModelForms::ConstSurfaceWrapper *object,
                                        const Exposure *usedNames, int owned) = 0;
    virtual bool AddConstSurfaceProxy(const char *id, ModelForms::ConstSurfaceProxy *object, const Exposure *usedNames,
                                      int owned) = 0;
    virtual bool AddConstSurfaceTimerProxy(const char *id, ModelForms::ConstSurfaceTimerProxy *object,
                                           const Exposure *usedNames, int owned) = 0;
    // Custom properties (no wrapper form).
    virtual bool AddCustomProperty(const char *id, DataModel::Objects::ICaptureCustomProperty *object,
                                   const Exposure *usedNames, int owned) = 0;
    virtual bool AddCustomPropertyProxy(const char *id, ModelForms::CustomPropertyProxy *object,
                                        const Exposure *usedNames, int owned) = 0;
    virtual bool AddCustomPropertyTimerProxy(const char *id, ModelForms::CustomPropertyTimerProxy *object,
                                             const Exposure *usedNames, int owned) = 0;
    virtual bool AddConstCustomProperty(const char *id, DataModel::Objects::IConstCaptureCustomProperty *object,
                                        const Exposure *usedNames, int owned) = 0;
    virtual bool AddConstCustomPropertyProxy(const char *id, ModelForms::ConstCustomPropertyProxy *object,
                                             const Exposure *usedNames, int owned) = 0;
    virtual bool AddConstCustomPropertyTimerProxy(const char *id, ModelForms::ConstCustomPropertyTimerProxy *object,
                                                  const Exposure *usedNames, int owned) = 0;
    // Actions, collections, events and groups.
    virtual bool AddConstAction(const char *id, DataModel::Objects::IConstAction *object, const Exposure *usedNames,
                                int owned) = 0;
    // The difference from AddConstAction lies in the type taken: here an IConstActionWrapper,
    // there a plain IConstAction. Both are const interfaces, so the word Const in the method names
    // says nothing about the right to run the action.
    virtual bool AddAction(const char *id, DataModel::Objects::IConstActionWrapper *object, const Exposure *usedNames,
                           int owned) = 0;
    virtual bool AddConstCollection(const char *id, DataModel::IConstCollection *object, const Exposure *usedNames,
                                    int owned) = 0;
    virtual bool AddCollection(const char *id, DataModel::ICollection *object, const Exposure *usedNames,
                               int owned) = 0;
    // The exposure is not consulted: callers test the identifier themselves. On refusal an owned
    // provider is deleted at once.
    virtual bool AddEventProvider(const char *id, Core::IEventProvider *provider, const Exposure *usedNames,
                                  int owned) = 0;
    virtual bool AddObjectsGroup(const char *id, DataModel::IObjectsGroup *object, const Exposure *usedNames,
                                 int owned) = 0;
    virtual bool AddConstObjectsGroup(const char *id, DataModel::IConstObjectsGroup *object, const Exposure *usedNames,
                                      int owned) = 0;

    // A link or follower paused while the model is disabled (at once when added to a disabled
    // model) and disconnected with it.
    virtual void AddDisconnectAndPause(DataModel::IDisconnectAndPause &link, bool owned) = 0;
    // For an object that must be cut off with the model but has no need to stop while the model is
    // disabled. If it has to fall silent then, use AddDisconnectAndPause. The owned flag is
    // separate from the disconnection: false still has it disconnected, but leaves its deletion to
    // the caller.
    virtual void AddDisconnect(Core::IDisconnect &object, bool owned) = 0;
    // The object is no longer disconnected by the model; ownership is unchanged.
    virtual void RemoveDisconnect(Core::IDisconnect &object) = 0;
    // The adapter deletes its object when the model is cleared.
    virtual void AddOwnedObject(Core::IDestroy *adapter) = 0;

    // The result has the type that the Add methods take as usedNames, so its address can be passed
    // straight to them. Names have to be entered before the registrations that should see them,
    // because a name found unused at that moment gets no entry.
    virtual ISkinModelExposure &GetUsedNamesExposure() = 0;
    virtual ISkinModelExposure &GetExposedObjectsExposure() = 0;
    virtual void SetProxiesActive(bool active) = 0;

    // A null object is looked up by identifier; false when absent or already persistent. Value
    // changes of a persistent object notify the persistent-changed event, and with notifySecond
    // the second persistent-changed event after it.
    virtual bool AddPersistentObject(const char *id, Runtime::IDynamicObject *object, bool notifySecond) = 0;
    // Exposing an object to scripts and making it persistent are independent: an object may be
    // either, both or neither. There is no notification flag here, as the persistent-changed
    // events concern persistent objects alone.
    virtual bool AddExposedObject(const char *id, Runtime::IDynamicObject *object) = 0;
    // Both overloads give the IConst interface, unlike GetObjectsDictionary. Entries are meant to
    // come in through AddExposedObject, and the same holds for the persistent objects and
    // AddPersistentObject, which also arranges the watching of values.
    virtual const IConstAppObjectsDictionary &GetExposedObjects() const = 0;
    virtual IConstAppObjectsDictionary &GetExposedObjects() = 0;
    virtual const IConstAppObjectsDictionary &GetPersistentObjects() const = 0;
    virtual IConstAppObjectsDictionary &GetPersistentObjects() = 0;
    // Finding an object here says nothing about who owns it. Ownership, pausing and sub-objects
    // are arranged by the Add methods and undone by RemoveObject, so prefer those to changing the
    // dictionary directly.
    virtual const IAppObjectsDictionary &GetObjectsDictionary() const = 0;
    virtual IAppObjectsDictionary &GetObjectsDictionary() = 0;
    // Removes the identifier, and the sub-objects published for it, from every dictionary.
    virtual void RemoveObject(const char *id) = 0;

    // Covers every persistent object, whatever its notifySecond flag. A listener that only needs
    // to know that the saved state is out of date can use this event alone.
    virtual Core::IEventProvider &GetPersistentChangedEvent() = 0;
    // Concerns only objects added with notifySecond set. For such an object a single value change
    // gives two notifications, this one last, so a listener here can count on listeners of the
    // first event having been told already.
    virtual Core::IEventProvider &GetSecondPersistentChangedEvent() = 0;
};

// Removes from target every identifier that source holds.
void RemoveModelObjects(ISkinModel &target, ISkinModel &source);

// The skin model. It runs on one thread (the skin's or the model file's) and takes no lock; other
// threads reach its objects through proxies. Teardown and Clear disconnect every link and wrapper
// first, then empty the dictionaries, then detach what was made for sub-objects, and only then
// delete the owned objects, the last registered first.
class CSkinModel : public virtual ISkinModel {
public:
    // Neither the timer provider nor the invoker is owned; either may be null.
    CSkinModel(System::ITimerProvider *timerProvider, System::IThreadInvoker *modelThreadInvoker,
               Core::IMessageLog *log);
    // A copy could not work: the two command members hold the address of the model they were built
    // in, and the data pointer has a single owner. Deleting the copy operations also keeps the
    // compiler from adding moves, so a model stays at one address for life.
    CSkinModel(const CSkinModel &) = delete;
    CSkinModel &operator=(const CSkinModel &) = delete;
    // Has to be defined where SData is complete, because destroying m_data deletes it.
    // DisconnectAll and Clear are virtual, but a call made from this destructor reaches the
    // versions of this class. A derived class that overrides them and needs its own version at the
    // end must call it from its own destructor.
    ~CSkinModel() override;

    // Stops every link and wrapper: the model is disabled, persistent objects are no longer
    // watched, the disconnect and pause lists are disconnected and emptied (nothing deleted).
    virtual void DisconnectAll();
    // DisconnectAll, then every object is dropped and the owned ones deleted. Name, timer
    // provider, invoker and script-engine factory stay.
    virtual void Clear();

    // Gives the previous log.
    Core::IMessageLog *SetMessageLog(Core::IMessageLog *log);
    // Takes no owned flag, unlike AddDisconnect, so passing an object here doesn't hand it over.
    // It is not part of ISkinModel and can be reached only by code that knows the concrete class.
    void AddDisconnectInternal(Core::IDisconnect *object);
    // Also without an owned flag: a proxy passed here needs its owner settled in some other way,
    // and must not be deleted while the model can still update it.
    void AddProxyUpdate(DataModel::IProxyValueUpdate *proxy);

    const char *GetName() const override;
    void SetName(const char *name) override;

    DataModel::Objects::ICaptureParam &GetParamNotFound() override;
    DataModel::Objects::ICaptureCurve &GetCurveNotFound() override;
    DataModel::Objects::ICaptureString &GetStringNotFound() override;
    DataModel::Objects::ICaptureSurface &GetSurfaceNotFound() override;
    const DataModel::Objects::IConstAction &GetActionNotFound() override;

    // Returns the constructor argument unchanged. There is no setter, so the answer, null
    // included, is the same for the whole life of the model and also after Clear.
    System::ITimerProvider *GetTimerProvider() override { return m_timerProvider; }
    System::IThreadInvoker *GetThreadInvoker() override { return m_threadInvoker; }

    IAppScriptEngineFactory *SetScriptEngineFactory(IAppScriptEngineFactory *factory) override;
    // The created engine is kept in m_scriptEngine, so later calls give the same one. A null
    // result is not final: a call after a factory has been set can still succeed. The engine is
    // not among the things Clear preserves, so don't hold the pointer across a Clear.
    IAppScriptEngine *GetOrCreateScriptEngine() override;
    IAppScriptEngine *GetScriptEngine() override { return m_scriptEngine; }

    void StoreState(CModelState &state) const override;
    // The pause matters because values come back one after another. A link still running could
    // react to the first restored value and overwrite another that has been, or is about to be,
    // restored.
    void RestoreState(const CModelState &state, bool differential) override;

    // A true result doesn't prove that the object can be found. If the document uses only
    // "speed.min", adding a parameter as "speed" makes no entry for "speed" itself and still
    // counts as accepted. Pass exactly 1 to hand the object over, and after that don't delete it,
    // even when the result is false.
    bool AddParam(const char *id, DataModel::Objects::CCaptureParam *object, const Exposure *usedNames,
                  int owned) override;
    bool AddParamWrapper(const char *id, ModelForms::ParamWrapper *object, const Exposure *usedNames,
                         int owned) override;
    bool AddParamProxy(const char *id, ModelForms::ParamProxy *object, const Exposure *usedNames, int owned) override;
    bool AddParamTimerProxy(const char *id, ModelForms::ParamTimerProxy *object, const Exposure *usedNames,
                            int owned) override;
    bool AddConstParam(const char *id, DataModel::Objects::IConstCaptureParam *object, const Exposure *usedNames,
                       int owned) override;
    bool AddConstParamWrapper(const char *id, ModelForms::ConstParamWrapper *object, const Exposure *usedNames,
                              int owned) override;
    bool AddConstParamProxy(const char *id, ModelForms::ConstParamProxy *object, const Exposure *usedNames,
                            int owned) override;
    bool AddConstParamTimerProxy(const char *id, ModelForms::ConstParamTimerProxy *object, const Exposure *usedNames,
                                 int owned) override;
    bool AddCurve(const char *id, DataModel::Objects::ICaptureCurve *object, const Exposure *usedNames,
                  int owned) override;
    bool AddCurveProxy(const char *id, ModelForms::CurveProxy *object, const Exposure *usedNames, int owned) override;
    bool AddCurveTimerProxy(const char *id, ModelForms::CurveTimerProxy *object, const Exposure *usedNames,
                            int owned) override;
    bool AddConstCurve(const char *id, DataModel::Objects::IConstCaptureCurve *object, const Exposure *usedNames,
                       int owned) override;
    bool AddConstCurveWrapper(const char *id, ModelForms::ConstCurveWrapper *object, const Exposure *usedNames,
                              int owned) override;
    bool AddConstCurveProxy(const char *id, ModelForms::ConstCurveProxy *object, const Exposure *usedNames,
                            int owned) override;
    bool AddConstCurveTimerProxy(const char *id, ModelForms::ConstCurveTimerProxy *object, const Exposure *usedNames,
                                 int owned) override;
    bool AddString(const char *id, DataModel::Objects::ICaptureString *object, const Exposure *usedNames,
                   int owned) override;
    bool AddStringWrapper(const char *id, ModelForms::StringWrapper *object, const Exposure *usedNames,
                          int owned) override;
    bool AddStringProxy(const char *id, ModelForms::StringProxy *object, const Exposure *usedNames, int owned) override;
    bool AddStringTimerProxy(const char *id, ModelForms::StringTimerProxy *object, const Exposure *usedNames,
                             int owned) override;
    bool AddConstString(const char *id, DataModel::Objects::IConstCaptureString *object, const Exposure *usedNames,
                        int owned) override;
    bool AddConstStringWrapper(const char *id, ModelForms::ConstStringWrapper *object, const Exposure *usedNames,
                               int owned) override;
    bool AddConstStringProxy(const char *id, ModelForms::ConstStringProxy *object, const Exposure *usedNames,
                             int owned) override;
    bool AddConstStringTimerProxy(const char *id, ModelForms::ConstStringTimerProxy *object, const Exposure *usedNames,
                                  int owned) override;
    bool AddSurface(const char *id, DataModel::Objects::ICaptureSurface *object, const Exposure *usedNames,
                    int owned) override;
    bool AddSurfaceProxy(const char *id, ModelForms::SurfaceProxy *object, const Exposure *usedNames,
                         int owned) override;
    bool AddSurfaceTimerProxy(const char *id, ModelForms::SurfaceTimerProxy *object, const Exposure *usedNames,
                              int owned) override;
    bool AddConstSurface(const char *id, DataModel::Objects::IConstCaptureSurface *object, const Exposure *usedNames,
                         int owned) override;
    bool AddConstSurfaceWrapper(const char *id, ModelForms::ConstSurfaceWrapper *object, const Exposure *usedNames,
                                int owned) override;
    bool AddConstSurfaceProxy(const char *id, ModelForms::ConstSurfaceProxy *object, const Exposure *usedNames,
                              int owned) override;
    bool AddConstSurfaceTimerProxy(const char *id, ModelForms::ConstSurfaceTimerProxy *object,
                                   const Exposure *usedNames, int owned) override;
    bool AddCustomProperty(const char *id, DataModel::Objects::ICaptureCustomProperty *object,
                           const Exposure *usedNames, int owned) override;
    bool AddCustomPropertyProxy(const char *id, ModelForms::CustomPropertyProxy *object, const Exposure *usedNames,
                                int owned) override;
    bool AddCustomPropertyTimerProxy(const char *id, ModelForms::CustomPropertyTimerProxy *object,
                                     const Exposure *usedNames, int owned) override;
    bool AddConstCustomProperty(const char *id, DataModel::Objects::IConstCaptureCustomProperty *object,
                                const Exposure *usedNames, int owned) override;
    bool AddConstCustomPropertyProxy(const char *id, ModelForms::ConstCustomPropertyProxy *object,
                                     const Exposure *usedNames, int owned) override;
    bool AddConstCustomPropertyTimerProxy(const char *id, ModelForms::ConstCustomPropertyTimerProxy *object,
                                          const Exposure *usedNames, int owned) override;
    bool AddConstAction(const char *id, DataModel::Objects::IConstAction *object, const Exposure *usedNames,
                        int owned) override;
    bool AddAction(const char *id, DataModel::Objects::IConstActionWrapper *object, const Exposure *usedNames,
                   int owned) override;
    bool AddConstCollection(const char *id, DataModel::IConstCollection *object, const Exposure *usedNames,
                            int owned) override;
    bool AddCollection(const char *id, DataModel::ICollection *object, const Exposure *usedNames, int owned) override;
    // Because a refused provider that was handed over is deleted before the call returns, the
    // pointer must not be used again after a false result. As usedNames has no effect here, an
    // unused identifier would get an entry unless the caller tests it first.
    bool AddEventProvider(const char *id, Core::IEventProvider *provider, const Exposure *usedNames,
                          int owned) override;
    bool AddObjectsGroup(const char *id, DataModel::IObjectsGroup *object, const Exposure *usedNames,
                         int owned) override;
    bool AddConstObjectsGroup(const char *id, DataModel::IConstObjectsGroup *object, const Exposure *usedNames,
                              int owned) override;

    // A model is disabled until Enable(true), so a link added while the model is being built is
    // paused straight away and doesn't run against objects that are only partly registered.
    void AddDisconnectAndPause(DataModel::IDisconnectAndPause &link, bool owned) override;
    void AddDisconnect(Core::IDisconnect &object, bool owned) override;
    void RemoveDisconnect(Core::IDisconnect &object) override;
    void AddOwnedObject(Core::IDestroy *adapter) override;

    ISkinModelExposure &GetUsedNamesExposure() override;
    ISkinModelExposure &GetExposedObjectsExposure() override;
    void SetProxiesActive(bool active) override;

    // With notifySecond the object's changes have to reach both commands, otherwise just the
    // first. A false result can mean that the object is already persistent, in which case it is
    // not a sign that its values go unsaved.
    bool AddPersistentObject(const char *id, Runtime::IDynamicObject *object, bool notifySecond) override;
    bool AddExposedObject(const char *id, Runtime::IDynamicObject *object) override;
    const IConstAppObjectsDictionary &GetExposedObjects() const override;
    IConstAppObjectsDictionary &GetExposedObjects() override;
    const IConstAppObjectsDictionary &GetPersistentObjects() const override;
    IConstAppObjectsDictionary &GetPersistentObjects() override;
    const IAppObjectsDictionary &GetObjectsDictionary() const override;
    IAppObjectsDictionary &GetObjectsDictionary() override;
    // Sub-objects have to go along with the identifier: after "speed" is removed, a remaining
    // "speed.min" would be an entry made from an object that may no longer exist.
    void RemoveObject(const char *id) override;

    Core::IEventProvider &GetPersistentChangedEvent() override;
    Core::IEventProvider &GetSecondPersistentChangedEvent() override;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override;
    // Switches the links between paused and running. After DisconnectAll the lists are empty, so
    // enabling the model again brings none of the earlier links back; they have to be added anew.
    void Enable(bool enable) override;

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    // Holds what the class has no field for here, such as the dictionaries, the disconnect and
    // pause lists and the owned objects. Keeping it incomplete in the header means that a change
    // to it doesn't force users of this header to recompile.
    struct SData;
    struct SRegistration;
    // Tells the shared registration code which Add method was called, so that one template can
    // serve every form: a wrapper needs disconnecting, a proxy needs updating and switching, a
    // timer proxy polls by itself, and a plain object needs none of these.
    enum class EForm { Plain, Wrapper, Proxy, TimerProxy };

    // Seen doesn't occur in the parameters, so the caller must name it, and it stands first so
    // that T can still be deduced from the object pointer, as in RegisterValue<X>(id, object,
    // usedNames, owned, EForm::Proxy). The template must be defined where it is instantiated.
    template <class Seen, class T>
    bool RegisterValue(const char *id, T *object, const Exposure *usedNames, int owned, EForm form);
    // Actions, collections and groups: the object itself follows others and is disconnected.
    template <class T> bool RegisterDisconnectable(const char *id, T *object, const Exposure *usedNames, int owned);
    // One overload for each of the five value kinds, so that a template can call a single name and
    // let the compiler choose by the type of the object. Each takes the const interface, which
    // lets editable and read-only objects share the same code.
    bool PublishKindInfos(const char *id, const DataModel::Objects::IConstCaptureParam &object,
                          const Exposure *usedNames);
    bool PublishKindInfos(const char *id, const DataModel::Objects::IConstCaptureCurve &object,
                          const Exposure *usedNames);
    bool PublishKindInfos(const char *id, const DataModel::Objects::IConstCaptureSurface &object,
                          const Exposure *usedNames);
    bool PublishKindInfos(const char *id, const DataModel::Objects::IConstCaptureString &object,
                          const Exposure *usedNames);
    bool PublishKindInfos(const char *id, const DataModel::Objects::IConstCaptureCustomProperty &object,
                          const Exposure *usedNames);
    // A second overload set over the same five kinds. A new value kind that goes through the
    // shared templates needs an overload in this set as well as in PublishKindInfos.
    bool PublishKindRest(const char *id, const DataModel::Objects::IConstCaptureParam &object,
                         const Exposure *usedNames);
    bool PublishKindRest(const char *id, const DataModel::Objects::IConstCaptureCurve &object,
                         const Exposure *usedNames);
    bool PublishKindRest(const char *id, const DataModel::Objects::IConstCaptureSurface &object,
                         const Exposure *usedNames);
    bool PublishKindRest(const char *id, const DataModel::Objects::IConstCaptureString &object,
                         const Exposure *usedNames);
    bool PublishKindRest(const char *id, const DataModel::Objects::IConstCaptureCustomProperty &object,
                         const Exposure *usedNames);
    void RemoveEntry(const char *id);

    // Not a template: the details that differ between kinds and forms are gathered in the
    // SRegistration first, so the actual entry can be made in one place for all of them.
    bool Register(const char *id, const Exposure *usedNames, const SRegistration &registration);
    // Owned objects are kept as adapters that know how to delete them, so objects of unrelated
    // types fit in one list. Order counts in that list: a later object may follow an earlier one,
    // which is why deletion runs from the last to the first.
    void AddOwnedAdapter(Core::IDestroy *adapter);
    // A null usedNames means that every name is wanted. Otherwise the full name is what counts, so
    // "speed" and "speed.min" are decided separately and one may be wanted without the other.
    bool IsWanted(const char *name, const Exposure *usedNames) const;
    // Adds the entry of a sub-object made of the wrapper (and of a companion the wrapper listens
    // to); on refusal both are deleted at once.
    template <class Wrapper>
    bool PublishValued(const char *ownerId, const std::string &name, Wrapper *wrapper, Runtime::IDynamicObject *entry,
                       const Exposure *usedNames, Core::IDestroy *companion);
    // The owner's identifier is passed beside the name of the sub-object so that the sub-object
    // can be tied to its owner and dropped along with it.
    bool PublishInfoHolder(const char *ownerId, const std::string &name,
                           const DataModel::Objects::IConstParamInfo &info, const Exposure *usedNames);

    bool PublishParamInfo(const char *id, const DataModel::Objects::IConstCaptureParam &param,
                          const Exposure *usedNames);
    // A curve is read as a function and a surface as a function of two arguments, so both have
    // axes to describe, where a parameter has just the one info.
    bool PublishCurveAxisInfos(const char *id, const DataModel::Objects::IConstCaptureCurve &curve,
                               const Exposure *usedNames);
    bool PublishSurfaceAxisInfos(const char *id, const DataModel::Objects::IConstCaptureSurface &surface,
                                 const Exposure *usedNames);
    bool PublishParamSubObjects(const char *id, const DataModel::Objects::IConstCaptureParam &param,
                                const Exposure *usedNames);
    // Takes the concrete parameter without const, since these sub-objects act on the parameter
    // itself. This goes beyond PublishParamSubObjects, which needs read access only.
    bool PublishEditableParamSubObjects(const char *id, DataModel::Objects::CCaptureParam &param,
                                        const Exposure *usedNames);
    bool PublishStringLength(const char *id, const DataModel::Objects::IConstCaptureString &string,
                             const Exposure *usedNames);
    // Asks only for the capture interface, so an object of any kind that offers it can share this
    // method.
    bool PublishCapturing(const char *id, const Core::IConstCapture &capture, const Exposure *usedNames);
    bool PublishActionSubObjects(const char *id, const DataModel::Objects::IConstAction &action,
                                 const Exposure *usedNames);
    // For an owner "speed" this is the way to a name such as "speed.value_changed". The event
    // comes from the observed object, which therefore has to outlive its use through that entry.
    bool PublishValueChanged(const char *ownerId, const std::string &name,
                             const Core::IValueChangedEventProvider &object, const Exposure *usedNames);

    // Attaches one of the model's own commands to an object. Each Watch needs an Unwatch with the
    // same object and command while both still exist; otherwise an object that outlives the model
    // would call into a destroyed command.
    void Watch(Runtime::IDynamicObject &object, Core::ICommand &command);
    void Unwatch(Runtime::IDynamicObject &object, Core::ICommand &command);
    void ForgetSubObjects(const char *id);
    // Reached through m_notifyPersistentChanged when a watched value changes, and so possibly many
    // times in a row while several values are being set.
    void NotifyPersistentChanged();
    void NotifySecondPersistentChanged();

    // Not owned: the provider and the invoker below must both outlive the model, and every use has
    // to allow for null.
    System::ITimerProvider *m_timerProvider;
    System::IThreadInvoker *m_threadInvoker;
    // False at first, and IsEnabled returns it directly. DisconnectAll also brings the model back
    // to this state.
    bool m_enabled = false;
    IAppScriptEngineFactory *m_scriptEngineFactory = nullptr;
    // Null until the factory has delivered an engine, so code that reads it must allow for that.
    IAppScriptEngine *m_scriptEngine = nullptr;
    // Declared before the commands, and members are destroyed in reverse order, so the commands go
    // first. Anything held in here that still refers to them must therefore be detached in the
    // destructor body, before the members are destroyed.
    std::unique_ptr<SData> m_data;
    // Bound to this at construction, which is safe because the model can be neither copied nor
    // moved. Separate command objects let an object be watched by the first one alone or by both.
    Core::TCommand<CSkinModel> m_notifyPersistentChanged{this, &CSkinModel::NotifyPersistentChanged};
    Core::TCommand<CSkinModel> m_notifySecondPersistentChanged{this, &CSkinModel::NotifySecondPersistentChanged};
};

} // namespace Wexel::AppEngine
