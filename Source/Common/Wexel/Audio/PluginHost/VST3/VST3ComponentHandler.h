#pragma once

#include "Platform/VST3/EditController.h"
#include "Platform/VST3/Units.h"
#include "Platform/VST3/UnknownImpl.h"

#include <atomic>

namespace Wexel::Audio::VST3Host {

class CVST3HostParamsAdapter;

// The host side of a hosted plug-in's own parameter edits: its begin, perform and end edit calls
// become captures, value changes and releases of the framework parameters. Every call answers
// success, also once cleared; requests to open an editor are not supported.
class CVST3ComponentHandler
    : public Steinberg::TUnknownImpl<Steinberg::Vst::IComponentHandler, Steinberg::Vst::IUnitHandler,
                                     Steinberg::Vst::IComponentHandler2> {
public:
    // The parameters are not owned: the adapter clears the handler before they go.
    explicit CVST3ComponentHandler(CVST3HostParamsAdapter *params) : m_params(params) {}

    void Clear() { m_params.store(nullptr); }

    Steinberg::tresult PLUGIN_API beginEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API performEdit(Steinberg::Vst::ParamID id,
                                              Steinberg::Vst::ParamValue valueNormalized) override;
    Steinberg::tresult PLUGIN_API endEdit(Steinberg::Vst::ParamID id) override;
    Steinberg::tresult PLUGIN_API restartComponent(Steinberg::int32 flags) override;

    Steinberg::tresult PLUGIN_API notifyUnitSelection(Steinberg::Vst::UnitID unitId) override;
    Steinberg::tresult PLUGIN_API notifyProgramListChange(Steinberg::Vst::ProgramListID listId,
                                                          Steinberg::int32 programIndex) override;

    Steinberg::tresult PLUGIN_API setDirty(Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API requestOpenEditor(Steinberg::FIDString name) override;
    Steinberg::tresult PLUGIN_API startGroupEdit() override;
    Steinberg::tresult PLUGIN_API finishGroupEdit() override;

private:
    std::atomic<CVST3HostParamsAdapter *> m_params;
};

} // namespace Wexel::Audio::VST3Host
