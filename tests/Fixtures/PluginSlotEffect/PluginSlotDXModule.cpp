// The test effect's DLL: the plug-in slot effect as a DirectX audio filter and its property page,
// served and registered as COM classes as the product's DLLs are.
#include "Fixtures/PluginSlotEffect/PluginSlotDefinition.h"
#include "WexelExt/DXPlugin/DXPlug.h"
#include "WexelExt/DXPlugin/DXPlugPropPage.h"
#include "WexelExt/DXPlugin/Registration.h"

#include "Platform/DirectShowBase/Module.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Core/System/ModuleShutdown.h"

#include <uuids.h>

namespace {

using namespace DirectShowBase;

const WCHAR *const kName = L"Wexel Plug-In Slot";

const CMediaTypeRegistration kAudio = {&MEDIATYPE_Audio, &GUID_NULL};
const CPinRegistration kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &kAudio},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &kAudio},
};
const CFilterRegistration kFilterSetup = {&PluginSlotEffect::GetFilterClassID(), kName, 0x200000, 2, kPins};

CUnknown *CreateFilter(IUnknown *outer, HRESULT *result);

const CFactoryTemplate kTemplates[] = {
    {kName, &PluginSlotEffect::GetFilterClassID(), CreateFilter, nullptr, &kFilterSetup},
    {kName, &PluginSlotEffect::GetPropertyPageClassID(), WexelExt::DXPlugin::CDXPlugPropPage::CreateInstance, nullptr,
     nullptr},
};
constexpr int kTemplateCount = 2;

CUnknown *CreateFilter(IUnknown *outer, HRESULT *result) {
    Wexel::Audio::Plugin::CPluginDefinition definition;
    PluginSlotEffect::FillPluginDefinition(definition);
    WexelExt::DXPlugin::CDXPlugModule module;
    module.filterSetup = &kFilterSetup;
    module.pageClassID = &PluginSlotEffect::GetPropertyPageClassID();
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
