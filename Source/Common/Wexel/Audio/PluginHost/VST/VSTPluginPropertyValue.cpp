/*
 * Holds a user's or a document's choice of VST 2 plug-in and turns a module path and identifier
 * into a live adapter. Direct loads create the adapter here and pass it to InstallPlugin; stored
 * values go through TakeStoredModule, and their state is read afterwards. The folder for stored
 * paths comes from a preference object shared by copies, under two locks: one in each value for
 * its pointer, one in the shared record for the object.
 */
#include "Wexel/Audio/PluginHost/VST/VSTPluginPropertyValue.h"

#include "Wexel/Audio/Plugin/LoadBoundingPreferences.h"
#include "Wexel/Audio/PluginHost/VST/VSTModule.h"
#include "Wexel/Audio/PluginHost/VST/VSTPluginAdapter.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Runtime/NamedObjectsFactory.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Runtime/SystemFolders.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/DataModel/CaptureObject.h"

#include <cinttypes>
#include <cstdio>

namespace Wexel::Audio::VSTHost {

namespace {

int32_t UniqueID(CVSTPluginAdapter &adapter) {
    return adapter.GetEffect().uniqueID;
}

} // namespace

CVSTPluginPropertyValue::CVSTPluginPropertyValue(const CVSTPluginPropertyValue &other)
    : IDynamicObject(other), ISerialize(other), IDeSerialize(other), ISerializable(other), ITypeSerializable(other),
      IDynamicPropertyValue(other),
      IAudioInit(other), Plugin::IMetadataConnect(other), Plugin::IPreferencesConnect(other),
      CAudioPluginPropertyValue(other), CPreferencesConnection(other), m_pluginId(other.m_pluginId),
      m_savedState(other.m_savedState ? std::make_unique<CVSTStateData>(*other.m_savedState) : nullptr) {
    // Another thread may connect or disconnect the source meanwhile, so its pointer is read under
    // its lock. The new value has its own mutex, which nobody else can be using yet.
    std::lock_guard<std::mutex> lock(other.m_preferenceLock);
    m_preference = other.m_preference;
}

CVSTPluginPropertyValue::~CVSTPluginPropertyValue() = default;

const void *CVSTPluginPropertyValue::GetInterface(const char *interfaceId) const {
    return const_cast<CVSTPluginPropertyValue *>(this)->GetInterface(interfaceId);
}

void *CVSTPluginPropertyValue::GetInterface(const char *interfaceId) {
    if (CoreUtilities::StrEqual(interfaceId, ClassID))
        return this;
    // The cast must precede the conversion to void *: with several bases, the interface may lie at
    // a different address from this, and the caller can only cast back to the type it asked for.
    if (CoreUtilities::StrEqual(interfaceId, Plugin::IPreferencesConnect::InterfaceID))
        return static_cast<Plugin::IPreferencesConnect *>(this);
    return CAudioPluginPropertyValue::GetInterface(interfaceId);
}

void CVSTPluginPropertyValue::ConnectPreferences(Runtime::INamedObjectsFactory &preferences) {
    std::lock_guard<std::mutex> lock(m_preferenceLock);
    if (m_preference)
        return;
    const char *interfaceId = Runtime::TTypeInfo<DataModel::Objects::ICaptureString>::GetInstance()->GetTypeID();
    void *found = preferences.GetNamedObject(Plugin::VSTPluginsFolderPreference, interfaceId, nullptr);
    if (!found)
        found = preferences.GetNamedObject(Plugin::VSTPluginsFolderX64Preference, interfaceId, nullptr);
    // Nothing is stored when neither name is found, so a later call can still connect.
    if (!found)
        return;
    m_preference = std::make_shared<CPreference>();
    m_preference->object.reset(static_cast<DataModel::Objects::ICaptureString *>(found));
}

void CVSTPluginPropertyValue::DisconnectPreferences() {
    std::shared_ptr<CPreference> preference;
    {
        // Held just for the swap, so this lock and the record's lock are never taken together
        // here.
        std::lock_guard<std::mutex> lock(m_preferenceLock);
        preference.swap(m_preference);
    }
    if (!preference)
        return;
    // Declared before the lock, so the object is destroyed after the lock is released. Emptying
    // the shared record, rather than only dropping this value's pointer, is what makes the copies
    // lose the object too.
    std::unique_ptr<DataModel::Objects::ICaptureString> released;
    std::lock_guard<std::mutex> lock(preference->lock);
    released.swap(preference->object);
}

Core::CString CVSTPluginPropertyValue::GetVSTPluginsFolder() const {
    std::shared_ptr<CPreference> preference;
    {
        std::lock_guard<std::mutex> lock(m_preferenceLock);
        preference = m_preference;
    }
    Core::CString folder;
    if (preference) {
        // A disconnect through any copy either came first and left a null object, or waits here
        // until the text has been taken.
        std::lock_guard<std::mutex> lock(preference->lock);
        if (preference->object) {
            const char *text = preference->object->GetValue();
            folder = text ? text : "";
        }
    }
    // Reached alike by an unconnected value, a released object, a null text and an empty
    // preference.
    if (folder.IsEmpty())
        folder = Core::GetSystemFolders().GetProgramFilesFolder();
    CoreUtilities::NormalizePath(folder);
    return folder;
}

void CVSTPluginPropertyValue::WritePluginID(Serialization::IWriteDataStream &stream) const {
    stream.WriteInt("pluginID", m_pluginId);
}

Core::CString CVSTPluginPropertyValue::GetStateKey() const {
    char key[32];
    // The unsigned cast keeps a minus sign out of the key: identifier -1 gives "plugin4294967295",
    // which is also the longest result at 17 bytes with its terminator.
    std::snprintf(key, sizeof key, "plugin%" PRIu32, static_cast<uint32_t>(m_pluginId));
    return Core::CString(key);
}

CVSTPluginAdapter *CVSTPluginPropertyValue::GetAdapter() const {
    // IAudioPlugin is a virtual base of the adapter, so a static_cast down is not possible; the
    // result is null when no plug-in is held.
    return dynamic_cast<CVSTPluginAdapter *>(GetAudioPlugin());
}

bool CVSTPluginPropertyValue::LoadPlugin(const char *modulePath, int32_t pluginId) {
    ClearLoadRefusal();
    CVSTPluginAdapter *adapter = CreateVSTPluginAdapter(modulePath, pluginId);
    // A null adapter is passed on too, with the requested identifier. Otherwise the plug-in's own
    // identifier counts, so a request for 0 ends with the real one.
    InstallPlugin(*this, adapter, Core::CString(modulePath), adapter ? UniqueID(*adapter) : pluginId, m_pluginId);
    RecordUserChoice();
    return GetAudioPlugin() != nullptr;
}

bool CVSTPluginPropertyValue::ReloadPlugin(const char *modulePath) {
    CVSTPluginAdapter *adapter = CreateVSTPluginAdapter(modulePath, m_pluginId);
    if (!adapter)
        return false;
    // Nothing owns the adapter yet, so it is deleted here, which closes the plug-in and frees its
    // module. The value has not been touched up to this point.
    if (UniqueID(*adapter) != m_pluginId) {
        delete adapter;
        return false;
    }
    ClearLoadRefusal();
    InstallPlugin(*this, adapter, Core::CString(modulePath), m_pluginId, m_pluginId);
    RecordUserChoice();
    return GetAudioPlugin() != nullptr;
}

bool CVSTPluginPropertyValue::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    // Taken before the stored map is read, because ReadStoredStateAndName needs the map as it was.
    const DSP::CProcessorIOMap previousMap = GetIOMap();
    const bool mapRead = ReadStoredIOMap(stream);
    Core::CString text;
    ReadStoredText(stream, "type", text);

    // A missing identifier means "unchanged" in a differential stream and 0 in a full one.
    int32_t pluginId = differential ? m_pluginId : 0;
    const bool idRead = stream.ReadInt("pluginID", &pluginId);
    const bool pathRead = ReadStoredText(stream, "path", text);
    const bool loaded = (pathRead || idRead) &&
                        TakeStoredModule(*this, stream, pathRead ? &text : nullptr, "dll", pluginId, m_pluginId);

    const bool stateRead = ReadStoredStateAndName(*this, stream, loaded, previousMap);
    // Whether the module loaded is left out of the result, as is a missing identifier.
    return (mapRead && pathRead && stateRead) || differential;
}

} // namespace Wexel::Audio::VSTHost

// Explicit instantiation emits the factory's members in this unit although nothing here calls
// them, once for each interface.
template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::VSTHost::CVSTPluginPropertyValue,
                                               Wexel::Audio::PluginHost::IAudioPluginPropertyValue>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::VSTHost::CVSTPluginPropertyValue,
                                               Wexel::DataModel::Objects::IDynamicPropertyValue>;
