#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"

#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/PluginHost/PluginStoredPath.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Audio::PluginHost {

CAudioPluginPropertyValue::CAudioPluginPropertyValue(const CAudioPluginPropertyValue &other)
    : IAudioPluginPropertyValue(other), m_plugin(other.m_plugin), m_ioMap(other.m_ioMap) {
    if (m_plugin)
        m_plugin->AddRef();
}

CAudioPluginPropertyValue::~CAudioPluginPropertyValue() {
    SetAudioPlugin(nullptr);
}

const void *CAudioPluginPropertyValue::GetInterface(const char *interfaceId) const {
    return const_cast<CAudioPluginPropertyValue *>(this)->GetInterface(interfaceId);
}

void *CAudioPluginPropertyValue::GetInterface(const char *interfaceId) {
    if (!interfaceId)
        return nullptr;
    if (CoreUtilities::StrEqual(interfaceId, ClassID))
        return this;
    if (CoreUtilities::StrEqual(interfaceId, IAudioPluginPropertyValue::InterfaceID))
        return static_cast<IAudioPluginPropertyValue *>(this);
    if (CoreUtilities::StrEqual(interfaceId, AudioPluginInterfaceID))
        return GetAudioPlugin();
    return nullptr;
}

Plugin::IAudioPlugin *CAudioPluginPropertyValue::GetAudioPlugin() const {
    return m_plugin ? &m_plugin->GetValue() : nullptr;
}

void CAudioPluginPropertyValue::SetAudioPlugin(Plugin::IAudioPlugin *plugin) {
    if (m_plugin)
        m_plugin->Release();
    m_plugin = plugin ? new CPluginHolder(plugin) : nullptr;
}

bool CAudioPluginPropertyValue::SerializeTo(Serialization::IWriteDataStream &stream) const {
    stream.WriteObject("ioMap", m_ioMap);
    stream.WriteString("type", GetStoredType());
    stream.WriteString(
        "path", MakeStoredPluginPath(GetModulePath().GetCString(), GetPluginsFolder().GetCString()).GetCString());
    WritePluginID(stream);
    const Serialization::ISerialize *state = GetAudioPlugin();
    if (!state)
        state = GetSavedState();
    stream.WriteBool("savedState", state != nullptr);
    if (state)
        stream.WriteObject(GetStateKey().GetCString(), *state);
    Core::CString name;
    GetPluginName(name);
    stream.WriteString("pluginName", name.GetCString());
    return true;
}

namespace {

// Tells a missing object from one that its reader refused.
class CReadTracker final : public Serialization::IDeSerialize {
public:
    explicit CReadTracker(Serialization::IDeSerialize &target) : m_target(target) {}
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        m_found = true;
        return m_target.DeSerializeFrom(stream);
    }
    bool WasFound() const { return m_found; }

private:
    Serialization::IDeSerialize &m_target;
    bool m_found = false;
};

} // namespace

bool CAudioPluginPropertyValue::ReadStoredIOMap(const Serialization::IReadDataStream &stream) {
    DSP::CProcessorIOMap map(m_ioMap);
    CReadTracker tracker(map);
    if (stream.ReadObject("ioMap", tracker)) {
        m_ioMap = map;
        return true;
    }
    if (tracker.WasFound())
        return false;
    if (!stream.IsDifferential())
        m_ioMap = DSP::CProcessorIOMap();
    return true;
}

bool CAudioPluginPropertyValue::ReadStoredState(const Serialization::IReadDataStream &stream) {
    bool saved = false;
    bool read = stream.ReadBool("savedState", &saved);
    if (!read)
        saved = stream.IsDifferential();
    if (!saved)
        return read;
    Serialization::IDeSerialize *target = GetAudioPlugin();
    if (!target)
        target = GetSavedStateTarget();
    if (target && !stream.ReadObject(GetStateKey().GetCString(), *target) && !stream.ReadObject("plugin", *target))
        read = false;
    return read;
}

} // namespace Wexel::Audio::PluginHost
