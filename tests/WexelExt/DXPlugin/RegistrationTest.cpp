/*
 * Checks the registry entries that let hosts find a plug-in: registering a filter writes its COM
 * class plus one key under DXPlugins and one under MfxSoftSynths, and unregistering removes them
 * again. The tests work on the real HKEY_CLASSES_ROOT, so the fixture derives class ids from the
 * test name and cleans up after each test. A two-entry template table, one filter and one property
 * page, drives the register, unregister and query calls, and small helpers read the registry back
 * independently.
 */
#include "WexelExt/DXPlugin/Registration.h"

#include <gtest/gtest.h>

#include <uuids.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace RegistrationTest {

using namespace WexelExt::DXPlugin;
using DirectShowBase::CFactoryTemplate;

namespace {

const DirectShowBase::CMediaTypeRegistration kAudio = {&MEDIATYPE_Audio, &GUID_NULL};
const DirectShowBase::CPinRegistration kPins[] = {
    {L"Input", FALSE, FALSE, FALSE, FALSE, &GUID_NULL, L"Output", 1, &kAudio},
    {L"Output", FALSE, TRUE, FALSE, FALSE, &GUID_NULL, L"Input", 1, &kAudio},
};

// Fills the creation slot of the templates; the tests register classes but create no object from
// them.
DirectShowBase::CUnknown *CreateNothing(IUnknown *, HRESULT *) {
    return nullptr;
}

std::string Text(REFCLSID clsid) {
    WCHAR wide[40];
    StringFromGUID2(clsid, wide, 40);
    // The text form of a GUID is 38 characters with its braces, all ASCII, so copying each wide
    // character into a char loses nothing. The terminator is left out.
    return std::string(wide, wide + 38);
}

bool KeyExists(const std::string &key) {
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) {
        return false;
    }
    RegCloseKey(handle);
    return true;
}

// The raw bytes of a string value, "<missing>" when there is none.
std::vector<char> RawValue(const std::string &key, const char *name) {
    char value[MAX_PATH];
    DWORD size = sizeof value;
    DWORD type = 0;
    // A value of another type, or one that does not fit the buffer, also reads as missing.
    if (RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, value, &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ) {
        return {'<', 'm', 'i', 's', 's', 'i', 'n', 'g', '>'};
    }
    return std::vector<char>(value, value + size);
}

std::vector<char> Terminated(const char *text) {
    // The added 1 keeps the terminator, so an empty text is one zero byte and differs from both an
    // empty value and a missing one.
    return std::vector<char>(text, text + std::strlen(text) + 1);
}

// Each test registers classes of its own, named after it: test programs run in parallel shards.
class PluginRegistrationTest : public testing::Test {
protected:
    PluginRegistrationTest() {
        const std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // Sixteen bits of the name's hash go into two bytes of the id: a tag of 0xABCD gives 0xAB,
        // 0xCD. The last byte then tells the three classes of one test apart: 0x10, 0x11 and 0x12.
        const unsigned short tag = static_cast<unsigned short>(std::hash<std::string>()(name));
        for (CLSID *clsid : {&filterClsid, &pageClsid, &keysClsid}) {
            *clsid = {0x7c41e0a5, 0x93d2, 0x4b3e, {0x8f, 0x61, 0x2a, 0x55, BYTE(tag >> 8), BYTE(tag), 0x4d, 0x10}};
        }
        pageClsid.Data4[7] = 0x11;
        keysClsid.Data4[7] = 0x12;
        dxKey = "DXPlugins\\" + Text(filterClsid);
        mfxKey = "MfxSoftSynths\\" + Text(filterClsid);
    }
    void SetUp() override { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
    void TearDown() override {
        // Runs after a failed assertion too, so no keys outlive the test. Tests that have already
        // unregistered rely on a second removal being harmless. COM is closed only after this.
        UnregisterPluginServers(templates, 2);
        // No template names keysClsid, so the call above does not reach its keys.
        DeleteHostKeys(HKEY_CLASSES_ROOT, keysClsid);
        CoUninitialize();
    }

    CLSID filterClsid{}, pageClsid{}, keysClsid{};
    // The filter and the templates hold the addresses of the ids, not copies, so the values
    // assigned later in the constructor body are the ones registered.
    const DirectShowBase::CFilterRegistration filter = {&filterClsid, L"Wexel Plug-in Registration", 0x200000, 2,
                                                        kPins};
    // The last field separates the two kinds: the filter entry points to its registration, while
    // the page has none and therefore gets no host keys.
    const CFactoryTemplate templates[2] = {
        {L"Wexel Plug-in Registration", &filterClsid, CreateNothing, nullptr, &filter},
        {L"Wexel Plug-in Registration", &pageClsid, CreateNothing, nullptr, nullptr},
    };
    std::string dxKey, mfxKey;
};

} // namespace

