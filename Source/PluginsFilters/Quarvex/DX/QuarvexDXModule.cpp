// The plug-in DLL: the effect as a DirectX audio filter and its property page, served and
// registered as COM classes. Built twice from this source, the second time with
// WEXEL_QUARVEX_MONO: the product definition it links gives the build's names and identifiers.
#include "PluginsFilters/Quarvex/Definition/QuarvexDefinition.h"
#include "WexelExt/DXPlugin/DXPlug.h"
#include "WexelExt/DXPlugin/DXPlugPropPage.h"
#include "WexelExt/DXPlugin/Registration.h"

#include "Platform/DirectShowBase/Module.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Core/System/ModuleShutdown.h"

#include <uuids.h>

#include <string>

namespace {

using namespace DirectShowBase;

// The product's name in UTF-16, from the system code page, made once.
const WCHAR *TemplateName() {
    static const std::wstring name = [] {
        const char *text = PluginsFilters::GetPluginProductInfo().GetName();
        const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
        std::wstring wide(length > 0 ? length : 1, L'\0');
        if (length > 0) {
            MultiByteToWideChar(CP_ACP, 0, text, -1, &wide[0], length);
        }
        wide.resize(wide.size() - 1);
        return wide;
    }();
    return name.c_str();
}

const CMediaTypeRegistration kAudio = {&MEDIATYPE_Audio, &GUID_NULL};
const CPinRegistration kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &kAudio},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &kAudio},
};
const CFilterRegistration kFilterSetup = {&PluginsFilters::GetFilterClassID(), TemplateName(), 0x200000, 2, kPins};

CUnknown *CreateFilter(IUnknown *outer, HRESULT *result);

const CFactoryTemplate kTemplates[] = {
    {TemplateName(), &PluginsFilters::GetFilterClassID(), CreateFilter, nullptr, &kFilterSetup},
    {TemplateName(), &PluginsFilters::GetPropertyPageClassID(), WexelExt::DXPlugin::CDXPlugPropPage::CreateInstance,
     nullptr, nullptr},
};
constexpr int kTemplateCount = 2;

CUnknown *CreateFilter(IUnknown *outer, HRESULT *result) {
    Wexel::Audio::Plugin::CPluginDefinition definition;
    PluginsFilters::FillPluginDefinition(definition);
    WexelExt::DXPlugin::CDXPlugModule module;
    module.filterSetup = &kFilterSetup;
    module.pageClassID = &PluginsFilters::GetPropertyPageClassID();
    module.templates = kTemplates;
    module.templateCount = kTemplateCount;
    return WexelExt::DXPlugin::CDXPlug::CreateInstance(outer, result, module, definition);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return ModuleEntry(instance, reason, kTemplates, kTemplateCount);
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID id, void **result) {
    return GetClassObject(kTemplates, kTemplateCount, clsid, id, result);
}

// The framework's process-wide services end once the last object of the module went.
extern "C" __declspec(dllexport) HRESULT __stdcall DllCanUnloadNow() {
    if (CanUnloadNow() != S_OK) {
        return S_FALSE;
    }
    return Wexel::System::CModuleShutdown::ShutDown() ? S_OK : S_FALSE;
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
    return WexelExt::DXPlugin::RegisterPluginServers(kTemplates, kTemplateCount);
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
    return WexelExt::DXPlugin::UnregisterPluginServers(kTemplates, kTemplateCount);
}
