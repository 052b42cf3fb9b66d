#pragma once

#include "Wexel/Audio/DSP/AudioInit.h"
#include "Wexel/Audio/DSP/ProcessorIOMap.h"
#include "Wexel/Audio/Plugin/MetadataConnect.h"
#include "Wexel/Audio/PluginHost/PluginStoredPath.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Ownership/OwnedPtr.h"
#include "Wexel/Core/Ownership/RefCountItem.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"

#include <atomic>
#include <memory>
#include <string>
#include <type_traits>

namespace Wexel::Audio::Plugin {
class IAudioPlugin;
}

namespace Wexel::Audio::PluginHost {

// The value of a custom property that owns a hosted plug-in and describes how to find it again,
// so that the plug-in and its state travel with the hosting plug-in's state and presets.
class IAudioPluginPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue,
                                  public virtual DSP::IAudioInit,
                                  public virtual Plugin::IMetadataConnect {
public:
    static constexpr const char *InterfaceID = "{1CB9A905-C305-400d-8779-1D74B17255AB}";

    // The name to show for the hosted plug-in.
    virtual void GetPluginName(Core::CString &name) const = 0;
    // Null when no plug-in is held.
    virtual Plugin::IAudioPlugin *GetAudioPlugin() const = 0;
    // How the host's channels are wired to the hosted plug-in's; counts -1 when not set.
    virtual const DSP::CProcessorIOMap &GetIOMap() const = 0;
    virtual void SetIOMap(const DSP::CProcessorIOMap &map) = 0;
};

// What every kind of hosted plug-in value shares: the plug-in, held through a reference-counted
// holder that copies of the value share, the audio set-up it is prepared for, its I/O map, the
// rule for modules named by documents, the module's path and the plug-in's name, and the stored form
// ("ioMap", "type", "path", "pluginID", "savedState", the plug-in's state under "plugin" and its
// identifier, "pluginName"). A kind adds its identifier and saved state and how it loads.
class CAudioPluginPropertyValue : public IAudioPluginPropertyValue {
public:
    static constexpr const char *ClassID = "{5E522DDD-C426-466f-ACBD-6CBAA35C2FE6}";
    // The identifier under which a value answers its hosted plug-in.
    static constexpr const char *AudioPluginInterfaceID = "{E900AD5C-B0A3-480f-A963-328411029EE6}";

    CAudioPluginPropertyValue &operator=(const CAudioPluginPropertyValue &) = delete;
    // Releases the plug-in: the last value that shares it deletes it.
    ~CAudioPluginPropertyValue() override;

    const void *GetInterface(const char *interfaceId) const override;
    void *GetInterface(const char *interfaceId) override;
    // The plug-in's product name; else the stored name; else the module's file name without
    // folder and extension.
    void GetPluginName(Core::CString &name) const override;
    const Core::CString &GetModulePath() const { return m_path; }
    // Never equal, not even to its own clone: setting a property to such a value is always a change.
    bool IsEqual(const DataModel::Objects::IDynamicPropertyValue &) const override { return false; }
    Plugin::IAudioPlugin *GetAudioPlugin() const override;
    const DSP::CProcessorIOMap &GetIOMap() const override { return m_ioMap; }
    // Prepares the plug-in again when the map changes.
    void SetIOMap(const DSP::CProcessorIOMap &map) override;
    // Prepares the plug-in when any field changes (never while the sample rate is 0 or below).
    void Init(const DSP::AudioInitConfig &config) override;
    const DSP::AudioInitConfig &GetAudioInitConfig() const { return m_config; }
    // The hosting plug-in's metadata may say how its hosted plug-ins are set up ("AudioInitConfig");
    // the metadata outlive the connection, and copies of the value share it.
    void Connect(Runtime::INamedObjectsFactory &metadata) override;
    void Disconnect() override;

    // Why the module that the last read named was not loaded: it lies outside the plug-ins
    // folder, or on a network path, and only the user may choose such a module; or why its
    // plug-in was let go: it refused its stored state, which is kept. Empty when the read loaded
    // it or tried to.
    const Core::CString &GetLoadRefusal() const;
    // True the first time only for each refusal: copies of the value share the answer, so that a
    // refusal is told to the user once however many copies of the value show it, and however often
    // the editor opens over it.
    bool MarkLoadRefusalReported() const;

    // The stored form, in its order; always true. The snapshots of the editor's undo history also
    // keep the module the user chose ("userModule"), so that undo and redo load it again.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;

protected:
    CAudioPluginPropertyValue() = default;
    // Shares the other value's plug-in and copies its I/O map.
    CAudioPluginPropertyValue(const CAudioPluginPropertyValue &other);

