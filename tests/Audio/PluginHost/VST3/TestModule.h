// The test VST3 module as the tests see it: its bundle's paths, and its exports that read the
// call log, choose behaviours and drive the plug-in's own edits. The fixture holds the module
// loaded, so that its log and its behaviours last across the host's loads and unloads.
#pragma once

#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

namespace VST3HostTest {

inline std::string TestBundle() {
    return WexelTestVST3_BUNDLE;
}
inline std::string NoEntryBundle() {
    return WexelNoEntryVST3_BUNDLE;
}
// The bytes of a binary value of a stored state; "missing" when it is not there.
inline std::string Binary(const Wexel::Serialization::CMemDataObject &state, const char *name) {
    void *data = nullptr;
    std::size_t size = 0;
    if (!state.ReadBinary(name, &data, &size))
        return "missing";
    const std::string bytes(static_cast<const char *>(data), size);
    delete[] static_cast<char *>(data);
    return bytes;
}
inline std::string TestLibrary() {
    return TestBundle() + "/Contents/x86_64-win/WexelTestVST3.vst3";
}

class CTestModule {
public:
    CTestModule() : m_module(LoadLibraryA(TestLibrary().c_str())) {
        EXPECT_NE(nullptr, m_module) << TestLibrary();
        Configure("");
        ClearLog();
    }
    CTestModule(const CTestModule &) = delete;
    CTestModule &operator=(const CTestModule &) = delete;
    ~CTestModule() {
        Configure("");
        FreeLibrary(m_module);
    }

    void Configure(const char *flags) { Export<void (*)(const char *)>("WexelTestVST3Configure")(flags); }
    void ClearLog() { Export<void (*)()>("WexelTestVST3ClearLog")(); }
    // Every call the module received since the last ClearLog, one per line.
    std::vector<std::string> Log() {
        std::vector<std::string> lines;
        std::istringstream text(Export<const char *(*)()>("WexelTestVST3Log")());
        for (std::string line; std::getline(text, line);)
            lines.push_back(line);
        return lines;
    }
    // The lines that start with one of the prefixes, in order.
    std::vector<std::string> Log(const std::vector<std::string> &prefixes) {
        std::vector<std::string> kept;
        for (const std::string &line : Log())
            for (const std::string &prefix : prefixes)
                if (line.compare(0, prefix.size(), prefix) == 0) {
                    kept.push_back(line);
                    break;
                }
        return kept;
    }
    int HandlerCall(const char *call, unsigned id, double value = 0) {
        return Export<int (*)(const char *, unsigned, double)>("WexelTestVST3HandlerCall")(call, id, value);
    }
    int ResizeView(int width, int height) {
        return Export<int (*)(int, int)>("WexelTestVST3ResizeView")(width, height);
    }

private:
    template <class Function> Function Export(const char *name) {
        auto function = reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(m_module, name)));
        EXPECT_NE(nullptr, reinterpret_cast<void *>(function)) << name;
        return function;
    }

    HMODULE m_module;
};

} // namespace VST3HostTest
