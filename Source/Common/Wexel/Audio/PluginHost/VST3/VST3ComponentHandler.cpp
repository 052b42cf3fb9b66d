/*
 * Forwards the plug-in's begin, perform and end edit calls to the parameters adapter, reached
 * through an atomic pointer that Clear sets to null. After that the calls still answer success but
 * change nothing. The other notifications have no effect here.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3ComponentHandler.h"

#include "Wexel/Audio/PluginHost/VST3/VST3HostParamsAdapter.h"

namespace Wexel::Audio::VST3Host {

using Steinberg::kResultOk;
using Steinberg::tresult;

// The pointer is loaded once into a local, so a Clear between the test and the call cannot turn
// the call into one through null.
tresult PLUGIN_API CVST3ComponentHandler::beginEdit(Steinberg::Vst::ParamID id) {
    if (CVST3HostParamsAdapter *params = m_params.load())
        params->OnPluginBeginEdit(id);
    return kResultOk;
}

tresult PLUGIN_API CVST3ComponentHandler::performEdit(Steinberg::Vst::ParamID id,
                                                      Steinberg::Vst::ParamValue valueNormalized) {
    if (CVST3HostParamsAdapter *params = m_params.load())
        params->OnPluginPerformEdit(id, valueNormalized);
    return kResultOk;
}

tresult PLUGIN_API CVST3ComponentHandler::endEdit(Steinberg::Vst::ParamID id) {
    if (CVST3HostParamsAdapter *params = m_params.load())
        params->OnPluginEndEdit(id);
    return kResultOk;
}

// The flags are not looked at, so this call makes the host read no parameter again.
tresult PLUGIN_API CVST3ComponentHandler::restartComponent(Steinberg::int32) {
    return kResultOk;
}

tresult PLUGIN_API CVST3ComponentHandler::notifyUnitSelection(Steinberg::Vst::UnitID) {
    return kResultOk;
}

tresult PLUGIN_API CVST3ComponentHandler::notifyProgramListChange(Steinberg::Vst::ProgramListID, Steinberg::int32) {
    return kResultOk;
}

tresult PLUGIN_API CVST3ComponentHandler::setDirty(Steinberg::TBool) {
    return kResultOk;
}

tresult PLUGIN_API CVST3ComponentHandler::requestOpenEditor(Steinberg::FIDString) {
    return Steinberg::kNotImplemented;
}

tresult PLUGIN_API CVST3ComponentHandler::startGroupEdit() {
    return kResultOk;
}

tresult PLUGIN_API CVST3ComponentHandler::finishGroupEdit() {
    return kResultOk;
}

} // namespace Wexel::Audio::VST3Host
