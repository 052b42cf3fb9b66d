/*
 * Makes a plug-in's DSP values, parameters, factory objects and MIDI settings reachable by
 * identifier in a skin model, leaving out those the document does not use. ExportPluginObjects
 * runs the steps of one short-lived exporter, which puts timer proxies between the sources and the
 * skin and ties the inputs to the listeners. Helper objects are handed to the model, so they
 * outlast the exporter. A refused registration is remembered and reported at the end without
 * stopping the rest. ExportToSkinModel starts with the same export, then adds the editor's
 * actions, refresh times and collections.
 */
#include "Wexel/Audio/Plugin/SkinExport/PluginObjectsExport.h"

#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/LoadBoundingPreferences.h"
#include "Wexel/Audio/Plugin/MIDICCMessageTimerProxy.h"
#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Audio/Plugin/SkinExport/FactoryCaptureObject.h"
#include "Wexel/Core/Events/CallbackHelper.h"
#include "Wexel/Core/Ownership/DestroyAdapter.h"
#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/DataModel/CaptureObjectTimerProxy.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"
#include "Wexel/DataModel/Objects/CaptureParamTimerProxy.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/CollectionExport.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace Wexel::Audio::Plugin {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;
namespace ParamType = DataModel::Objects::ParamType;

// The range maximum of a count when there is no process information to take one from.
constexpr int kNoLimit = std::numeric_limits<int>::max();

// A record made as a real one (so it keeps the real record's two decimals) and then described.
CParamInfo Record(const std::string &name, const char *unit, int type, double min, double max, double defaultValue) {
    CParamInfo info(ParamType::Real, 0, 0, 0, "", "", "");
    info.SetName(name.c_str());
    info.SetUnit(unit);
    info.SetMin(min);
    info.SetMax(max);
    info.SetDefault(defaultValue);
    info.SetType(type);
    return info;
}

// A MIDI setting's own number: shown as a whole number.
CParamInfo WholeNumberRecord(const std::string &name, double min, double max, double defaultValue) {
    CParamInfo info = Record(name, "", ParamType::Integer, min, max, defaultValue);
    info.SetValueToText(new DataModel::Objects::CParamValueToText("%.0f", false, "{value}"), true);
    return info;
}

// Builds the identifiers of collection items: "dsp.input" with index 3 gives "dsp.input3".
std::string Numbered(const char *prefix, int index, const char *suffix = "") {
    return prefix + std::to_string(index) + suffix;
}

// The largest channel or bus count over the main layout and every alternative.
int WidestLayout(const DSP::IProcessInfo &info, const std::function<int(const DSP::IIOConfiguration &)> &count) {
    // The process information is itself a layout, so the main layout is counted first. With 2
    // buses there and alternatives of 1 and 3, the result is 3; without alternatives it stays 2.
    int widest = count(info);
    const Containers::IVector<DSP::IIOConfiguration> &layouts = info.GetIOConfigurations();
    for (int i = 0; i < layouts.GetCount(); ++i)
        widest = std::max(widest, count(layouts.GetAt(i)));
    return widest;
}

// Lives for one ExportPluginObjects call. It holds the model and the listeners by reference and
// the used names and timer provider as plain pointers, so all of them have to outlast it. The
// timer provider must not be null: ExportPluginObjects checks this before construction, and
// ExportLastMessage dereferences it.
class CExporter {
public:
    CExporter(AppEngine::ISkinModel &model, AppEngine::ISkinModelExposure *usedNames,
              const CPluginExportListeners &listeners)
        : m_model(model), m_usedNames(usedNames), m_timer(model.GetTimerProvider()), m_listeners(listeners) {}