    // The kind's pieces of the stored form.
    virtual const char *GetStoredType() const = 0;
    virtual Core::CString GetPluginsFolder() const = 0;
    virtual void WritePluginID(Serialization::IWriteDataStream &stream) const = 0;
    // "plugin" followed by the identifier's text.
    virtual Core::CString GetStateKey() const = 0;
    // The state kept while no plug-in is held; null when there is none.
    virtual const Serialization::ISerializable *GetSavedState() const = 0;
    virtual Serialization::IDeSerialize *GetSavedStateTarget() = 0;

    // Adopts the plug-in (null: none), releasing the one held so far, and prepares it for the
    // audio set-up when the sample rate is known.
    void SetAudioPlugin(Plugin::IAudioPlugin *plugin);
    // Prepares the held plug-in for the set-up, its channel counts from the I/O map when it sets
    // them.
    void PreparePlugin(bool rebuild);
    // Whether a module that a stored form names may be loaded by the read; records the refusal.
    bool MayLoadFromDocument(const Core::CString &modulePath);
    void ClearLoadRefusal() { m_loadRefusal.reset(); }
    // Records why the plug-in is not held, to be told to the user once.
    void SetLoadRefusal(const Core::CString &reason);
    // After the user's load (LoadPlugin, ReloadPlugin): the module is the user's choice when its
    // plug-in is held.
    void RecordUserChoice();
    // Whether the stream is a snapshot of the editor's history that says the user chose the module
    // at the path (resolved as "path" is, with the kind's extension). A document never speaks for
    // the user: any other stream gives false.
    bool IsUserChoiceInHistory(const Serialization::IReadDataStream &stream, const Core::CString &modulePath,
                               const char *extension) const;
    // Reads "ioMap": a missing one on a full stream gives the default map. False when a stored map
    // was refused; the map is then left as it was.
    bool ReadStoredIOMap(const Serialization::IReadDataStream &stream);
    // Reads "savedState" and, when true, the state under the state key (else under "plugin") into
    // the plug-in or else the saved state. False when "savedState" is missing or a state read
    // failed.
    bool ReadStoredState(const Serialization::IReadDataStream &stream);
    // What ends every stored form: the state (ReadStoredState, whose result it gives) and
    // "pluginName" into the name (missing on a full stream: cleared); a plug-in not loaded by the
    // read is prepared again when the read changed the map. A held plug-in that does not take the
    // state (it refuses it, or throws) is let go, with the state kept as read (KeepRefusedState):
    // the read succeeds as it does for a missing module. Value is the kind's class, with its
    // adapter (GetAdapter) and its saved state.
    template <class Value>
    static bool ReadStoredStateAndName(Value &value, const Serialization::IReadDataStream &stream, bool loaded,
                                       const DSP::CProcessorIOMap &previousMap);
    // The string under the name, or false.
    static bool ReadStoredText(const Serialization::IReadDataStream &stream, const char *name, Core::CString &text);
    // A read's module ("path" as stored, null when the read had none: the value's own module) and
    // plug-in identifier take effect where either differs from the value's: a module that a
    // document may load, or that the user chose as the editor's history says, is loaded (true);
    // any other is let go, with the plug-in's state kept, until the user chooses it (LoadPlugin,
    // ReloadPlugin). Value is the kind's class, a friend of this one, with its load and its saved
    // state.
    template <class Value, class Identifier>
    static bool TakeStoredModule(Value &value, const Serialization::IReadDataStream &stream,
                                 const Core::CString *storedPath, const char *extension, const Identifier &identifier,
                                 Identifier &heldIdentifier);
    // Holds the plug-in (null: none) of the module at the path, and the identifier. Without a
    // plug-in the value keeps a state to write back (the kind's saved state): the held plug-in's
    // when the identifier stays, else the one kept so far; a new identifier starts with an empty
    // one, as the kept state is another plug-in's. A plug-in takes the kept state when the
    // identifier stays, and the value takes the plug-in's name; a new identifier forgets the old
    // name. A plug-in that does not take the kept state is let go, and the state kept on
    // (KeepRefusedState).
    template <class Value, class Identifier>
    static void InstallPlugin(Value &value, Plugin::IAudioPlugin *plugin, const Core::CString &path,
                              const Identifier &identifier, Identifier &heldIdentifier);

    // The held plug-in did not take its stored state: lets it go, keeps the state and records why
    // (GetLoadRefusal), with the plug-in's failure (a phrase that follows its name).
    template <class Value, class State> static void KeepRefusedState(Value &value, std::unique_ptr<State> state);

private:
    // Lets go of the held plug-in and records the failure (a phrase that follows its name) as the
    // refusal to tell.
    void LetGoRefusingPlugin(std::string failure);
    // Reads the state under the state key (else "plugin") into the state kept for the plug-in, a
    // difference between two snapshots filled in with the plug-in's own state; false when none was
    // read.
    bool ReadStateToKeep(const Serialization::IReadDataStream &stream, const Plugin::IAudioPlugin &plugin,
                         Serialization::ISerializable &kept) const;
    // ReadStoredStateAndName for whatever plug-in is held.
    bool ReadHeldStateAndName(const Serialization::IReadDataStream &stream, bool loaded,
                              const DSP::CProcessorIOMap &previousMap);
    // What installing does beyond the kind's identifier and saved state (null without one).
    void HoldPlugin(Plugin::IAudioPlugin *plugin, const Core::CString &path, bool sameIdentifier,
                    Serialization::ISerializable *savedState);

