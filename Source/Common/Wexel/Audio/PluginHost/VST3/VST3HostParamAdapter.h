#pragma once

#include "Platform/VST3/EditController.h"
#include "Wexel/Audio/PluginHost/VST3/VST3ParamInfoAdapter.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"

#include <atomic>

namespace Wexel::Audio::VST3Host {

// One parameter of a hosted VST3 plug-in as a framework parameter. Its framework value is the
// plug-in's plain value; the plug-in's controller converts to and from the normalized value that
// the collection's cache keeps for the audio processor. A value the host sets is the value shown
// until the plug-in reports another (an edit of its own, a state, a controller that answers
// another value): plug-ins made of one object may keep answering the old value until their next
// block. Usable from any thread: its events are thread-safe providers, its flags atomic.
class CVST3HostParamAdapter : public virtual DataModel::Objects::ICaptureParam {
public:
    // The controller is borrowed from the collection; cache is this parameter's entry of its cache.
    CVST3HostParamAdapter(Steinberg::Vst::IEditController *controller, int index,
                          const Steinberg::Vst::ParameterInfo &info, std::atomic<double> *cache);
    CVST3HostParamAdapter(const CVST3HostParamAdapter &) = delete;
    CVST3HostParamAdapter &operator=(const CVST3HostParamAdapter &) = delete;

    double GetValue() const override;
    // Sets the plug-in's value unless it already holds it, and notifies the change unless the
    // plug-in's own edit is being delivered meanwhile.
    void SetValue(double value) override;
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChanged; }

    void Capture() override;
    void Release() override;
    bool IsCaptured() const override { return m_captured.load() == 1; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }

    const DataModel::Objects::IConstParamInfo &GetInfo() const override { return m_info; }

    // The audio processor's change: the plug-in's value and the cache, without comparison or
    // notification.
    void SetValueFromProcessor(double value);
    // The plug-in's own edit of this parameter has reached the cache: notifies the change unless
    // the framework is setting the plug-in's value meanwhile.
    void OnPluginEdit();
    // The normalized value shown: the host's while the controller answers what it replaced.
    double GetNormalizedValue() const;
    // Shows the plug-in's value again, whatever the host set before.
    void ForgetHostValue();
    // Forgets the controller and the cache entry: values read as 0 and changes go nowhere.
    void Detach();

    int GetIndex() const { return m_index; }
    const Steinberg::Vst::ParameterInfo &GetParameterInfo() const { return m_parameterInfo; }
    Steinberg::Vst::IEditController *GetController() const { return m_controller; }
    double PlainToNormalized(double value) const;
    double NormalizedToPlain(double normalized) const;

private:
    // Counts the guard up for the lifetime of a scope.
    class CGuardScope;

    // The host's value to the plug-in and the cache, shown from now on.
    void SetPluginValue(double normalized);

    int m_index;
    Steinberg::Vst::ParameterInfo m_parameterInfo;
    Steinberg::Vst::IEditController *m_controller;
    mutable System::CMTEventProvider m_valueChanged;
    mutable System::CMTEventProvider m_captureEvent;
    mutable System::CMTEventProvider m_releaseEvent;
    std::atomic<int> m_captured{0};
    // Above 0 while the adapter itself sets the plug-in's value or notifies.
    std::atomic<int> m_guard{0};
    std::atomic<double> *m_cache;
    std::atomic<bool> m_hostValueShown{false};
    std::atomic<double> m_hostValue{0};
    std::atomic<double> m_replacedValue{0};
    CVST3ParamInfoAdapter m_info;
};

} // namespace Wexel::Audio::VST3Host