    void ExportScalars(const IPluginGUIConnections &connections);
    void ExportParams(const IPluginGUIConnections &connections);
    // add: the model's registration of the kind's proxies.
    template <class IInfo, class Collection, class Add>
    void ExportInputObjects(Collection *collection, const char *prefix, Add add);
    template <class IInfo, class Collection, class Add>
    void ExportOutputObjects(Collection *collection, const char *prefix, Add add);
    void ExportMIDI(const IPluginGUIConnections &connections);

    bool Succeeded() const { return m_succeeded; }

private:
    // Without a list of names everything counts as used, so a null list exports all there is.
    bool IsUsed(const std::string &id) const { return !m_usedNames || m_usedNames->IsExposed(id.c_str()); }
    // f(item, identifier) for every item whose numbered identifier the document uses; the count is
    // read again after each item.
    template <class Collection, class F> void ForEachUsed(Collection *collection, const char *prefix, F f) {
        // A null collection ends the loop at once. The number is the item's place in the
        // collection, not a running count of exports: if only "dsp.input2" is used, items 0 and 1
        // are passed over and the third item keeps the number 2.
        for (int i = 0; collection && i < collection->GetCount(); ++i)
            if (const std::string id = Numbered(prefix, i); IsUsed(id))
                f(collection->GetAt(i), id);
    }
    // One refusal makes the result false for good. The registration is evaluated as the argument,
    // before this test, so later objects are still added after a failure.
    void Accept(bool accepted) { m_succeeded = m_succeeded && accepted; }
    // Hands the object to the model through a destroy adapter and returns the same pointer, so the
    // caller can go on wiring the object but must not delete it.
    template <class T> T *Own(T *object) {
        m_model.AddOwnedObject(CoreUtilities::MakeDestroyAdapter(object));
        return object;
    }
    // A null command makes no link. Otherwise the helper that joins event and command belongs to
    // the model, so the link does not end with the exporter.
    void Listen(Core::IEventProvider &event, Core::ICommand *command) {
        if (command)
            Own(new CoreUtilities::CCallbackHelper(event, *command));
    }
    // Subscribes to the proxy's event and not to the source's, so the listeners hear of a change
    // when the proxy reports it. The state flag says whether the change also goes to
    // onStateChanged; onInputChanged is told in both cases.
    template <class Proxy> void ListenToInput(Proxy &proxy, bool state) {
        Listen(proxy.GetValueChangedEventProvider(), m_listeners.onInputChanged);
        if (state)
            Listen(proxy.GetValueChangedEventProvider(), m_listeners.onStateChanged);
    }
    template <class Proxy> void ExportPaused(const std::string &id, Proxy &proxy);
    template <class T> void ExportScalar(const char *id, const Core::TIConstValue<T> *source, const CParamInfo &info);
    void ExportSettings(Containers::IVector<IMIDICCSetting> &settings, const char *prefix,
                        const std::function<const IConstParamInfo *(int)> &paramInfo, Core::ICommand *onMIDIChanged);
    void ExportSetting(IMIDICCSetting &setting, const std::string &prefix, const IConstParamInfo &paramInfo,
                       Core::ICommand *onMIDIChanged);
    template <class T>
    void ExportSettingValue(IMIDICCSetting &setting, const std::string &id, const CParamInfo &info,
                            std::function<T(IMIDICCSetting &)> getter, std::function<void(IMIDICCSetting &, T)> setter,
                            Core::ICommand *onMIDIChanged);
    void ExportLastMessage(IMIDIController &controller);

    AppEngine::ISkinModel &m_model;
    AppEngine::ISkinModelExposure *m_usedNames;
    System::ITimerProvider *m_timer;
    const CPluginExportListeners &m_listeners;
    bool m_succeeded = true;
};

