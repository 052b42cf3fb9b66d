// The plug-in slot's test effect as a host meets it: registered in the prefix, created through
// COM, its audio through an empty slot, and its state kept and restored by a new instance.
#include "Audio/PluginSlotDX/Support/PluginSlotDX.h"

#include "Platform/DXiHost/DXCustomData.h"
#include "Platform/DXiHost/MediaParams.h"

#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PluginSlotDXModuleTest {

using namespace PluginSlotDX;

// Builds the class's key relative to HKEY_CLASSES_ROOT, with the braces that StringFromGUID2
// writes. The text is 38 ASCII characters and a null, so it fits the buffer, and narrowing it one
// character at a time loses nothing.
std::string ClassKey(const CLSID &clsid) {
    wchar_t text[64] = {};
    StringFromGUID2(clsid, text, 64);
    return "CLSID\\" + std::string(text, text + wcslen(text));
}

// A string value's text, "<missing>" when there is none.
std::string RegistryText(const std::string &key, const char *name) {
    char value[MAX_PATH] = {};
    // One byte is held back, so the zero-filled buffer still ends in a null when a value fills it.
    DWORD size = sizeof value - 1;
    DWORD type = 0;
    // A null name reads the key's default value. RRF_NOEXPAND leaves a REG_EXPAND_SZ value with
    // its own type, so it fails the REG_SZ test and reads as missing, as does a value too long for
    // the buffer.
    if (RegGetValueA(HKEY_CLASSES_ROOT, key.c_str(), name, RRF_RT_ANY | RRF_NOEXPAND, &type, value, &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return "<missing>";
    return value;
}

class PluginSlotDXModule : public CRegisteredSlotTest {};

TEST_F(PluginSlotDXModule, RegistersItsClassesAndCreatesAnInstanceWithThePluginSlot) {
    EXPECT_EQ("Wexel Plug-In Slot", RegistryText(ClassKey(FilterClassID), nullptr));
    EXPECT_EQ("Both", RegistryText(ClassKey(FilterClassID) + "\\InprocServer32", "ThreadingModel"));
    // The default value holds the server's path; only the file name is checked, since the folder
    // depends on where the module was registered from.
    const std::string server = RegistryText(ClassKey(FilterClassID) + "\\InprocServer32", nullptr);
    EXPECT_NE(std::string::npos, server.find("WexelPluginSlotDX.dll")) << server;
    EXPECT_NE("<missing>", RegistryText(ClassKey(PropertyPageClassID) + "\\InprocServer32", nullptr));

    IBaseFilter *filter = CreateInstance();
    ASSERT_NE(nullptr, filter);
    IDXCustomData *data = Query<IDXCustomData>(filter, IID_IDXCustomData);
    ASSERT_NE(nullptr, data);
    const Wexel::Audio::Plugin::IPluginGUIConnections *connections = data->GetGUIConnections();
    ASSERT_NE(nullptr, connections);
    ASSERT_NE(nullptr, connections->GetInputCustomProperties());
    ASSERT_EQ(1, connections->GetInputCustomProperties()->GetCount());
    EXPECT_STREQ("Plug-In", connections->GetInputCustomProperties()->GetAt(0).GetInfo().GetName());
    EXPECT_NE(nullptr, data->GetPluginGUI());
    IMediaParamInfo *info = Query<IMediaParamInfo>(filter, IID_IMediaParamInfo);
    ASSERT_NE(nullptr, info);
    // Starting at 0 means the 1 expected below has to come from the call.
    DWORD params = 0;
    EXPECT_EQ(S_OK, info->GetParamCount(&params));
    EXPECT_EQ(1u, params) << "Bypass alone";
    info->Release();
    data->Release();
    filter->Release();
}

TEST_F(PluginSlotDXModule, AnEmptySlotPassesTheAudioUnchanged) {
    const std::vector<float> input = Signal(6000);
    const std::vector<float> output = Stream(CreateInstance(), input);
    ASSERT_EQ(input.size(), output.size());
    // Exact float equality, with no tolerance: even a rounding difference in one sample fails.
    EXPECT_EQ(input, output);
}

TEST_F(PluginSlotDXModule, AKeptStateIsRestoredByANewInstance) {
    IBaseFilter *first = CreateInstance();
    ASSERT_NE(nullptr, first);
    const std::vector<char> kept = SaveState(first);
    // Released before the second instance exists, so the state can reach that one only through the
    // kept bytes.
    first->Release();
    const std::string text = StateText(kept);
    // Guards the comparison below, which two empty texts would also pass.
    ASSERT_NE(std::string::npos, text.find("<Preset")) << text;

    IBaseFilter *second = CreateInstance();
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(S_OK, LoadState(second, kept));
    EXPECT_EQ(text, StateText(SaveState(second)));
    second->Release();
}

} // namespace PluginSlotDXModuleTest