    using CPluginHolder = Core::MTRefCountItem<Plugin::IAudioPlugin &, Core::OwnedPtr<Plugin::IAudioPlugin>>;

    CPluginHolder *m_plugin = nullptr;
    DSP::AudioInitConfig m_config;
    // From the metadata; null: the set-up is used as given.
    const DSP::IAudioInitConfig *m_configSource = nullptr;
    DSP::CProcessorIOMap m_ioMap;
    struct SLoadRefusal {
        Core::CString reason;
        std::atomic<bool> reported{false};
    };
    // Shared by the copies of the value; null when nothing was refused.
    std::shared_ptr<SLoadRefusal> m_loadRefusal;
    Core::CString m_path;
    // The module the user chose (LoadPlugin, ReloadPlugin) or, read back from the editor's history,
    // had chosen; empty when the module came from a document.
    Core::CString m_userModule;
    // The plug-in's name when it was last held, or as stored.
    Core::CString m_name;
};

template <class Value, class Identifier>
bool CAudioPluginPropertyValue::TakeStoredModule(Value &value, const Serialization::IReadDataStream &stream,
                                                 const Core::CString *storedPath, const char *extension,
                                                 const Identifier &identifier, Identifier &heldIdentifier) {
    const Core::CString path =
        storedPath ? ResolveStoredPluginPath(storedPath->GetCString(), value.GetPluginsFolder().GetCString(), extension)
                   : value.m_path;
    if (path == value.m_path && identifier == heldIdentifier)
        return false;
    if (value.IsUserChoiceInHistory(stream, path, extension)) {
        value.LoadPlugin(path.GetCString(), identifier);
        return true;
    }
    const bool mayLoad = value.MayLoadFromDocument(path);
    if (mayLoad)
        value.LoadPlugin(path.GetCString(), identifier);
    else
        InstallPlugin(value, nullptr, path, identifier, heldIdentifier);
    value.m_userModule.Clear();
    return mayLoad;
}

template <class Value, class Identifier>
void CAudioPluginPropertyValue::InstallPlugin(Value &value, Plugin::IAudioPlugin *plugin, const Core::CString &path,
                                              const Identifier &identifier, Identifier &heldIdentifier) {
    auto &savedState = value.m_savedState;
    using State = typename std::decay_t<decltype(savedState)>::element_type;
    const bool sameIdentifier = identifier == heldIdentifier;
    // The kept state the new plug-in takes, kept on when the plug-in does not take it.
    std::unique_ptr<State> kept =
        plugin && savedState && sameIdentifier ? std::make_unique<State>(*savedState) : nullptr;
    if (!plugin && (!savedState || !sameIdentifier))
        savedState = std::make_unique<State>();
    heldIdentifier = identifier;
    value.HoldPlugin(plugin, path, sameIdentifier, savedState.get());
    if (plugin)
        savedState.reset();
    if (kept && value.GetAdapter() && !value.GetAdapter()->GetRestoreFailure().empty())
        KeepRefusedState(value, std::move(kept));
}

template <class Value, class State>
void CAudioPluginPropertyValue::KeepRefusedState(Value &value, std::unique_ptr<State> state) {
    value.LetGoRefusingPlugin(value.GetAdapter()->GetRestoreFailure());
    value.m_savedState = std::move(state);
}

template <class Value>
bool CAudioPluginPropertyValue::ReadStoredStateAndName(Value &value, const Serialization::IReadDataStream &stream,
                                                       bool loaded, const DSP::CProcessorIOMap &previousMap) {
    auto *adapter = value.GetAdapter();
    if (adapter)
        adapter->ForgetRestoreFailure();
    bool stateRead = value.ReadHeldStateAndName(stream, loaded, previousMap);
    if (adapter && adapter == value.GetAdapter() && !adapter->GetRestoreFailure().empty()) {
        auto kept = std::make_unique<typename std::decay_t<decltype(value.m_savedState)>::element_type>();
        // Kept whole, the state is read as it is for a missing module.
        stateRead = value.ReadStateToKeep(stream, *adapter, *kept);
        KeepRefusedState(value, std::move(kept));
    }
    return stateRead;
}

} // namespace Wexel::Audio::PluginHost
