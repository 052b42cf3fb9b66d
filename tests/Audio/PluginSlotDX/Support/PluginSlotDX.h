// The plug-in slot's test effect (WexelPluginSlotDX.dll) as a host meets it: registered in the
// test's Wine prefix, created through COM, fed audio in a graph, and saved and restored through
// IPersistStream. The test plug-ins it hosts lie in the tests' folder.
#pragma once

#include "QuarvexHost/GraphRunner.h"

#include "Wexel/Core/Serialization/TypeSerializer.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <objidl.h>
#include <ocidl.h>
#include <strmif.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace PluginSlotDX {

constexpr CLSID FilterClassID = {0x72F27FB8, 0xCC23, 0x4814, {0xAE, 0xEF, 0x44, 0xBD, 0x95, 0x0A, 0x53, 0x33}};
constexpr CLSID PropertyPageClassID = {0x547C0EA3, 0x4768, 0x4668, {0xBC, 0xBC, 0xB5, 0x8A, 0x6F, 0x9B, 0x2B, 0x82}};
constexpr int Channels = 2;
constexpr int SampleRate = 44100;

// The DLL as Windows names it (the build names it by its Unix path).
inline std::string ModulePath() {
    std::string path = std::string("Z:") + PLUGIN_SLOT_DX;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// The tests' folder, where the test plug-ins lie.
inline std::string TestsFolder() {
    char buffer[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, buffer);
    return buffer;
}
inline std::string VST2Module() {
    return TestsFolder() + "\\VST2TestPlugin.dll";
}
inline std::string VST3Bundle() {
    return TestsFolder() + "\\WexelTestVST3.vst3";
}

// Registers (or unregisters) the DLL's classes as regsvr32 does, through its own export.
inline HRESULT CallServerExport(const char *name) {
    HMODULE module = LoadLibraryA(ModulePath().c_str());
    if (!module)
        return HRESULT_FROM_WIN32(GetLastError());
    using TServerExport = HRESULT(__stdcall *)();
    auto call = reinterpret_cast<TServerExport>(reinterpret_cast<void *>(GetProcAddress(module, name)));
    const HRESULT result = call ? call() : E_NOINTERFACE;
    FreeLibrary(module);
    return result;
}
inline HRESULT Register() {
    return CallServerExport("DllRegisterServer");
}
inline HRESULT Unregister() {
    return CallServerExport("DllUnregisterServer");
}

// A new instance through COM, as a host creates it; null when that fails.
inline IBaseFilter *CreateInstance() {
    IBaseFilter *filter = nullptr;
    if (FAILED(CoCreateInstance(FilterClassID, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                reinterpret_cast<void **>(&filter))))
        return nullptr;
    return filter;
}

template <class T> T *Query(IUnknown *unknown, REFIID id) {
    void *answer = nullptr;
    return unknown && SUCCEEDED(unknown->QueryInterface(id, &answer)) ? static_cast<T *>(answer) : nullptr;
}

// Stereo float audio played through the filter in a graph, the effect's tail included; the filter
// is released. Empty when the graph failed.
inline std::vector<float> Stream(IBaseFilter *filter, const std::vector<float> &interleaved) {
    QuarvexHost::SAudioFormat format;
    format.channels = Channels;
    format.sampleRate = SampleRate;
    format.bitsPerSample = 32;
    format.isFloat = true;
    std::vector<uint8_t> bytes(interleaved.size() * sizeof(float));
    std::memcpy(bytes.data(), interleaved.data(), bytes.size());
    QuarvexHost::SGraphOutput output;
    std::string error;
    const bool played = QuarvexHost::CGraphRunner(512, 60).Run(filter, format, bytes, &output, &error);
    filter->Release();
    EXPECT_TRUE(played) << error;
    std::vector<float> samples(output.samples.size() / sizeof(float));
    std::memcpy(samples.data(), output.samples.data(), samples.size() * sizeof(float));
    return samples;
}

// A stereo test signal: a different tone on each channel, well inside full scale.
inline std::vector<float> Signal(int frames) {
    std::vector<float> samples(static_cast<size_t>(frames) * Channels);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        samples[2 * static_cast<size_t>(i)] = static_cast<float>(0.25 * std::sin(6.283185307179586 * 220.0 * t));
        samples[2 * static_cast<size_t>(i) + 1] = static_cast<float>(0.2 * std::sin(6.283185307179586 * 330.0 * t));
    }
    return samples;
}

