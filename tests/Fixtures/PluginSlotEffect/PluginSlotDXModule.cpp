// The test effect's DLL: the plug-in slot effect as a DirectX audio filter and its property page,
// served and registered as COM classes as the product's DLLs are.
#include "Fixtures/PluginSlotEffect/PluginSlotDefinition.h"
#include "WexelExt/DXPlugin/DXPlugServer.h"

namespace {

struct CPluginSlotProduct {
    static const Wexel::Audio::DSP::IConstFilterProductInfo &GetProductInfo() {
        return PluginSlotEffect::GetPluginProductInfo();
    }
    static void FillDefinition(Wexel::Audio::Plugin::CPluginDefinition &definition) {
        PluginSlotEffect::FillPluginDefinition(definition);
    }
    static const CLSID &FilterClassID() { return PluginSlotEffect::GetFilterClassID(); }
    static const CLSID &PageClassID() { return PluginSlotEffect::GetPropertyPageClassID(); }
};

using CPluginSlotServer = WexelExt::DXPlugin::TDXPlugServer<CPluginSlotProduct>;

} // namespace

WEXEL_DXPLUG_SERVER_EXPORTS(CPluginSlotServer)
