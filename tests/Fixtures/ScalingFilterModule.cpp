// A filter DLL standing in for the plug-in in the host's tests: it serves and registers the scaling
// test effect and its faulty twin (server keys and filter mapper), as the plug-in's DLLs do, and is
// loaded by COM.
#include "Platform/DirectShowBase/Module.h"

#include "tools/QuarvexHost/ScalingFilter.h"

#include <uuids.h>

namespace {

using namespace DirectShowBase;

// The null subtype acts as a wildcard, so any audio format is covered.
const CMediaTypeRegistration kAudio = {&MEDIATYPE_Audio, &GUID_NULL};
// The second flag marks the direction, TRUE for the output, and each pin names the other as its
// counterpart.
const CPinRegistration kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &kAudio},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &kAudio},
};
// The 2 is the length of kPins and must change with it.
const CFilterRegistration kFilter = {&QuarvexHostTest::CLSID_ScalingFilter, QuarvexHostTest::kScalingFilterName,
                                     0x200000, 2, kPins};
// Shares the pins with the plain effect, so the twins differ in registration only by class ID and
// name.
const CFilterRegistration kFaultyFilter = {&QuarvexHostTest::CLSID_FaultyScalingFilter,
                                           QuarvexHostTest::kFaultyScalingFilterName, 0x200000, 2, kPins};

CUnknown *CreateScaling(IUnknown *, HRESULT *) {
    return new QuarvexHostTest::CScalingFilter();
}

// The constructor argument alone selects the faulty behaviour; the class is the same.
CUnknown *CreateFaultyScaling(IUnknown *, HRESULT *) {
    return new QuarvexHostTest::CScalingFilter(true);
}

// One row for each COM class, tying its ID to its creator and its filter registration.
const CFactoryTemplate kTemplates[] = {
    {QuarvexHostTest::kScalingFilterName, &QuarvexHostTest::CLSID_ScalingFilter, CreateScaling, nullptr, &kFilter},
    {QuarvexHostTest::kFaultyScalingFilterName, &QuarvexHostTest::CLSID_FaultyScalingFilter, CreateFaultyScaling,
     nullptr, &kFaultyFilter},
};
// Must equal the number of rows above: too low hides a class from the entry points, too high reads
// past the table.
constexpr int kTemplateCount = 2;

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

// Passes the same table as registration with the flag reversed, so a row added there is covered in
// both directions.
extern "C" __declspec(dllexport) HRESULT __stdcall DllUnregisterServer() {
    return RegisterServers(kTemplates, kTemplateCount, false);
}