// "<id>.paused": 1 while the proxy ignores its source.
template <class Proxy> void CExporter::ExportPaused(const std::string &id, Proxy &proxy) {
    // Reached only for an object that is itself exported: "dsp.input0.paused" is looked up after
    // "dsp.input0" has been found in use. Both names therefore have to count as used for the
    // switch to appear.
    const std::string pausedId = id + ".paused";
    if (!IsUsed(pausedId))
        return;
    using Wrapper = DataModel::TCaptureParamWrapper<Proxy, bool>;
    auto *wrapper = DataModel::CreateCaptureValueWrapper<Wrapper>(
        Record(pausedId, "", ParamType::Boolean, 0, 1, 0), &proxy, [](Proxy &owner) { return owner.IsPaused(); },
        [](Proxy &owner, bool paused) { owner.SetPaused(paused); }, nullptr, nullptr, nullptr, nullptr, nullptr);
    Accept(m_model.AddParamWrapper(pausedId.c_str(), wrapper, m_usedNames, 1));
}

template <class T>
void CExporter::ExportScalar(const char *id, const Core::TIConstValue<T> *source, const CParamInfo &info) {
    // A source that the connections do not provide is skipped and does not count as a failure.
    if (!source || !IsUsed(id))
        return;
    using Owner = const Core::TIConstValue<T>;
    using Wrapper = DataModel::TConstCaptureParamWrapper<Owner, T>;
    // The value is seen in two layers: a read-only wrapper gives the plain value a record and
    // passes on its changed event, and the timer proxy added below reads that wrapper. The proxy
    // keeps a pointer to the wrapper, so the wrapper is given to the model and not left to this
    // call.
    auto *wrapper = Own(DataModel::CreateCaptureValueWrapper<Wrapper>(
        info, source, [](Owner &value) { return value.GetValue(); }, &source->GetValueChangedEventProvider(), nullptr,
        nullptr));
    Accept(m_model.AddConstParamTimerProxy(id, new DataModel::Objects::CConstCaptureParamTimerProxy(wrapper, m_timer),
                                           m_usedNames, 1));
}

void CExporter::ExportScalars(const IPluginGUIConnections &connections) {
    const double largest = std::numeric_limits<double>::max();
    ExportScalar("dsp.sample_rate", connections.GetSampleRate(),
                 Record("Sample Rate", "Hz", ParamType::Real, 0, largest, 0));
    ExportScalar("dsp.max_block_size", connections.GetMaxBlockSize(),
                 Record("Max Block Size", "samples", ParamType::Real, 0, largest, 0));

    // The counts' ranges are the DSP's widest layouts, read once.
    const DSP::IProcessInfo *process = connections.GetProcessInfo();
    // Without process information the bus ranges stay open at kNoLimit, and the connected counts
    // can still be exported.
    const auto widest = [process](const std::function<int(const DSP::IIOConfiguration &)> &count) {
        return process ? WidestLayout(*process, count) : kNoLimit;
    };
    // The channel ranges come from the sizes of the process's input and output collections, while
    // the bus ranges below are taken over every layout.
    const int inputs = process ? process->GetInputs().GetCount() : kNoLimit;
    const int outputs = process ? process->GetOutputs().GetCount() : kNoLimit;
    // A std::function can hold a pointer to a member function and calls it on its first argument,
    // so the getter serves directly as the count.
    const int inputBuses = widest(&DSP::CIOConfiguration::GetInputBusesCount);
    const int outputBuses = widest(&DSP::CIOConfiguration::GetOutputBusesCount);
    ExportScalar("dsp.connected_inputs_count", connections.GetInputChannelsCount(),
                 Record("Connected Audio Inputs", "", ParamType::Integer, 0, inputs, 0));
    ExportScalar("dsp.connected_outputs_count", connections.GetOutputChannelsCount(),
                 Record("Connected Audio Outputs", "", ParamType::Integer, 0, outputs, 0));
    ExportScalar("dsp.input_busses_count", connections.GetInputBusesCount(),
                 Record("Audio Input Busses", "", ParamType::Integer, 0, inputBuses, 0));
    ExportScalar("dsp.output_busses_count", connections.GetOutputBusesCount(),
                 Record("Audio Output Busses", "", ParamType::Integer, 0, outputBuses, 0));
}

