// A filter DLL on our DirectShow base classes, built like the plug-in DLLs: it serves the halving
// test filter as a COM class, registers it (server keys and filter mapper) and is loaded by COM.
#include "Platform/DirectShowBase/Module.h"

#include "Platform/DirectShowBase/TestFilters.h"

#include <uuids.h>

namespace {

using namespace DirectShowBase;

const CMediaTypeRegistration kAudio = {&MEDIATYPE_Audio, &GUID_NULL};
const CPinRegistration kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &kAudio},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &kAudio},
};
const CFilterRegistration kFilter = {&DirectShowBaseTest::CLSID_HalvingFilter, L"Wexel Halving Test Filter", 0x200000,
                                     2, kPins};

CUnknown *CreateHalving(IUnknown *, HRESULT *) {
    return new DirectShowBaseTest::CHalvingFilter();
}

const CFactoryTemplate kTemplates[] = {
    {L"Wexel Halving Test Filter", &DirectShowBaseTest::CLSID_HalvingFilter, CreateHalving, nullptr, &kFilter},
};
constexpr int kTemplateCount = 1;

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    return ModuleEntry(instance, reason, kTemplates, kTemplateCount);
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID clsid, REFIID id, void **result) {
    return GetClassObject(kTemplates, kTemplateCount, clsid, id, result);
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllCanUnloadNow() {
    return CanUnloadNow();
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllRegisterServer() {
    return RegisterServers(kTemplates, kTemplateCount, true);
}

extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
    return RegisterServers(kTemplates, kTemplateCount, false);
}
