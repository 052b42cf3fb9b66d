#pragma once

#include "Platform/VST3/FUID.h"
#include "Wexel/Audio/PluginHost/AudioPluginPropertyValue.h"
#include "Wexel/Audio/PluginHost/VST3/VST3StateData.h"

#include <memory>

namespace Wexel::Audio::VST3Host {

class CVST3PluginAdapter;

// The hosted plug-in value of a VST3 class: the module's path, the class identifier and the name,
// with the plug-in's state kept while the class cannot be loaded. A stored value names its module
// by the path relative to the common VST3 folder and its class as 32 upper-case hexadecimal digits.
// Reading a stored value loads the module only when it lies inside the VST3 folder, or when a
// snapshot of the editor's history says the user chose it; any other module waits, with the
// plug-in's state kept, for LoadPlugin or ReloadPlugin on the user's choice.
class CVST3PluginPropertyValue final : public PluginHost::CAudioPluginPropertyValue {
public:
    static constexpr const char *ClassID = "{F3E2022D-A285-4F68-9D9A-9BD01C3C1479}";

    CVST3PluginPropertyValue() = default;
    // Shares the plug-in; copies the description and the saved state.
    CVST3PluginPropertyValue(const CVST3PluginPropertyValue &other);
    ~CVST3PluginPropertyValue() override;

    const void *GetInterface(const char *interfaceId) const override;
    void *GetInterface(const char *interfaceId) override;
    const char *GetTypeID() const override { return ClassID; }
    DataModel::Objects::IDynamicPropertyValue *Clone() const override { return new CVST3PluginPropertyValue(*this); }

    // Loads the class from the module and holds it, as the user's choice; a plug-in that cannot be
    // made leaves the value with the previous plug-in's state, when it was of the same class. A
    // plug-in that refuses the state kept for it, or throws while it takes it, is let go, the state
    // kept and the refusal told (GetLoadRefusal). True when a plug-in is held.
    bool LoadPlugin(const char *modulePath, const Steinberg::FUID &classId);
    // Loads the held class from another module path; false, leaving the value as it was, when the
    // module does not yield it, or as LoadPlugin leaves it when the plug-in refuses the kept state.
    bool ReloadPlugin(const char *modulePath);

    // True when "path", "pluginID" and "savedState" were read and every state read succeeded, or
    // on a differential stream. A changed module or class loads it when the module lies inside the
    // VST3 folder; otherwise the plug-in is released with its state kept (GetLoadRefusal says why).
    // A held plug-in that refuses the stored state, or throws while it takes it, is released too,
    // with the state kept as read (GetLoadRefusal says why); the read succeeds as it does for a
    // missing module.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    const Steinberg::FUID &GetClassId() const { return m_classId; }
    // Null unless the value holds a state without a plug-in.
    const CVST3StateData *GetSavedState() const override { return m_savedState.get(); }

    // The common VST3 folder ("Common Files\VST3" in the program files folder), to which stored
    // module paths are relative.
    static Core::CString GetVST3Folder();

private:
    // Its stored module and its plug-in take effect through TakeStoredModule and InstallPlugin.
    friend class PluginHost::CAudioPluginPropertyValue;

    const char *GetStoredType() const override { return "vst3"; }
    Core::CString GetPluginsFolder() const override { return GetVST3Folder(); }
    void WritePluginID(Serialization::IWriteDataStream &stream) const override;
    Core::CString GetStateKey() const override;
    Serialization::IDeSerialize *GetSavedStateTarget() override { return m_savedState.get(); }

    // The held plug-in, null when none.
    CVST3PluginAdapter *GetAdapter() const;
    // Holds the adapter (null: none) as the user's choice, with the kept state when the class stays.
    void Install(CVST3PluginAdapter *adapter, const char *modulePath, const Steinberg::FUID &classId);

    Steinberg::FUID m_classId;
    std::unique_ptr<CVST3StateData> m_savedState;
};

} // namespace Wexel::Audio::VST3Host
