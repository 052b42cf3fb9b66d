#pragma once

#include "Platform/VST3/EditController.h"
#include "Wexel/Audio/Plugin/Preset.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Containers/String.h"

namespace Wexel::Audio::VST3Host {

// One program of a hosted plug-in's root program list: applying it sets the plug-in's
// program-change parameter to the program's normalized value, and tells the framework's
// parameters through the component handler.
class CVST3Preset : public Plugin::IPreset {
public:
    // Neither the controller nor the handler is owned; the adapter outlives its presets' use.
    CVST3Preset(const char *name, Steinberg::Vst::ParamID parameter, double value,
                Steinberg::Vst::IEditController *controller, Steinberg::Vst::IComponentHandler *handler);

    const char *GetName() const override { return m_name.GetCString(); }
    // False without controller.
    bool Apply() override;

    double GetValue() const { return m_value; }
    Steinberg::Vst::ParamID GetParameterId() const { return m_parameter; }

private:
    Steinberg::Vst::ParamID m_parameter;
    double m_value;
    Steinberg::Vst::IEditController *m_controller;
    Steinberg::Vst::IComponentHandler *m_handler;
    Core::CString m_name;
};

using CVST3Presets = CoreUtilities::TOwnedCollection<CVST3Preset, Plugin::IPreset>;

// The presets of the plug-in's root program list, selected by its program-change parameter of the
// root unit (at any index, the first one included): program i of n gets the value i / (n - 1).
// None without controller, program-change parameter, unit information or root program list.
void BuildVST3Presets(Steinberg::Vst::IEditController *controller, Steinberg::Vst::IComponentHandler *handler,
                      CVST3Presets &presets);

} // namespace Wexel::Audio::VST3Host
