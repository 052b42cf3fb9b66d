#pragma once

#include "Wexel/Audio/Plugin/PreferencesConnect.h"
#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/VST/VSTStateData.h"
#include "Wexel/DataModel/CaptureObject.h"

#include <cstdint>
#include <memory>
#include <mutex>

namespace Wexel::Audio::VSTHost {

class CVSTPluginAdapter;

// The hosted plug-in value of a VST 2 plug-in: the module's path, the plug-in's unique identifier
// (a shell's sub-plug-in identifier for a shell module) and name, with the plug-in's state kept
// while it cannot be loaded. A stored value names its module relative to the VST plug-ins folder
// (the preference "vst_plugins_path", else the program files folder). Reading a stored value loads
// the module only when it lies inside that folder, or when a snapshot of the editor's history says
// the user chose it; any other module waits, with the state kept, for LoadPlugin or ReloadPlugin on
// the user's choice.
class CVSTPluginPropertyValue final : public PluginHost::CAudioPluginPropertyValue,
                                      public Plugin::CPreferencesConnection {
public:
    static constexpr const char *ClassID = "{37B3E375-2258-4189-8507-350088B68F4C}";

    CVSTPluginPropertyValue() = default;
    // Shares the plug-in and the preference; copies the description and the saved state.
    CVSTPluginPropertyValue(const CVSTPluginPropertyValue &other);
    ~CVSTPluginPropertyValue() override;

    const void *GetInterface(const char *interfaceId) const override;
    void *GetInterface(const char *interfaceId) override;
    const char *GetTypeID() const override { return ClassID; }
    DataModel::Objects::IDynamicPropertyValue *Clone() const override { return new CVSTPluginPropertyValue(*this); }

    // Reads the plug-ins folder from "vst_plugins_path" (else "vst_plugins_path_x64") of the
    // preferences, taking the object they hand out (a stand-in of an object of the preferences'
    // thread); a value already connected keeps its preference. Disconnecting one value lets go of
    // the preference for all the copies that share it: the stand-in must not outlive the
    // preferences, which the plug-in that connected the value holds only until it shuts down.
    void ConnectPreferences(Runtime::INamedObjectsFactory &preferences) override;
    void DisconnectPreferences() override;

    // Loads the module's plug-in (the shell's plug-in of that identifier; 0 for an ordinary
    // module) and holds it, as the user's choice; a module that yields none leaves the value with
    // the previous plug-in's state, when it had the same identifier. A plug-in that throws while it
    // takes the state kept for it is let go, the state kept and the refusal told (GetLoadRefusal).
    // True when a plug-in is held.
    bool LoadPlugin(const char *modulePath, int32_t pluginId);
    // Loads the held identifier from another module path; false, leaving the value as it was,
    // when the module does not yield a plug-in of that identifier, or as LoadPlugin leaves it when
    // the plug-in throws while it takes the kept state.
    bool ReloadPlugin(const char *modulePath);

    // True when "path" and "savedState" were read and every state read succeeded, or on a
    // differential stream. A held plug-in that throws while it takes the stored state is let go,
    // with the state kept as read (GetLoadRefusal says why); the read succeeds as it does for a
    // missing module.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    int32_t GetPluginID() const { return m_pluginId; }
    const CVSTStateData *GetSavedState() const override { return m_savedState.get(); }
    // The folder to which stored module paths are relative.
    Core::CString GetVSTPluginsFolder() const;

private:
    // Its stored module and its plug-in take effect through TakeStoredModule and InstallPlugin.
    friend class PluginHost::CAudioPluginPropertyValue;

    const char *GetStoredType() const override { return "vst"; }
    Core::CString GetPluginsFolder() const override { return GetVSTPluginsFolder(); }
    void WritePluginID(Serialization::IWriteDataStream &stream) const override;
    Core::CString GetStateKey() const override;
    Serialization::IDeSerialize *GetSavedStateTarget() override { return m_savedState.get(); }
    // The held plug-in, null when none.
    CVSTPluginAdapter *GetAdapter() const;

    int32_t m_pluginId = 0;
    // The preference object, shared by the value's copies; its lock guards the object.
    struct CPreference {
        std::mutex lock;
        std::unique_ptr<DataModel::Objects::ICaptureString> object;
    };
    // Null: not connected.
    std::shared_ptr<CPreference> m_preference;
    mutable std::mutex m_preferenceLock;
    std::unique_ptr<CVSTStateData> m_savedState;
};

} // namespace Wexel::Audio::VSTHost