// The stream a host keeps for an instance (IPersistStream::Save): the version as text, the length
// of the document and the document's text with its terminating zero.
inline std::vector<char> SaveState(IUnknown *instance) {
    std::vector<char> bytes;
    IPersistStream *persist = Query<IPersistStream>(instance, IID_IPersistStream);
    IStream *stream = nullptr;
    if (persist && SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &stream))) {
        if (SUCCEEDED(persist->Save(stream, TRUE))) {
            STATSTG stat{};
            stream->Stat(&stat, STATFLAG_NONAME);
            bytes.resize(static_cast<size_t>(stat.cbSize.QuadPart));
            LARGE_INTEGER zero{};
            stream->Seek(zero, STREAM_SEEK_SET, nullptr);
            ULONG read = 0;
            stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
            bytes.resize(read);
        }
        stream->Release();
    }
    if (persist)
        persist->Release();
    return bytes;
}

// Loads a kept stream into the instance (IPersistStream::Load), as a host restores a project.
inline HRESULT LoadState(IUnknown *instance, const std::vector<char> &bytes) {
    IPersistStream *persist = Query<IPersistStream>(instance, IID_IPersistStream);
    if (!persist)
        return E_NOINTERFACE;
    IStream *stream = nullptr;
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (SUCCEEDED(result)) {
        ULONG written = 0;
        stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
        LARGE_INTEGER zero{};
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        result = persist->Load(stream);
        stream->Release();
    }
    persist->Release();
    return result;
}

// The document of a kept stream: after the version (24 bytes) and the length (4).
constexpr size_t StateHeaderSize = 28;
inline std::string StateText(const std::vector<char> &bytes) {
    return bytes.size() > StateHeaderSize ? std::string(bytes.data() + StateHeaderSize) : std::string();
}
// A kept stream of the same version holding another document.
inline std::vector<char> WithStateText(const std::vector<char> &bytes, const std::string &text) {
    std::vector<char> changed(bytes.begin(), bytes.begin() + std::min(bytes.size(), StateHeaderSize - 4));
    const uint32_t length = static_cast<uint32_t>(text.size() + 1);
    const char *lengthBytes = reinterpret_cast<const char *>(&length);
    changed.insert(changed.end(), lengthBytes, lengthBytes + 4);
    changed.insert(changed.end(), text.begin(), text.end());
    changed.push_back('\0');
    return changed;
}

// The kinds of hosted plug-in values, as a state names them, and the test plug-ins' identifiers.
constexpr const char *VST2ValueClassID = "{37B3E375-2258-4189-8507-350088B68F4C}";
constexpr const char *VST3ValueClassID = "{F3E2022D-A285-4F68-9D9A-9BD01C3C1479}";
constexpr const char *VST2TestPluginID = "1467500398";
constexpr const char *VST3TestGainID = "6A1C52F03B7D4E219E0F5A44C2D83B17";

// A hosted plug-in value as a state stores it in the slot ("obj0" of "inputCustomProperties"): the
// value's class and its content, the stored form's attributes and children.
inline std::string SlotValue(const char *classId, const std::string &attributes, const std::string &children) {
    const std::string content = Wexel::Serialization::ContentChildName(classId);
    return std::string("<obj0 isNull=\"0\" type=\"") + classId + "\"><" + content + " " + attributes + ">" + children +
           "</" + content + "></obj0>";
}

// The slot's element of a state document, the whole of it.
inline std::string SlotElement(const std::string &text) {
    const size_t start = text.find("<inputCustomProperties");
    const std::string end = "</inputCustomProperties>";
    const size_t stop = text.find(end, start);
    return start == std::string::npos || stop == std::string::npos ? std::string()
                                                                   : text.substr(start, stop + end.size() - start);
}

// The stored content of the slot's value in a state document (the element named after the value's
// class, with its attributes and children), empty when the slot holds none.
inline std::string SlotContent(const std::string &text, const char *classId) {
    const std::string name = Wexel::Serialization::ContentChildName(classId);
    const size_t start = text.find("<" + name);
    const size_t stop = text.find("</" + name + ">", start);
    return start == std::string::npos || stop == std::string::npos ? std::string()
                                                                   : text.substr(start, stop + name.size() + 3 - start);
}

// A kept stream of a new instance whose slot holds the value (SlotValue), as a host project keeps it.
inline std::vector<char> KeptStateWithSlot(const std::string &value) {
    IBaseFilter *instance = CreateInstance();
    EXPECT_NE(nullptr, instance);
    if (!instance)
        return {};
    const std::vector<char> kept = SaveState(instance);
    instance->Release();
    std::string text = StateText(kept);
    const std::string slot = SlotElement(text);
    EXPECT_FALSE(slot.empty()) << text;
    text.replace(text.find(slot), slot.size(),
                 "<inputCustomProperties count=\"1\">" + value + "</inputCustomProperties>");
    return WithStateText(kept, text);
}

// The DLL registered for a whole suite, COM running in each test.
class CRegisteredSlotTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(S_OK, Register()); }
    static void TearDownTestSuite() { Unregister(); }
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override {
        CoFreeUnusedLibraries();
        CoUninitialize();
    }
};

} // namespace PluginSlotDX
