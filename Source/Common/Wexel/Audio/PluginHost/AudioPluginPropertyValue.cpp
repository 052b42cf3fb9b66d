/*
 * Keeps a hosted plug-in together with its module path, name and channel map, and moves them to
 * and from data streams. PreparePlugin is where the audio configuration, the connected
 * configuration source and the map meet to set up the processor; it runs when the configuration or
 * map changes or a plug-in is put in. HoldPlugin swaps plug-ins and carries state across, and when
 * none is held the saved state is written and read in its place. Copies of a value share one
 * plug-in through a counted holder, and share the record of a refused load.
 */
#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/DocumentModulePath.h"
#include "Wexel/Audio/PluginHost/PluginStoredPath.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Runtime/NamedObjectsFactory.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/HistoryContext.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include <algorithm>

namespace Wexel::Audio::PluginHost {

// The copy refers to the same plug-in instance, not a second one. The refusal is shared as well,
// so a refusal reported through one copy counts as reported for the other.
CAudioPluginPropertyValue::CAudioPluginPropertyValue(const CAudioPluginPropertyValue &other)
    : IAudioPluginPropertyValue(other), m_plugin(other.m_plugin), m_config(other.m_config),
      m_configSource(other.m_configSource), m_ioMap(other.m_ioMap), m_loadRefusal(other.m_loadRefusal),
      m_path(other.m_path), m_userModule(other.m_userModule), m_name(other.m_name) {
    // Balanced by the Release in SetAudioPlugin, which the destructor calls.
    if (m_plugin)
        m_plugin->AddRef();
}

CAudioPluginPropertyValue::~CAudioPluginPropertyValue() {
    // Drops this value's reference; the PreparePlugin call inside finds no plug-in and returns at
    // once.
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
    // The casts matter: the result is a void pointer, and with several base classes each base may
    // lie at a different address, so returning plain this could hand out the wrong one.
    if (CoreUtilities::StrEqual(interfaceId, IAudioPluginPropertyValue::InterfaceID))
        return static_cast<IAudioPluginPropertyValue *>(this);
    if (CoreUtilities::StrEqual(interfaceId, DSP::IAudioInit::InterfaceID))
        return static_cast<DSP::IAudioInit *>(this);
    if (CoreUtilities::StrEqual(interfaceId, Plugin::IMetadataConnect::InterfaceID))
        return static_cast<Plugin::IMetadataConnect *>(this);
    // Answers with the hosted plug-in rather than this object, and with null while none is held.
    if (CoreUtilities::StrEqual(interfaceId, AudioPluginInterfaceID))
        return GetAudioPlugin();
    return nullptr;
}

// Prefers the live plug-in's own name, then the name remembered from an earlier load or document,
// then the file name: a path ending in Echo.dll gives "Echo". A plug-in that could not be loaded
// thus still has a name to show.
void CAudioPluginPropertyValue::GetPluginName(Core::CString &name) const {
    if (const Plugin::IAudioPlugin *plugin = GetAudioPlugin())
        name = plugin->GetProductInfo().GetProductName();
    else if (!m_name.IsEmpty())
        name = m_name;
    else
        name = CoreUtilities::GetFileNameWithoutExtension(m_path.GetCString());
}

void CAudioPluginPropertyValue::SetIOMap(const DSP::CProcessorIOMap &map) {
    // An equal map returns early, which spares the processor a needless new preparation.
    if (map == m_ioMap)
        return;
    m_ioMap = map;
    PreparePlugin(false);
}

// The configuration is kept even when no plug-in is held, so that one put in later is prepared
// with it.
void CAudioPluginPropertyValue::Init(const DSP::AudioInitConfig &config) {
    if (config == m_config)
        return;
    m_config = config;
    PreparePlugin(false);
}

// The source is borrowed, not owned, and connecting does not prepare anything by itself: the next
// PreparePlugin uses it. Disconnect must come before the source goes away.
void CAudioPluginPropertyValue::Connect(Runtime::INamedObjectsFactory &metadata) {
    m_configSource = static_cast<const DSP::IAudioInitConfig *>(
        metadata.GetNamedObject(DSP::IAudioInitConfig::MetadataName, DSP::IAudioInitConfig::InterfaceID, nullptr));
}

void CAudioPluginPropertyValue::Disconnect() {
    m_configSource = nullptr;
}

void CAudioPluginPropertyValue::PreparePlugin(bool rebuild) {
    Plugin::IAudioPlugin *plugin = GetAudioPlugin();
    // Before Init has brought a positive sample rate there is nothing to prepare with. The negated
    // comparison also turns away NaN.
    if (!plugin || !(m_config.sampleRate > 0.0))
        return;
    Plugin::IAudioProcessor &processor = plugin->GetAudioProcessor();
    const DSP::IProcessInfo *info = processor.GetProcessInfo();
    // A connected source may adapt the configuration to this plug-in's process info; without one
    // the configuration from Init is used as it is.
    const DSP::AudioInitConfig config = m_configSource ? m_configSource->GetConfig(info, m_config) : m_config;
    DSP::CFilterSetup setup;
    setup.resetInputValues = rebuild;
    setup.maxBlockSize = config.maxBlockSize > 0 ? config.maxBlockSize : -1;
    setup.maxChangeOrder = 2;
    // A count of 0 or more in the map is the user's choice, and 0 is a real one; a negative count
    // means automatic and takes the connected channels. With 6 connected, a map count of 2 gives 2
    // and -1 gives 6, before the limit below.
    setup.inputChannels = m_ioMap.GetInputsCount() >= 0 ? m_ioMap.GetInputsCount() : config.connectedInputs;
    setup.outputChannels = m_ioMap.GetOutputsCount() >= 0 ? m_ioMap.GetOutputsCount() : config.connectedOutputs;
    if (info) {
        setup.inputChannels = std::min<int32_t>(setup.inputChannels, info->GetInputs().GetCount());
        setup.outputChannels = std::min<int32_t>(setup.outputChannels, info->GetOutputs().GetCount());
        // Looked up after the counts are limited, so the index matches the counts handed to
        // Prepare.
        setup.ioConfigurationIndex = DSP::CProcessInfo::FindIOConfiguration(
            *info, setup.inputChannels, setup.outputChannels, config.inputBuses, config.outputBuses);
    }
    processor.Prepare(config.sampleRate, setup);
}

bool CAudioPluginPropertyValue::MayLoadFromDocument(const Core::CString &modulePath) {
    Core::CString reason;
    if (IsDocumentModuleAllowed(modulePath.GetCString(), GetPluginsFolder().GetCString(), reason)) {
        // A module that may load clears the refusal of an earlier attempt, so that no outdated
        // reason is reported.
        m_loadRefusal.reset();
        return true;
    }
    SetLoadRefusal(reason);
    return false;
}

void CAudioPluginPropertyValue::SetLoadRefusal(const Core::CString &reason) {
    // A new object instead of a changed one: copies that share the old refusal keep its reason,
    // and the new one has its own reported flag.
    m_loadRefusal = std::make_shared<SLoadRefusal>();
    m_loadRefusal->reason = reason;
}

const Core::CString &CAudioPluginPropertyValue::GetLoadRefusal() const {
    // Static, because a reference is returned and must stay valid when there is no refusal.
    static const Core::CString none;
    return m_loadRefusal ? m_loadRefusal->reason : none;
}

// The failure text is a verb phrase that completes the sentence after the plug-in's name. Path and
// remembered name are left alone, so the value can still be stored.
void CAudioPluginPropertyValue::LetGoRefusingPlugin(std::string failure) {
    Core::CString name;
    // Asked for before the plug-in is let go, since the name may come from the plug-in itself.
    GetPluginName(name);
    Core::CString reason;
    reason.Format("The plug-in \"%s\" %s. It is not run, and its state is kept as it was stored.", name.GetCString(),
                  failure.c_str());
    SetAudioPlugin(nullptr);
    SetLoadRefusal(reason);
}

bool CAudioPluginPropertyValue::ReadStateToKeep(const Serialization::IReadDataStream &stream,
                                                const Plugin::IAudioPlugin &plugin,
                                                Serialization::ISerializable &kept) const {
    // A difference between two snapshots says only what changed: the rest is the plug-in's.
    if (stream.IsDifferential()) {
        Serialization::CMemDataObject current;
        plugin.SerializeTo(current);
        kept.DeSerializeFrom(current);
    }
    const Core::CString key = GetStateKey();
    // "plugin" is a second key, tried when the state is not read under its own. On false, kept may
    // still hold the plug-in's current state from the step above.
    return stream.ReadObject(key.GetCString(), kept) || stream.ReadObject("plugin", kept);
}

bool CAudioPluginPropertyValue::MarkLoadRefusalReported() const {
    // The exchange returns the old value, so only the first caller gets true for a refusal, even
    // if two ask at the same time.
    return m_loadRefusal && !m_loadRefusal->reported.exchange(true);
}

void CAudioPluginPropertyValue::RecordUserChoice() {
    // The path counts as the user's choice only if a plug-in is really held, so call this after
    // HoldPlugin.
    if (GetAudioPlugin())
        m_userModule = m_path;
    else
        m_userModule.Clear();
}

bool CAudioPluginPropertyValue::IsUserChoiceInHistory(const Serialization::IReadDataStream &stream,
                                                      const Core::CString &modulePath, const char *extension) const {
    // Outside the undo history a stored choice is not accepted, so an ordinary document cannot
    // present its module as picked by the user.
    if (!Serialization::IsHistoryStream(stream))
        return false;
    Core::CString stored;
    // A stored choice decides alone, even when it names another module. It was written in its
    // stored form, so it is resolved before it is compared.
    if (ReadStoredText(stream, "userModule", stored))
        return ResolveStoredPluginPath(stored.GetCString(), GetPluginsFolder().GetCString(), extension) == modulePath;
    // A difference between two snapshots leaves out what both say: the choice held so far.
    return stream.IsDifferential() && !m_userModule.IsEmpty() && m_userModule == modulePath;
}

Plugin::IAudioPlugin *CAudioPluginPropertyValue::GetAudioPlugin() const {
    return m_plugin ? &m_plugin->GetValue() : nullptr;
}

// Only this value's reference to the old holder is dropped, so copies keep the plug-in they share.
// The new one is prepared at once, with its input values reset. Pointers got earlier from
// GetAudioPlugin should not be used after this.
void CAudioPluginPropertyValue::SetAudioPlugin(Plugin::IAudioPlugin *plugin) {
    if (m_plugin)
        m_plugin->Release();
    m_plugin = plugin ? new CPluginHolder(plugin) : nullptr;
    PreparePlugin(true);
}

void CAudioPluginPropertyValue::HoldPlugin(Plugin::IAudioPlugin *plugin, const Core::CString &path, bool sameIdentifier,
                                           Serialization::ISerializable *savedState) {
    Plugin::IAudioPlugin *held = GetAudioPlugin();
    // The held plug-in is about to go with nothing in its place, though the identifier stays the
    // same: its state moves to the saved state, from which a later load restores it. This has to
    // happen before SetAudioPlugin releases it.
    if (!plugin && held && sameIdentifier) {
        Serialization::CMemDataObject state;
        held->SerializeTo(state);
        savedState->DeSerializeFrom(state);
    }
    m_path = path;
    SetAudioPlugin(plugin);
    if (!plugin) {
        // The remembered name is kept for the same identifier, so GetPluginName can still answer;
        // for another one it would be wrong.
        if (!sameIdentifier)
            m_name.Clear();
        return;
    }
    m_name = plugin->GetProductInfo().GetProductName();
    // The state is restored after SetAudioPlugin, and only for the same identifier, as another
    // plug-in's state would mean nothing to this one.
    if (savedState && sameIdentifier) {
        Serialization::CMemDataObject state;
        savedState->SerializeTo(state);
        plugin->DeSerializeFrom(state);
    }
}

bool CAudioPluginPropertyValue::SerializeTo(Serialization::IWriteDataStream &stream) const {
    stream.WriteObject("ioMap", m_ioMap);
    stream.WriteString("type", GetStoredType());
    const Core::CString storedPath = MakeStoredPluginPath(m_path.GetCString(), GetPluginsFolder().GetCString());
    stream.WriteString("path", storedPath.GetCString());
    // The user's choice goes only into history streams, and only while it is still the current
    // module; IsUserChoiceInHistory reads it back.
    if (!m_userModule.IsEmpty() && m_userModule == m_path && Serialization::IsHistoryStream(stream))
        stream.WriteString("userModule", storedPath.GetCString());
    WritePluginID(stream);
    // A live plug-in has the current state; the saved one stands in when none is held, so storing
    // again does not lose it.
    const Serialization::ISerialize *state = GetAudioPlugin();
    if (!state)
        state = GetSavedState();
    // Written even when false, so that a reader can tell "no state" from a missing flag.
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
        // Set before the target reads, so an object that was there but refused still counts as
        // found; ReadObject answers false in both cases.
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
    // Read into a copy of the current map: a difference can then give only what changed, and a
    // refused read leaves m_ioMap as it was.
    DSP::CProcessorIOMap map(m_ioMap);
    CReadTracker tracker(map);
    if (stream.ReadObject("ioMap", tracker)) {
        m_ioMap = map;
        return true;
    }
    if (tracker.WasFound())
        return false;
    // A full stream without a map means the default one; a difference without it means no change.
    // The plug-in is not prepared here, which is left to ReadHeldStateAndName.
    if (!stream.IsDifferential())
        m_ioMap = DSP::CProcessorIOMap();
    return true;
}

// On false the text is left untouched, which callers use to tell a missing entry from an empty
// one. The buffer comes back as a new[] array that is freed here.
bool CAudioPluginPropertyValue::ReadStoredText(const Serialization::IReadDataStream &stream, const char *name,
                                               Core::CString &text) {
    char *read = nullptr;
    if (!stream.ReadString(name, &read))
        return false;
    text = read ? read : "";
    delete[] read;
    return true;
}

bool CAudioPluginPropertyValue::ReadHeldStateAndName(const Serialization::IReadDataStream &stream, bool loaded,
                                                     const DSP::CProcessorIOMap &previousMap) {
    const bool stateRead = ReadStoredState(stream);
    Core::CString text;
    if (ReadStoredText(stream, "pluginName", text))
        m_name = text;
    else if (!stream.IsDifferential())
        m_name.Clear();
    // The previous map must be taken before ReadStoredIOMap changes it. With loaded true nothing
    // is prepared here, as SetAudioPlugin prepares a plug-in when it is put in.
    if (!loaded && !(previousMap == GetIOMap()))
        PreparePlugin(false);
    return stateRead;
}

bool CAudioPluginPropertyValue::ReadStoredState(const Serialization::IReadDataStream &stream) {
    bool saved = false;
    bool read = stream.ReadBool("savedState", &saved);
    // In a difference a missing flag means that it did not change, so the state is still looked
    // for; in a full stream it means there is none.
    if (!read)
        saved = stream.IsDifferential();
    if (!saved)
        return read;
    // The same preference as in SerializeTo: the live plug-in first, else the saved state.
    Serialization::IDeSerialize *target = GetAudioPlugin();
    if (!target)
        target = GetSavedStateTarget();
    if (target && !stream.ReadObject(GetStateKey().GetCString(), *target) && !stream.ReadObject("plugin", *target))
        read = false;
    return read;
}

} // namespace Wexel::Audio::PluginHost