void CExporter::ExportParams(const IPluginGUIConnections &connections) {
    using DataModel::Objects::CCaptureParamTimerProxy;
    using DataModel::Objects::CConstCaptureParamTimerProxy;
    ForEachUsed(connections.GetInputParams(), "dsp.input",
                [&](DataModel::Objects::ICaptureParam &param, const std::string &id) {
                    auto *proxy = new CCaptureParamTimerProxy(&param, m_timer);
                    Accept(m_model.AddParamTimerProxy(id.c_str(), proxy, m_usedNames, 1));
                    // A trigger parameter tells onInputChanged only; every other type also tells
                    // onStateChanged.
                    ListenToInput(*proxy, param.GetInfo().GetType() != ParamType::Trigger);
                    // The template argument is named so that the pause switch is built on the
                    // read-only proxy type, the same one the outputs use.
                    ExportPaused<CConstCaptureParamTimerProxy>(id, *proxy);
                });
    // Both kinds of output share this step, which has no listeners: a change of an output is not
    // reported as an input or state change.
    const auto exportOutput = [&](DataModel::Objects::IConstCaptureParam &param, const std::string &id) {
        auto *proxy = new CConstCaptureParamTimerProxy(&param, m_timer);
        Accept(m_model.AddConstParamTimerProxy(id.c_str(), proxy, m_usedNames, 1));
        ExportPaused(id, *proxy);
    };
    ForEachUsed(connections.GetOutputParams(), "dsp.output", exportOutput);
    ForEachUsed(connections.GetSecondaryOutputParams(), "dsp.private_output", exportOutput);
}

// Exports one kind of factory. The explicit IInfo selects the capture object and proxy types, and
// add is a pointer to the model's member function that registers that kind.
template <class IInfo, class Collection, class Add>
void CExporter::ExportInputObjects(Collection *collection, const char *prefix, Add add) {
    ForEachUsed(collection, prefix, [&](auto &factory, const std::string &id) {
        // The factory is not a capture object itself, so an adapter stands between it and the
        // proxy. The proxy refers to the adapter, which is why the model has to own it.
        auto *source = Own(new TFactoryCaptureObject<IInfo>(factory));
        auto *proxy = new DataModel::TCaptureObjectTimerProxy<IInfo>(source, m_timer);
        Accept((m_model.*add)(id.c_str(), proxy, m_usedNames, 1));
        // Factory objects have no trigger type, so each change counts as a change of state as
        // well.
        ListenToInput(*proxy, true);
        ExportPaused<DataModel::TConstCaptureObjectTimerProxy<IInfo>>(id, *proxy);
    });
}

template <class IInfo, class Collection, class Add>
void CExporter::ExportOutputObjects(Collection *collection, const char *prefix, Add add) {
    ForEachUsed(collection, prefix, [&](auto &factory, const std::string &id) {
        // The read-only adapter is enough here, since outputs are neither written nor captured by
        // the skin.
        auto *source = Own(new TConstFactoryCaptureObject<IInfo>(factory));
        auto *proxy = new DataModel::TConstCaptureObjectTimerProxy<IInfo>(source, m_timer);
        Accept((m_model.*add)(id.c_str(), proxy, m_usedNames, 1));
        ExportPaused(id, *proxy);
    });
}

