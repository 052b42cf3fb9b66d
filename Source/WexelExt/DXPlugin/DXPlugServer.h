#pragma once

#include "WexelExt/DXPlugin/DXPlug.h"
#include "WexelExt/DXPlugin/DXPlugPropPage.h"
#include "WexelExt/DXPlugin/Registration.h"

#include "Platform/DirectShowBase/ClassFactory.h"
#include "Platform/DirectShowBase/FilterRegistration.h"
#include "Platform/DirectShowBase/Module.h"
#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/PluginDefinition.h"
#include "Wexel/Core/System/ModuleShutdown.h"

#include <uuids.h>

#include <string>

namespace WexelExt {
namespace DXPlugin {

// The COM server of a DirectX plug-in DLL: the product's audio filter and its property page as two
// COM classes, served, registered and unregistered, with the framework's process-wide services
// ended once the module's last object went. Product gives the product's definition as static
// functions: GetProductInfo() (whose name names both classes), FillDefinition(definition) for each
// new instance, FilterClassID() and PageClassID(). The DLL exports the entry points with
// WEXEL_DXPLUG_SERVER_EXPORTS.
template <class Product> class TDXPlugServer {
public:
    static BOOL Entry(HINSTANCE instance, DWORD reason) {
        return DirectShowBase::ModuleEntry(instance, reason, Templates(), kTemplateCount);
    }
    static HRESULT GetClassObject(REFCLSID clsid, REFIID id, void **result) {
        return DirectShowBase::GetClassObject(Templates(), kTemplateCount, clsid, id, result);
    }
    static HRESULT CanUnloadNow() {
        if (DirectShowBase::CanUnloadNow() != S_OK) {
            return S_FALSE;
        }
        return Wexel::System::CModuleShutdown::ShutDown() ? S_OK : S_FALSE;
    }
    static HRESULT Register() { return RegisterPluginServers(Templates(), kTemplateCount); }
    static HRESULT Unregister() { return UnregisterPluginServers(Templates(), kTemplateCount); }

private:
    static constexpr int kTemplateCount = 2;

    // The product's name in UTF-16, from the system code page, made once.
    static const WCHAR *Name() {
        static const std::wstring name = [] {
            const char *text = Product::GetProductInfo().GetName();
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

    // An effect filter: one audio input pin and one audio output pin.
    static const DirectShowBase::CFilterRegistration &FilterSetup() {
        static const DirectShowBase::CMediaTypeRegistration audio = {&MEDIATYPE_Audio, &GUID_NULL};
        static const DirectShowBase::CPinRegistration pins[] = {
            {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &audio},
            {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &audio},
        };
        static const DirectShowBase::CFilterRegistration setup = {&Product::FilterClassID(), Name(), 0x200000, 2, pins};
        return setup;
    }

    static const DirectShowBase::CFactoryTemplate *Templates() {
        static const DirectShowBase::CFactoryTemplate templates[kTemplateCount] = {
            {Name(), &Product::FilterClassID(), CreateFilter, nullptr, &FilterSetup()},
            {Name(), &Product::PageClassID(), CDXPlugPropPage::CreateInstance, nullptr, nullptr},
        };
        return templates;
    }

    static DirectShowBase::CUnknown *CreateFilter(IUnknown *outer, HRESULT *result) {
        Wexel::Audio::Plugin::CPluginDefinition definition;
        Product::FillDefinition(definition);
        CDXPlugModule module;
        module.filterSetup = &FilterSetup();
        module.pageClassID = &Product::PageClassID();
        module.templates = Templates();
        module.templateCount = kTemplateCount;
        return CDXPlug::CreateInstance(outer, result, module, definition);
    }
};

} // namespace DXPlugin
} // namespace WexelExt

// The five entry points of a DirectX plug-in DLL, forwarded to its server (a TDXPlugServer).
#define WEXEL_DXPLUG_SERVER_EXPORTS(Server)                                                                            \
    extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {                                         \
        return Server::Entry(instance, reason);                                                                        \
    }                                                                                                                  \
    extern "C" __declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID id, void **result) {   \
        return Server::GetClassObject(clsid, id, result);                                                              \
    }                                                                                                                  \
    extern "C" __declspec(dllexport) HRESULT __stdcall DllCanUnloadNow() {                                             \
        return Server::CanUnloadNow();                                                                                 \
    }                                                                                                                  \
    extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {                                           \
        return Server::Register();                                                                                     \
    }                                                                                                                  \
    extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {                                         \
        return Server::Unregister();                                                                                   \
    }
