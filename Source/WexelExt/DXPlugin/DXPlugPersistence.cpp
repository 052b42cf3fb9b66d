#include "WexelExt/DXPlugin/DXPlug.h"

#include "WexelExt/DXPlugin/StateText.h"

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/System/Sync/AutoLock.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace WexelExt {
namespace DXPlugin {

namespace {

// The state document given to the host: root "Preset", values as attributes.
const char *const kStateRoot = "Preset";
const int kStateMode = 0;

// The internals' state as the compact text of a state document; false when the state or the text
// could not be made.
bool PrintState(const Wexel::Audio::Plugin::CAudioPluginInternals &internals, Wexel::Core::CString &text) {
    Wexel::Serialization::CXmlDataObject document(kStateRoot, kStateMode);
    char *printed = nullptr;
    if (!internals.WriteStateIfPersisted(document) || !document.SaveToText(&printed))
        return false;
    const std::unique_ptr<char[]> owner(printed);
    text = printed;
    return true;
}

// Any well-formed document goes to the internals, whatever its root's name; they refuse one that
// holds no state and change nothing then. The text is parsed first; only the state's application
// waits for a block being processed, and a block waits only for it.
bool RestoreState(Wexel::Audio::Plugin::CAudioPluginInternals &internals, const Wexel::Core::CString &text) {
    Wexel::Serialization::CXmlDataObject document(kStateRoot, kStateMode);
    if (!document.LoadFromText(text.GetCString(), static_cast<size_t>(text.GetLength())))
        return false;
    Wexel::Core::CAutoLock section(internals.GetProcessingSection());
    return internals.ReadState(document);
}

// An 8-bit text of the system code page into a wide buffer of capacity characters, cut to fit and
// always terminated.
void CopyName(const char *name, WCHAR *buffer, int capacity) {
    buffer[0] = 0;
    const int length = MultiByteToWideChar(CP_ACP, 0, name, -1, nullptr, 0);
    if (length <= 1)
        return;
    std::vector<WCHAR> wide(static_cast<size_t>(length));
    if (MultiByteToWideChar(CP_ACP, 0, name, -1, wide.data(), length) != length)
        return;
    int kept = std::min(length - 1, capacity - 1);
    // A surrogate pair is kept whole or not at all.
    if (kept > 0 && kept < length - 1 && IS_HIGH_SURROGATE(wide[static_cast<size_t>(kept - 1)]))
        --kept;
    std::memcpy(buffer, wide.data(), static_cast<size_t>(kept) * sizeof(WCHAR));
    buffer[kept] = 0;
}

} // namespace

HRESULT CDXPlug::Initialize() {
    const HRESULT result = CDXPlugProcessor::Initialize();
    m_stateEdits.Reset();
    return result;
}

HRESULT CDXPlug::IsDirty() {
    return m_stateEdits.IsEdited() ? S_OK : CPersistStream::IsDirty();
}

int CDXPlug::SizeMax() {
    Wexel::Core::CString text;
    if (!PrintState(GetInternals(), text))
        return 0;
    return StateTextSizeMax(text.GetLength());
}

// Saves and loads hold the filter lock, which no streaming thread takes, so that neither waits for
// a stream; the host's stream is written and read without it.
HRESULT CDXPlug::WriteToStream(IStream *stream) {
    Wexel::Core::CString text;
    bool edited = false;
    bool printed = false;
    {
        DirectShowBase::CAutoLock lock(&GetFilterLock());
        // An edit made while the state is written may miss this save: it counts for the next one.
        edited = m_stateEdits.Reset();
        printed = PrintState(GetInternals(), text);
    }
    const HRESULT result = printed ? WriteStateText(stream, text.GetCString()) : E_FAIL;
    if (FAILED(result) && edited)
        m_stateEdits.MarkEdited();
    return FAILED(result) ? E_FAIL : S_OK;
}

HRESULT CDXPlug::ReadFromStream(IStream *stream) {
    CHostCallScope hostCalls(m_hostCalls);
    Wexel::Core::CString text;
    HRESULT result = ReadStateText(stream, text);
    DirectShowBase::CAutoLock lock(&GetFilterLock());
    if (SUCCEEDED(result))
        result = RestoreState(GetInternals(), text) ? S_OK : E_FAIL;
    if (SUCCEEDED(result))
        m_stateEdits.Reset();
    GetInternals().GetHistoryManager().StoreState();
    return result;
}

HRESULT CDXPlug::GetPresetCount(int *count) {
    if (!count)
        return E_INVALIDARG;
    *count = GetInternals().GetFactoryPresets().GetCount();
    return S_OK;
}

HRESULT CDXPlug::GetPresetName(int index, WCHAR *name, int capacity) {
    auto &presets = GetInternals().GetFactoryPresets();
    if (index < 0 || index >= presets.GetCount())
        return E_INVALIDARG;
    if (!name)
        return E_POINTER;
    if (capacity < 1)
        return E_INVALIDARG;
    CopyName(presets.GetAt(index).GetName(), name, capacity);
    return S_OK;
}

HRESULT CDXPlug::SetPreset(int index) {
    auto &presets = GetInternals().GetFactoryPresets();
    if (index < 0 || index >= presets.GetCount())
        return E_INVALIDARG;
    const bool loaded = presets.GetAt(index).Apply();
    GetInternals().GetHistoryManager().StoreState();
    return loaded ? S_OK : E_FAIL;
}

} // namespace DXPlugin
} // namespace WexelExt
