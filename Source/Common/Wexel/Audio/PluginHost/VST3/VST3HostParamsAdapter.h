#pragma once

#include "Platform/VST3/EditController.h"
#include "Wexel/Audio/PluginHost/Mapping/HiddenParams.h"
#include "Wexel/Audio/PluginHost/VST3/VST3HostParamAdapter.h"
#include "Wexel/Core/Containers/OwnedCollection.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <vector>

namespace Wexel::Audio::VST3Host {

// The parameters of a hosted VST3 plug-in as framework parameters, read from its controller, and
// the plug-in's normalized values by parameter index, the cache that the audio processor sends
// from. Every parameter up to the last automatable one that is not hidden is exposed (the
// non-automatable and hidden ones among them too, so that indices stay); the parameters behind it
// are not. The hidden ones, wherever they stand, are the plug-in's own: the user is not offered
// them.
class CVST3HostParamsAdapter
    : public CoreUtilities::TOwnedCollection<CVST3HostParamAdapter, DataModel::Objects::ICaptureParam>,
      public PluginHost::IHiddenParams {
public:
    // Holds a reference to the controller; without one the collection is empty.
    explicit CVST3HostParamsAdapter(Steinberg::Vst::IEditController *controller);
    CVST3HostParamsAdapter(const CVST3HostParamsAdapter &) = delete;
    CVST3HostParamsAdapter &operator=(const CVST3HostParamsAdapter &) = delete;
    ~CVST3HostParamsAdapter() override;

    // The exposed index of an automatable parameter, -1 for any other identifier.
    int GetAutomatableIndex(Steinberg::Vst::ParamID id) const;
    // The identifier at a controller index; kNoParamId where the plug-in gave no information.
    Steinberg::Vst::ParamID GetIdAt(int index) const;
    // All the controller's parameters, exposed or not.
    int GetParameterCount() const { return m_parameterCount; }
    // The cached normalized value of a controller index (0 outside).
    double GetNormalizedValue(int index) const;
    // Whether the exposed parameter at the index is flagged hidden.
    bool IsHidden(int index) const override;

    // The plug-in's own edits, from its component handler: performEdit updates the cache and
    // notifies an exposed automatable parameter; begin and end capture and release it.
    void OnPluginPerformEdit(Steinberg::Vst::ParamID id, double normalized);
    void OnPluginBeginEdit(Steinberg::Vst::ParamID id);
    void OnPluginEndEdit(Steinberg::Vst::ParamID id);

    // After the plug-in took a state: the parameters show the plug-in's values again.
    void ForgetHostValues();

    // Before the plug-in goes: the parameters forget the controller and the cache, and the
    // controller is released.
    void Detach();

private:
    Steinberg::Vst::IEditController *m_controller;
    int m_parameterCount = 0;
    std::unique_ptr<std::atomic<double>[]> m_normalizedValues;
    std::vector<Steinberg::Vst::ParamID> m_ids;
    std::map<Steinberg::Vst::ParamID, int> m_allParameters;
    std::map<Steinberg::Vst::ParamID, int> m_automatable;
};

} // namespace Wexel::Audio::VST3Host