TEST_F(PluginRegistrationTest, FilterGetsBothHostKeysWithTerminatedTexts) {
    ASSERT_EQ(S_OK, RegisterPluginServers(templates, 2));
    for (const std::string &key : {dxKey, mfxKey}) {
        EXPECT_EQ(Terminated("Wexel Plug-in Registration"), RawValue(key, "Description")) << key;
        EXPECT_EQ(Terminated(""), RawValue(key, "HelpFilePath")) << key;
        EXPECT_EQ(Terminated(""), RawValue(key, "HelpFileTopic")) << key;
    }
    EXPECT_TRUE(KeyExists("CLSID\\" + Text(filterClsid) + "\\InprocServer32"));
    EXPECT_FALSE(KeyExists("DXPlugins\\" + Text(pageClsid)));
    EXPECT_FALSE(KeyExists("MfxSoftSynths\\" + Text(pageClsid)));
    EXPECT_TRUE(AreSoftSynthKeysRegistered(templates, 2));
}

TEST_F(PluginRegistrationTest, UnregisteringRemovesKeysThatHostsAddedTo) {
    ASSERT_EQ(S_OK, RegisterPluginServers(templates, 2));
    HKEY added = nullptr;
    // Creates Host and Deeper in one call. Windows does not delete a key that has sub-keys with a
    // plain RegDeleteKey, so unregistering has to go down the whole tree.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, (mfxKey + "\\Host\\Deeper").c_str(), 0, nullptr, 0,
                                             KEY_WRITE, nullptr, &added, nullptr));
    RegCloseKey(added);
    ASSERT_EQ(S_OK, UnregisterPluginServers(templates, 2));
    EXPECT_FALSE(KeyExists(dxKey));
    EXPECT_FALSE(KeyExists(mfxKey));
    EXPECT_FALSE(KeyExists("CLSID\\" + Text(filterClsid)));
    EXPECT_FALSE(AreSoftSynthKeysRegistered(templates, 2));
    EXPECT_EQ(S_OK, UnregisterPluginServers(templates, 2)) << "keys already gone are no failure";
}

TEST_F(PluginRegistrationTest, SoftSynthKeyDecidesAlone) {
    // With no templates there is no key that could be absent, so the answer is true.
    EXPECT_TRUE(AreSoftSynthKeysRegistered(templates, 0));
    EXPECT_TRUE(AreSoftSynthKeysRegistered(templates + 1, 1)) << "a page has no keys to look for";
    ASSERT_EQ(S_OK, WriteHostKeys(HKEY_CLASSES_ROOT, filterClsid, L"x"));
    // With only the DXPlugins key gone the answer stays true; deleting the MfxSoftSynths key below
    // turns it false.
    ASSERT_EQ(ERROR_SUCCESS, DeleteKeyTree(HKEY_CLASSES_ROOT, dxKey.c_str()));
    EXPECT_TRUE(AreSoftSynthKeysRegistered(templates, 2));
    ASSERT_EQ(ERROR_SUCCESS, DeleteKeyTree(HKEY_CLASSES_ROOT, mfxKey.c_str()));
    EXPECT_FALSE(AreSoftSynthKeysRegistered(templates, 2));
}

// Registration that could not write the keys hosts look under is a failure, not a success.
TEST_F(PluginRegistrationTest, HostKeysThatCannotBeWrittenAreReported) {
    // A volatile key takes no lasting sub-key: creating the host keys under it fails.
    HKEY root = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CLASSES_ROOT, "WexelVolatileRoot", 0, nullptr, REG_OPTION_VOLATILE,
                                             KEY_ALL_ACCESS, nullptr, &root, nullptr));
    const HRESULT refused = WriteHostKeys(root, keysClsid, L"Volatile");
    RegCloseKey(root);
    // The Win32 error comes back wrapped as an HRESULT, so callers can still tell the cause.
    EXPECT_EQ(HRESULT_FROM_WIN32(ERROR_CHILD_MUST_BE_VOLATILE), refused);
    EXPECT_FALSE(KeyExists("WexelVolatileRoot\\DXPlugins"));
    // The key was made outside the fixture's ids, so TearDown would not remove it.
    DeleteKeyTree(HKEY_CLASSES_ROOT, "WexelVolatileRoot");

    const std::wstring tooLong(300, L'n');
    // A 300-character description is refused, and the checks below require that the failure leaves
    // neither host key behind.
    EXPECT_TRUE(FAILED(WriteHostKeys(HKEY_CLASSES_ROOT, keysClsid, tooLong.c_str())));
    EXPECT_FALSE(KeyExists("DXPlugins\\" + Text(keysClsid)));
    EXPECT_FALSE(KeyExists("MfxSoftSynths\\" + Text(keysClsid)));
}

TEST_F(PluginRegistrationTest, DeletingAMissingKeyTreeGivesItsError) {
    // Absence is an error at this level, whereas UnregisterPluginServers, tested above, returns
    // S_OK for it.
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, DeleteKeyTree(HKEY_CLASSES_ROOT, "DXPlugins\\{no such key}"));
}

} // namespace RegistrationTest
