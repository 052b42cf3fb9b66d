// The plug-in DLL: the effect as a DirectX audio filter and its property page, served and
// registered as COM classes. Built twice from this source, the second time with
// WEXEL_QUARVEX_MONO: the product definition it links gives the build's names and identifiers.
#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"
#include "WexelExt/DXPlugin/DXPlugServer.h"

namespace {

struct CQuarvexProduct {
    static const Wexel::Audio::DSP::IConstFilterProductInfo &GetProductInfo() {
        return PluginsFilters::GetPluginProductInfo();
    }
    static void FillDefinition(Wexel::Audio::Plugin::CPluginDefinition &definition) {
        PluginsFilters::FillPluginDefinition(definition);
    }
    static const CLSID &FilterClassID() { return PluginsFilters::GetFilterClassID(); }
    static const CLSID &PageClassID() { return PluginsFilters::GetPropertyPageClassID(); }
};

using CQuarvexServer = WexelExt::DXPlugin::TDXPlugServer<CQuarvexProduct>;

} // namespace

WEXEL_DXPLUG_SERVER_EXPORTS(CQuarvexServer)
