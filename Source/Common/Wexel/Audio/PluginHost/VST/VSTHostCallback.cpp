/*
 * Answers the plug-in's requests in one switch. The adapter is looked up from the effect record at
 * every call, and requests for a parameter, the processor or the editor reach it only once it is
 * open. A plug-in may already call while its entry point runs, before it has an adapter, so those
 * requests then get fixed answers or are dropped. The shell identifier lives outside the adapters
 * for the same reason.
 */
#include "Wexel/Audio/PluginHost/VST/VSTHostCallback.h"

#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/PluginHost/VST/VSTPluginAdapter.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace Wexel::Audio::VSTHost {

namespace {

// One value for the whole process: the entry point asks for it through CurrentId before an adapter
// exists to hold it.
std::atomic<int32_t> g_currentShellId{0};

constexpr const char *HostVendor = "Vorlin Audio";
constexpr const char *HostProduct = "Vorlin's VST Host";
constexpr VST2::IntPtr HostVendorVersion = 1000;

// The plug-in's buffer holds 64 bytes by the interface.
void CopyHostText(void *ptr, const char *text) {
    if (!ptr)
        return;
    char *buffer = static_cast<char *>(ptr);
    // strncpy adds no terminator to a text of 63 or more characters, hence the zero in the last
    // byte; after a shorter text it fills the rest with zeros.
    std::strncpy(buffer, text, 63);
    buffer[63] = 0;
}

// Matches whole, case-sensitive names. "sizeWindow" is not in the list because HostCallback
// answers it itself and stops the editor's polling.
bool CanDo(const char *text) {
    static const char *answered[] = {"sendVstEvents",    "sendVstMidiEvent", "receiveVstMidiEvent",
                                     "receiveVstEvents", "shellCategory",    "sendVstTimeInfo"};
    for (const char *known : answered)
        if (std::strcmp(text, known) == 0)
            return true;
    return false;
}

// Null until the adapter is open and for an index outside the list: with 8 parameters, 7 is the
// last one found and 8 gives null.
CVSTHostParamAdapter *ParamOf(CVSTPluginAdapter *adapter, int32_t index) {
    if (!adapter || !adapter->IsOpen())
        return nullptr;
    CVSTHostParamsAdapter &params = adapter->GetProcessor().GetParamsAdapter();
    return index >= 0 && index < params.GetCount() ? &params.GetParam(index) : nullptr;
}

} // namespace

int32_t GetCurrentShellId() {
    return g_currentShellId.load();
}
void SetCurrentShellId(int32_t id) {
    g_currentShellId.store(id);
}

VST2::IntPtr HostCallback(VST2::Effect *effect, int32_t opcode, int32_t index, VST2::IntPtr value, void *ptr, float) {
    CVSTPluginAdapter *adapter = CVSTPluginAdapter::FromEffect(effect);
    const bool open = adapter && adapter->IsOpen();
    switch (opcode) {
    case VST2::HostOpcode::Automate:
        if (CVSTHostParamAdapter *param = ParamOf(adapter, index))
            param->OnAutomate();
        return 0;
    case VST2::HostOpcode::Version:
        return VST2::HostInterfaceVersion;
    case VST2::HostOpcode::CurrentId:
        return GetCurrentShellId();
    case VST2::HostOpcode::GetTime:
        return open ? reinterpret_cast<VST2::IntPtr>(adapter->GetProcessor().StartTimeInfo()) : 0;
    case VST2::HostOpcode::ProcessEvents:
        return open && adapter->GetProcessor().SendEvents(static_cast<const VST2::Events *>(ptr)) ? 1 : 0;
    case VST2::HostOpcode::SizeWindow:
        if (open && adapter->GetEditorAdapter()) {
            // A plug-in that asks for a size once is taken to report later changes too, so Idle no
            // longer reads it; index carries the width, value the height.
            adapter->GetEditorAdapter()->StopPolling();
            adapter->GetEditorAdapter()->SetSize(index, static_cast<int>(value));
        }
        return 1;
    case VST2::HostOpcode::GetSampleRate:
        return open ? static_cast<VST2::IntPtr>(static_cast<float>(adapter->GetProcessor().GetSampleRate())) : 44100;
    case VST2::HostOpcode::GetBlockSize:
        return open ? adapter->GetProcessor().GetHostBlockSize() : 512;
    case VST2::HostOpcode::GetVendorString:
        CopyHostText(ptr, HostVendor);
        return 0;
    case VST2::HostOpcode::GetProductString:
        CopyHostText(ptr, HostProduct);
        return 0;
    case VST2::HostOpcode::GetVendorVersion:
        return HostVendorVersion;
    case VST2::HostOpcode::CanDo: {
        const char *text = static_cast<const char *>(ptr);
        if (!text)
            return 0;
        if (std::strcmp(text, "sizeWindow") == 0) {
            if (open && adapter->GetEditorAdapter())
                adapter->GetEditorAdapter()->StopPolling();
            return 1;
        }
        return CanDo(text) ? 1 : 0;
    }
    case VST2::HostOpcode::GetLanguage:
        return 1;
    case VST2::HostOpcode::BeginEdit:
        if (CVSTHostParamAdapter *param = ParamOf(adapter, index))
            param->OnBeginEdit();
        return 0;
    case VST2::HostOpcode::EndEdit:
        if (CVSTHostParamAdapter *param = ParamOf(adapter, index))
            param->OnEndEdit();
        return 0;
    default:
        return 0;
    }
}

} // namespace Wexel::Audio::VSTHost