// Exports one number or switch of a MIDI setting as a parameter. T is named at each call because a
// lambda is not a std::function and T could not be deduced from it. The getter and setter work on
// the setting itself, so a write from the skin goes straight to it.
template <class T>
void CExporter::ExportSettingValue(IMIDICCSetting &setting, const std::string &id, const CParamInfo &info,
                                   std::function<T(IMIDICCSetting &)> getter,
                                   std::function<void(IMIDICCSetting &, T)> setter, Core::ICommand *onMIDIChanged) {
    if (!IsUsed(id))
        return;
    using Wrapper = DataModel::TCaptureParamWrapper<IMIDICCSetting, T>;
    auto *wrapper =
        Own(DataModel::CreateCaptureValueWrapper<Wrapper>(info, &setting, std::move(getter), std::move(setter), nullptr,
                                                          nullptr, &setting.GetChangedEvent(), nullptr, nullptr));
    // The five objects of a setting share its one changed event: each tells only its own changes.
    auto *proxy = new DataModel::Objects::CCaptureParamTimerProxy(wrapper, m_timer);
    proxy->SetPollAlways(true);
    Accept(m_model.AddParamTimerProxy(id.c_str(), proxy, m_usedNames, 1));
    // A MIDI setting counts as input and as state, also when it belongs to an output: a change of
    // "midi.output0.cc" goes to onInputChanged, onStateChanged and the MIDI output command, each
    // where one is given.
    ListenToInput(*proxy, true);
    Listen(proxy->GetValueChangedEventProvider(), onMIDIChanged);
}

// Exports the five values of one setting under a common prefix, such as "midi.input0.channel" and
// "midi.input0.cc". Their display names start with the parameter's name, and a parameter without a
// name gives an empty start.
void CExporter::ExportSetting(IMIDICCSetting &setting, const std::string &prefix, const IConstParamInfo &paramInfo,
                              Core::ICommand *onMIDIChanged) {
    const std::string name = paramInfo.GetName() ? paramInfo.GetName() : "";
    ExportSettingValue<int>(
        setting, prefix + ".channel", WholeNumberRecord(name + " Channel", 0, 16, 0),
        [](IMIDICCSetting &owner) { return owner.GetChannel(); },
        [](IMIDICCSetting &owner, int channel) { owner.SetChannel(channel); }, onMIDIChanged);
    ExportSettingValue<int>(
        setting, prefix + ".cc", WholeNumberRecord(name + " CC", 0, 127, 65),
        [](IMIDICCSetting &owner) { return owner.GetNumber(); },
        [](IMIDICCSetting &owner, int number) { owner.SetNumber(number); }, onMIDIChanged);
    // The bounds are values of the parameter: its own record, renamed.
    CParamInfo bound(paramInfo);
    // Only the name changes, so both bounds keep the parameter's unit and range: for a "Gain" from
    // -24 to 24, "Gain min" and "Gain max" can each be set from -24 to 24.
    bound.SetName((name + " min").c_str());
    ExportSettingValue<double>(
        setting, prefix + ".min", bound, [](IMIDICCSetting &owner) { return owner.GetMin(); },
        [](IMIDICCSetting &owner, double min) { owner.SetMin(min); }, onMIDIChanged);
    bound.SetName((name + " max").c_str());
    ExportSettingValue<double>(
        setting, prefix + ".max", bound, [](IMIDICCSetting &owner) { return owner.GetMax(); },
        [](IMIDICCSetting &owner, double max) { owner.SetMax(max); }, onMIDIChanged);
    CParamInfo enabled = Record(name + " Enabled", "", ParamType::Boolean, 0, 1, 0);
    enabled.SetValueToText(new DataModel::Objects::CEnumToText("Off;On", 0), true);
    ExportSettingValue<bool>(
        setting, prefix + ".enabled", enabled, [](IMIDICCSetting &owner) { return owner.IsMIDIEnabled(); },
        [](IMIDICCSetting &owner, bool on) { owner.SetMIDIEnabled(on); }, onMIDIChanged);
}

void CExporter::ExportSettings(Containers::IVector<IMIDICCSetting> &settings, const char *prefix,
                               const std::function<const IConstParamInfo *(int)> &paramInfo,
                               Core::ICommand *onMIDIChanged) {
    // Setting i belongs to parameter i, whose record supplies the names and the bounds. A setting
    // without such a parameter is skipped: with three settings and two parameters, only numbers 0
    // and 1 are exported.
    for (int i = 0; i < settings.GetCount(); ++i)
        if (const IConstParamInfo *info = paramInfo(i))
            ExportSetting(settings.GetAt(i), Numbered(prefix, i), *info, onMIDIChanged);
}

