#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"

#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/PluginHost/PluginStoredPath.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Audio::PluginHost {

CAudioPluginPropertyValue::CAudioPluginPropertyValue(const CAudioPluginPropertyValue &other)
    : IAudioPluginPropertyValue(other), m_plugin(other.m_plugin) {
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
