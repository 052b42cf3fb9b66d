/*
 * Registers factory templates through RegisterServers and then looks at the outcome from outside:
 * the class keys under HKEY_CLASSES_ROOT, the instance entry in the filter category and a search
 * by the system's filter mapper. The fixture remembers the table it registered and removes it in
 * TearDown, so a failed assertion does not leave the keys behind. COM is initialised around each
 * test and is still up when that removal runs.
 */
#include "Platform/DirectShowBase/Module.h"

#include <gtest/gtest.h>

#include <strmif.h>
#include <uuids.h>

#include <string>

namespace RegistrationTest {

using namespace DirectShowBase;

namespace {

const CLSID kFilterClsid = {0x5d0f83a2, 0x2c6e, 0x4e55, {0xa1, 0x7b, 0x3c, 0x90, 0x62, 0x4f, 0x1e, 0x77}};
const CLSID kPageClsid = {0x5d0f83a2, 0x2c6e, 0x4e55, {0xa1, 0x7b, 0x3c, 0x90, 0x62, 0x4f, 0x1e, 0x78}};
// The mapper test registers a class of its own: test programs run in parallel shards.
const CLSID kMappedClsid = {0x5d0f83a2, 0x2c6e, 0x4e55, {0xa1, 0x7b, 0x3c, 0x90, 0x62, 0x4f, 0x1e, 0x79}};

// GUID_NULL as the subtype leaves it open, so the pins are registered for audio in general.
const CMediaTypeRegistration kAudio = {&MEDIATYPE_Audio, &GUID_NULL};
// The third value marks the output pin. The casts are needed because the name field is a non-const
// pointer while string literals are const.
const CPinRegistration kPins[] = {
    {const_cast<WCHAR *>(L"Input"), FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &kAudio},
    {const_cast<WCHAR *>(L"Output"), FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &kAudio},
};
// The mapper test passes the same 0x200000 as the lowest merit to search; a higher limit there
// would leave the filter out.
const CFilterRegistration kFilter = {&kFilterClsid, L"Wexel Registration Test", 0x200000, 2, kPins};
const CFilterRegistration kMapped = {&kMappedClsid, L"Wexel Mapper Test", 0x200000, 2, kPins};

// Fills the creation slot of the templates. The tests register classes but never create an object
// from them.
CUnknown *CreateNothing(IUnknown *, HRESULT *) {
    return nullptr;
}

// The page has no filter description, its last field being null, so it gets class keys but no
// entry in the filter category.
const CFactoryTemplate kTemplates[] = {
    {L"Wexel Registration Test", &kFilterClsid, CreateNothing, nullptr, &kFilter},
    {L"Wexel Registration Test Page", &kPageClsid, CreateNothing, nullptr, nullptr},
};
const CFactoryTemplate kMappedTemplates[] = {{L"Wexel Mapper Test", &kMappedClsid, CreateNothing, nullptr, &kMapped}};

std::wstring Text(REFCLSID clsid) {
    // A GUID in braces takes 38 characters and a terminator, so 40 are enough.
    WCHAR text[40];
    StringFromGUID2(clsid, text, 40);
    return text;
}

// A null name reads the default value of the key. Failures come back as a visible text, so that a
// missing value cannot be mistaken for an empty one. The size passed to RegGetValueW counts bytes,
// not characters.
std::wstring ReadString(const std::wstring &key, const WCHAR *name) {
    WCHAR value[MAX_PATH] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
        return L"<missing>";
    }
    return value;
}

bool KeyExists(const std::wstring &key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(handle);
    return true;
}

class RegistrationTest : public testing::Test {
protected:
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override {
        if (registered) {
            RegisterServers(registered, registeredCount, false);
        }
        CoUninitialize();
    }

    // Notes the table before registering, so that TearDown also clears up after a registration
    // that failed part way.
    HRESULT Register(const CFactoryTemplate *templates, int count) {
        registered = templates;
        registeredCount = count;
        return RegisterServers(templates, count, true);
    }