// The last control change, made only for a document that shows it.
void CExporter::ExportLastMessage(IMIDIController &controller) {
    const bool channelUsed = IsUsed("midi.last_message.channel");
    const bool numberUsed = IsUsed("midi.last_message.cc");
    if (!IsUsed("midi.last_message") && !channelUsed && !numberUsed)
        return;
    // One proxy serves all three identifiers, so it is made as soon as any of them is used. The
    // model owns it, because the dictionary entry and the wrappers below only point to it.
    auto *proxy = Own(new CConstMIDICCMessageTimerProxy(controller.GetLastMessage(), *m_timer));
    auto *entry = new Runtime::CDynamicObject(1);
    // Passed as not owned, since the model already owns the proxy through Own and a second owner
    // would delete it again.
    AddRefreshTimeInterface(*entry, proxy, 0);
    Accept(m_model.GetObjectsDictionary().Add("midi.last_message", entry, 1));

    using Wrapper = DataModel::TConstCaptureParamWrapper<CConstMIDICCMessageTimerProxy, int>;
    // The message proxy already works on the timer, so its two numbers are added as plain wrappers
    // tied to its changed event, without a timer proxy of their own.
    const auto add = [&](const char *id, const CParamInfo &info, int (CConstMIDICCMessageTimerProxy::*getter)() const) {
        auto *wrapper = DataModel::CreateCaptureValueWrapper<Wrapper>(
            info, proxy, [getter](CConstMIDICCMessageTimerProxy &owner) { return (owner.*getter)(); },
            &proxy->GetChangedEvent(), nullptr, nullptr);
        Accept(m_model.AddConstParamWrapper(id, wrapper, m_usedNames, 1));
    };
    if (channelUsed)
        add("midi.last_message.channel", Record("Channel", "", ParamType::Integer, 1, 16, 1),
            &CConstMIDICCMessageTimerProxy::GetChannel);
    if (numberUsed)
        add("midi.last_message.cc", Record("CC", "", ParamType::Integer, 0, 127, 0),
            &CConstMIDICCMessageTimerProxy::GetController);
}

void CExporter::ExportMIDI(const IPluginGUIConnections &connections) {
    IMIDIController *controller = connections.GetMIDIController();
    if (!controller)
        return;
    ExportLastMessage(*controller);
    // Builds the lookup from a setting's number to its parameter's record. It is generic because
    // input and output collections have different types, and it returns null for a missing
    // collection or a number past its end, which makes ExportSettings skip that setting.
    const auto infoOf = [](auto *params) {
        return [params](int index) -> const IConstParamInfo * {
            return params && index < params->GetCount() ? &params->GetAt(index).GetInfo() : nullptr;
        };
    };
    ExportSettings(controller->GetInputSettings(), "midi.input", infoOf(connections.GetInputParams()),
                   m_listeners.onMIDIInputChanged);
    ExportSettings(controller->GetOutputSettings(), "midi.output", infoOf(connections.GetOutputParams()),
                   m_listeners.onMIDIOutputChanged);
}

} // namespace

