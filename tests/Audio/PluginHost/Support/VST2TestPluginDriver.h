/*
 * Loads the test plug-in's DLL, looks up its control functions and lets a test configure the
 * plug-in, create a host adapter for it and read what it logged. A test changes Config(), then
 * calls Create, which hands the configuration to the DLL before the host loads the plug-in.
 * Afterwards the log shows what the host asked. The configuration and the log belong to the loaded
 * module, so driver and host must use the same DLL.
 */
#pragma once
// The tests' hold on the test VST 2 plug-in: the DLL loaded for the test's length, so that its
// configuration and log outlive the host's own loads, with its control functions.

#include "Fixtures/VST2TestPlugin.h"
#include "Wexel/Audio/PluginHost/VST/VSTModule.h"
#include "Wexel/Audio/PluginHost/VST/VSTPluginAdapter.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace VST2TestSupport {

constexpr const char *PluginPath = "VST2TestPlugin.dll";
constexpr const char *LegacyPluginPath = "VST2TestLegacyPlugin.dll";

// The cast goes through a plain function pointer type because compilers may warn about a direct
// cast between unlike function types. A name the module does not export gives null.
template <class Function> Function Export(HMODULE module, const char *name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

class CDriver {
public:
    explicit CDriver(const char *path = PluginPath) : m_module(LoadLibraryA(path)) {
        EXPECT_NE(nullptr, m_module) << path;
        m_configure = Export<VST2Test::ConfigureFunction>(m_module, "VST2TestConfigure");
        m_defaults = Export<VST2Test::DefaultsFunction>(m_module, "VST2TestDefaults");
        m_logCount = Export<VST2Test::LogCountFunction>(m_module, "VST2TestLogCount");
        m_logAt = Export<VST2Test::LogAtFunction>(m_module, "VST2TestLogAt");
        m_clearLog = Export<VST2Test::ClearLogFunction>(m_module, "VST2TestClearLog");
        m_resize = Export<VST2Test::ResizeEditorFunction>(m_module, "VST2TestResizeEditor");
        m_sendEvents = Export<VST2Test::SendEventsFunction>(m_module, "VST2TestSendEvents");
        m_setRect = Export<VST2Test::SetEditorRectFunction>(m_module, "VST2TestSetEditorRect");
        m_lastTime = Export<VST2Test::LastTimeInfoFunction>(m_module, "VST2TestLastTimeInfo");
        m_editorWindow = Export<VST2Test::EditorWindowFunction>(m_module, "VST2TestEditorWindow");
        m_liveGLContexts = Export<VST2Test::LiveGLContextsFunction>(m_module, "VST2TestLiveGLContexts");
        // The DLL fills in its own defaults first, and they are handed back at once, so settings
        // left by an earlier driver do not carry over.
        m_defaults(&m_config);
        m_configure(&m_config);
    }
    // A copy would free the same module reference a second time.
    CDriver(const CDriver &) = delete;
    CDriver &operator=(const CDriver &) = delete;
    // Windows counts loads, so this gives up only the driver's own reference.
    ~CDriver() {
        if (m_module)
            FreeLibrary(m_module);
    }

    // The configuration the next plug-in is made with; Apply hands it over and clears the log.
    VST2Test::CConfig &Config() { return m_config; }
    void Apply() { m_configure(&m_config); }

    // Kind 0 takes every entry. The tests read 'D' for dispatcher requests, 'P' for process calls,
    // 'E' for events received and 'H' for calls to the host.
    std::vector<VST2Test::CLogEntry> Log(char kind = 0) const {
        std::vector<VST2Test::CLogEntry> entries;
        for (int i = 0; i < m_logCount(); ++i)
            if (kind == 0 || m_logAt(i)->kind == kind)
                entries.push_back(*m_logAt(i));
        return entries;
    }
    // The dispatcher's requests, in order, leaving out the editor's idle requests.
    std::vector<int32_t> Opcodes() const {
        std::vector<int32_t> opcodes;
        for (const VST2Test::CLogEntry &entry : Log('D'))
            if (entry.opcode >= 0 && entry.opcode != 19 && entry.opcode != 53)
                opcodes.push_back(entry.opcode);
        return opcodes;
    }
    // Idle requests are found here too, unlike in Opcodes, which lets a test count them.
    std::vector<VST2Test::CLogEntry> Requests(int32_t opcode) const {
        std::vector<VST2Test::CLogEntry> entries;
        for (const VST2Test::CLogEntry &entry : Log('D'))
            if (entry.opcode == opcode)
                entries.push_back(entry);
        return entries;
    }
    void ClearLog() { m_clearLog(); }
    // With tellHost false the plug-in changes its size silently, and the host learns of it only by
    // asking.
    void ResizeEditor(int width, int height, bool tellHost) { m_resize(width, height, tellHost); }
    void SetEditorRect(int top, int left, int bottom, int right) { m_setRect(top, left, bottom, right); }
    int64_t SendEvents(int count) { return m_sendEvents(count); }
    bool LastTimeInfo(VST2::TimeInfo *info) { return m_lastTime(info); }
    HWND EditorWindow() { return static_cast<HWND>(m_editorWindow()); }
    int LiveGLContexts() { return m_liveGLContexts(); }

    // An adapter of the configured plug-in; fails the test when there is none.
    std::unique_ptr<Wexel::Audio::VSTHost::CVSTPluginAdapter> Create(int32_t shellId = 0,
                                                                     const char *path = PluginPath) {
        // Settings changed since the last plug-in was made take effect here, so one driver can
        // serve several adapters in turn. The path must name the DLL this driver holds, as the
        // configuration reaches no other.
        Apply();
        std::unique_ptr<Wexel::Audio::VSTHost::CVSTPluginAdapter> adapter(
            Wexel::Audio::VSTHost::CreateVSTPluginAdapter(path, shellId));
        // EXPECT is used because gtest's ASSERT macros work only in functions that return void.
        // The null adapter is still returned.
        EXPECT_NE(nullptr, adapter.get());
        return adapter;
    }

private:
    HMODULE m_module;
    VST2Test::CConfig m_config{};
    // These point into m_module and are valid only while it stays loaded.
    VST2Test::ConfigureFunction m_configure = nullptr;
    VST2Test::DefaultsFunction m_defaults = nullptr;
    VST2Test::LogCountFunction m_logCount = nullptr;
    VST2Test::LogAtFunction m_logAt = nullptr;
    VST2Test::ClearLogFunction m_clearLog = nullptr;
    VST2Test::ResizeEditorFunction m_resize = nullptr;
    VST2Test::SendEventsFunction m_sendEvents = nullptr;
    VST2Test::SetEditorRectFunction m_setRect = nullptr;
    VST2Test::LastTimeInfoFunction m_lastTime = nullptr;
    VST2Test::EditorWindowFunction m_editorWindow = nullptr;
    VST2Test::LiveGLContextsFunction m_liveGLContexts = nullptr;
};

} // namespace VST2TestSupport