    const CFactoryTemplate *registered = nullptr;
    int registeredCount = 0;

    const std::wstring filterKey = L"CLSID\\" + Text(kFilterClsid);
    const std::wstring mapperKey =
        L"CLSID\\" + Text(CLSID_LegacyAmFilterCategory) + L"\\Instance\\" + Text(kFilterClsid);
};

} // namespace

TEST_F(RegistrationTest, ServerKeysAndMapperEntryComeAndGo) {
    ASSERT_EQ(S_OK, Register(kTemplates, 2));
    EXPECT_EQ(L"Wexel Registration Test", ReadString(filterKey, nullptr));
    WCHAR path[MAX_PATH];
    // A null module handle gives the path of the running program, which is the expected server
    // path because the registering code is part of the test program here.
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    EXPECT_EQ(path, ReadString(filterKey + L"\\InprocServer32", nullptr));
    EXPECT_EQ(L"Both", ReadString(filterKey + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_EQ(L"Both", ReadString(L"CLSID\\" + Text(kPageClsid) + L"\\InprocServer32", L"ThreadingModel"));
    EXPECT_TRUE(KeyExists(mapperKey));
    EXPECT_FALSE(KeyExists(L"CLSID\\" + Text(CLSID_LegacyAmFilterCategory) + L"\\Instance\\" + Text(kPageClsid)));

    // Called directly, so the fixture still holds the table and TearDown unregisters it once more;
    // the last check below shows that such a repeat succeeds.
    ASSERT_EQ(S_OK, RegisterServers(kTemplates, 2, false));
    EXPECT_FALSE(KeyExists(filterKey));
    EXPECT_FALSE(KeyExists(L"CLSID\\" + Text(kPageClsid)));
    EXPECT_FALSE(KeyExists(mapperKey));
    EXPECT_EQ(S_OK, RegisterServers(kTemplates, 2, false)) << "nothing left to remove is no failure";
}

TEST_F(RegistrationTest, MapperFindsTheFilterByItsAudioPins) {
    ASSERT_EQ(S_OK, Register(kMappedTemplates, 1));
    IFilterMapper2 *mapper = nullptr;
    ASSERT_EQ(S_OK, CoCreateInstance(CLSID_FilterMapper2, nullptr, CLSCTX_INPROC_SERVER, IID_IFilterMapper2,
                                     reinterpret_cast<void **>(&mapper)));
    IEnumMoniker *found = nullptr;
    // A type is a pair of major type and subtype, so the count passed along is 1 although the
    // array holds two GUIDs.
    GUID audio[2] = {MEDIATYPE_Audio, GUID_NULL};
    ASSERT_EQ(S_OK, mapper->EnumMatchingFilters(&found, 0, FALSE, 0x200000, TRUE, 1, audio, nullptr, nullptr, FALSE,
                                                TRUE, 1, audio, nullptr, nullptr));
    bool listed = false;
    IMoniker *moniker = nullptr;
    // A match ends the loop only at the next test of the condition, so the matching moniker is
    // released like the others.
    while (!listed && found->Next(1, &moniker, nullptr) == S_OK) {
        IPropertyBag *bag = nullptr;
        if (SUCCEEDED(moniker->BindToStorage(nullptr, nullptr, IID_IPropertyBag, reinterpret_cast<void **>(&bag)))) {
            VARIANT value;
            VariantInit(&value);
            // The search also returns filters installed on the machine, so an entry without a
            // readable class id is passed over instead of failing the test.
            if (SUCCEEDED(bag->Read(L"CLSID", &value, nullptr)) && value.vt == VT_BSTR) {
                listed = Text(kMappedClsid) == value.bstrVal;
            }
            VariantClear(&value);
            bag->Release();
        }
        moniker->Release();
    }
    found->Release();
    mapper->Release();
    EXPECT_TRUE(listed);
}

} // namespace RegistrationTest