bool ExportPluginObjects(const IPluginGUIConnections &connections, AppEngine::ISkinModel &model,
                         AppEngine::ISkinModelExposure *usedNames, const CPluginExportListeners &listeners) {
    // Checked before anything is exported, because the proxies are all built on this provider. A
    // model without one is left unchanged.
    if (!model.GetTimerProvider())
        return false;
    using namespace DataModel::Objects;
    CExporter exporter(model, usedNames, listeners);
    exporter.ExportScalars(connections);
    exporter.ExportParams(connections);
    using Model = AppEngine::ISkinModel;
    // Each call pairs a record type with the model's registration for the same kind; the two have
    // to match, as the proxy type is derived from the record type.
    exporter.ExportInputObjects<IConstCurveInfo>(connections.GetInputCurves(), "dsp.input_curve",
                                                 &Model::AddCurveTimerProxy);
    exporter.ExportOutputObjects<IConstCurveInfo>(connections.GetOutputCurves(), "dsp.output_curve",
                                                  &Model::AddConstCurveTimerProxy);
    exporter.ExportInputObjects<IConstStringInfo>(connections.GetInputStrings(), "dsp.input_string",
                                                  &Model::AddStringTimerProxy);
    exporter.ExportOutputObjects<IConstStringInfo>(connections.GetOutputStrings(), "dsp.output_string",
                                                   &Model::AddConstStringTimerProxy);
    exporter.ExportInputObjects<IConstSurfaceInfo>(connections.GetInputSurfaces(), "dsp.input_surface",
                                                   &Model::AddSurfaceTimerProxy);
    exporter.ExportOutputObjects<IConstSurfaceInfo>(connections.GetOutputSurfaces(), "dsp.output_surface",
                                                    &Model::AddConstSurfaceTimerProxy);
    exporter.ExportInputObjects<IConstCustomPropertyInfo>(connections.GetInputCustomProperties(), "dsp.input_property",
                                                          &Model::AddCustomPropertyTimerProxy);
    exporter.ExportOutputObjects<IConstCustomPropertyInfo>(
        connections.GetOutputCustomProperties(), "dsp.output_property", &Model::AddConstCustomPropertyTimerProxy);
    exporter.ExportMIDI(connections);
    // True only if the model accepted every object offered; objects that the document does not use
    // have no effect on it.
    return exporter.Succeeded();
}

bool ExportToSkinModel(AppEngine::ISkinModel &model, const IPluginGUIConnections &connections,
                       AppEngine::ISkinModelExposure *usedNames, const CEditorSkinExports &exports,
                       const CPluginExportListeners &listeners) {
    // A failure here does not end the function: the editor's own objects are still added, and the
    // result only records that something was refused.
    bool succeeded = ExportPluginObjects(connections, model, usedNames, listeners);
    // A null action is skipped without counting as a failure. The call stands before "&&
    // succeeded" here and below, since the other way round an earlier failure would short-circuit
    // it and leave the object out.
    for (const auto &[id, action] : exports.actions)
        if (action)
            succeeded = model.AddAction(id.c_str(), action, usedNames, 0) && succeeded;
    // The used names are not consulted for these: every refresh time that is not null gets a
    // dictionary entry.
    for (const auto &[id, refreshTime] : exports.refreshTimes) {
        if (!refreshTime)
            continue;
        auto *entry = new Runtime::CDynamicObject(1);
        // The entry is made here, but the refresh time stays the property of whoever supplied it.
        AddRefreshTimeInterface(*entry, refreshTime, 0);
        succeeded = model.GetObjectsDictionary().Add(id.c_str(), entry, 1) && succeeded;
    }
    // These collections are reached through proxies, unlike in LoadPluginModelFile, which exports
    // the objects of its collections directly.
    for (AppEngine::ISkinModel *collection : exports.collections)
        if (collection)
            succeeded = AppEngine::ExportCollectionThroughMTProxies(model, *collection, usedNames, &BoundsWhatLoads) &&
                        succeeded;
    return succeeded;
}

// The object is registered under Core::IRefreshTime, whatever class the caller passes: the MIDI
// message proxy is converted to that base on the way in. With owned as 0, the refresh time has to
// outlive the entry.
bool AddRefreshTimeInterface(Runtime::CDynamicObject &object, Core::IRefreshTime *refreshTime, int owned) {
    return object.AddInterface<Core::IRefreshTime>(refreshTime, owned);
}

} // namespace Wexel::Audio::Plugin
