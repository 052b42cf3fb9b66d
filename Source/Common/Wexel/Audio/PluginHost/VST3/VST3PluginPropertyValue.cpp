/*
 * Holds one VST3 class by its identifier and module path, and brings a plug-in into the value by
 * two routes. A choice made through LoadPlugin or ReloadPlugin creates the adapter here and passes
 * it to Install. DeSerializeFrom instead gathers the stored fields and leaves the loading to
 * TakeStoredModule, then has ReadStoredStateAndName deal with the state. Both routes pass the
 * wanted class beside the held m_classId.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3PluginPropertyValue.h"

#include "Wexel/Audio/PluginHost/VST3/VST3PluginAdapter.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Containers/StringUtilities.h"
#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Runtime/SystemFolders.h"
#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Audio::VST3Host {

namespace {

// The buffer takes the 32 hexadecimal digits of the identifier and the terminating zero.
Core::CString ClassIdText(const Steinberg::FUID &classId) {
    char text[33];
    classId.ToString(text);
    return Core::CString(text);
}

} // namespace

// The cast is unchecked: it relies on the held plug-in being a CVST3PluginAdapter, the type
// Install takes. Null stays null.
CVST3PluginAdapter *CVST3PluginPropertyValue::GetAdapter() const {
    return static_cast<CVST3PluginAdapter *>(GetAudioPlugin());
}

// Virtual bases are constructed by the most derived class, so each is named here; one left out
// would be default-constructed instead of copied. The saved state is duplicated, so a later read
// into one value leaves the other's state alone.
CVST3PluginPropertyValue::CVST3PluginPropertyValue(const CVST3PluginPropertyValue &other)
    : IDynamicObject(other), ISerialize(other), IDeSerialize(other), ISerializable(other), ITypeSerializable(other),
      IDynamicPropertyValue(other), IAudioInit(other), Plugin::IMetadataConnect(other),
      CAudioPluginPropertyValue(other), m_classId(other.m_classId),
      m_savedState(other.m_savedState ? std::make_unique<CVST3StateData>(*other.m_savedState) : nullptr) {}

CVST3PluginPropertyValue::~CVST3PluginPropertyValue() = default;

// Shares the lookup of the non-const overload, which must therefore not change the object.
const void *CVST3PluginPropertyValue::GetInterface(const char *interfaceId) const {
    return const_cast<CVST3PluginPropertyValue *>(this)->GetInterface(interfaceId);
}

void *CVST3PluginPropertyValue::GetInterface(const char *interfaceId) {
    if (CoreUtilities::StrEqual(interfaceId, ClassID))
        return this;
    return CAudioPluginPropertyValue::GetInterface(interfaceId);
}

Core::CString CVST3PluginPropertyValue::GetVST3Folder() {
    Core::CString folder = Core::GetSystemFolders().GetProgramFilesFolder();
    // Appending to an empty folder would give a relative path, so the result stays empty.
    if (folder.IsEmpty())
        return folder;
    CoreUtilities::AppendToPath(folder, "Common Files\\VST3");
    CoreUtilities::NormalizePath(folder);
    return folder;
}

void CVST3PluginPropertyValue::WritePluginID(Serialization::IWriteDataStream &stream) const {
    stream.WriteString("pluginID", ClassIdText(m_classId).GetCString());
}

Core::CString CVST3PluginPropertyValue::GetStateKey() const {
    Core::CString key("plugin");
    key.Append(ClassIdText(m_classId));
    return key;
}

void CVST3PluginPropertyValue::Install(CVST3PluginAdapter *adapter, const char *modulePath,
                                       const Steinberg::FUID &classId) {
    // Cleared before InstallPlugin, so that a refusal told while the kept state is handed over
    // remains for the caller.
    ClearLoadRefusal();
    InstallPlugin(*this, adapter, Core::CString(modulePath), classId, m_classId);
    RecordUserChoice();
}

bool CVST3PluginPropertyValue::LoadPlugin(const char *modulePath, const Steinberg::FUID &classId) {
    // Install runs even for a null adapter. The result is taken from the held plug-in because one
    // that refuses its kept state is let go again.
    Install(CreateVST3PluginAdapter(modulePath, classId), modulePath, classId);
    return GetAudioPlugin() != nullptr;
}

bool CVST3PluginPropertyValue::ReloadPlugin(const char *modulePath) {
    // The adapter is made before anything is changed, so a module that fails to yield the class
    // leaves the value untouched.
    CVST3PluginAdapter *adapter = CreateVST3PluginAdapter(modulePath, m_classId);
    if (!adapter)
        return false;
    Install(adapter, modulePath, m_classId);
    return GetAudioPlugin() != nullptr;
}

bool CVST3PluginPropertyValue::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    // Copied before the stored map is read, so that ReadStoredStateAndName gets the map as it was.
    const DSP::CProcessorIOMap previousMap = GetIOMap();
    const bool mapRead = ReadStoredIOMap(stream);
    Core::CString type;
    ReadStoredText(stream, "type", type);

    // A differential stream without "pluginID" means the class is unchanged; a full one must not
    // inherit the class held before.
    Steinberg::FUID classId = differential ? m_classId : Steinberg::FUID();
    Core::CString text;
    const bool idRead = ReadStoredText(stream, "pluginID", text);
    if (idRead)
        classId.FromString(text.GetCString());
    const bool pathRead = ReadStoredText(stream, "path", text);
    // The variable text served for the identifier too, so it is passed on as a path only when a
    // path was read.
    const bool loaded =
        (pathRead || idRead) && TakeStoredModule(*this, stream, pathRead ? &text : nullptr, "vst3", classId, m_classId);

    // A plug-in that does not take the state it is handed is let go, and the state kept, as for a
    // module that is missing: run with the values it has, it would write them over the user's.
    const bool stateRead = ReadStoredStateAndName(*this, stream, loaded, previousMap);
    return (mapRead && pathRead && idRead && stateRead) || differential;
}

} // namespace Wexel::Audio::VST3Host

template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::VST3Host::CVST3PluginPropertyValue,
                                               Wexel::Audio::PluginHost::IAudioPluginPropertyValue>;
template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::VST3Host::CVST3PluginPropertyValue,
                                               Wexel::DataModel::Objects::IDynamicPropertyValue>;
