#pragma once

#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <atomic>

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::Audio::Plugin {

class IAudioPluginDataPath;

using CMIDICCSettings = Containers::IVector<IMIDICCSetting>;
using CConstMIDICCSettings = Containers::IConstVector<IMIDICCSetting>;
using CConstParamInfos = Containers::IConstVector<DataModel::Objects::IConstParamInfo>;

// The settings that every instance of a plug-in in a process shares and that outlive any one of
// them, kept in the user's global settings file: the editor's skin, the default MIDI mapping of the
// input parameters and of the output values, the output refresh rate and the MIDI channel on which
// program changes select presets (-1: none). Safe to use from any thread.
class IAudioPluginDefaultSettings {
public:
    // Reads the global settings file over the defaults. A missing file gives the defaults, and
    // without a file path nothing changes. A file that cannot be parsed is refused with an error in
    // the log (when given) and changes nothing (false); a document without some values leaves
    // their defaults (false, with a warning).
    virtual bool Load(Core::IMessageLog *log = nullptr) = 0;
    // Rewrites the whole file; false when there is no file to write or the write failed.
    virtual bool Save() = 0;

    virtual void SetSkinFile(const char *path) = 0;
    // Copy the values of the settings both vectors hold; the held vectors keep their sizes. Notify
    // their changed events.
    virtual void SetInputCCSettings(const CConstMIDICCSettings &settings) = 0;
    virtual void SetOutputCCSettings(const CConstMIDICCSettings &settings) = 0;
    // Notifies only a change.
    virtual void SetOutputRefreshRate(double rate) = 0;
    virtual void SetProgramChangeChannel(int channel) = 0;

    // A new[] copy that the caller frees.
    virtual void GetSkinFile(char **path) const = 0;
    virtual void GetInputCCSettings(CMIDICCSettings &settings) const = 0;
    virtual void GetOutputCCSettings(CMIDICCSettings &settings) const = 0;
    virtual double GetOutputRefreshRate() const = 0;
    virtual int GetProgramChangeChannel() const = 0;

    virtual void GetDefaultSkinFile(char **path) const = 0;
    // The factory mapping over the given vector (as far as parameter descriptions reach).
    virtual void GetDefaultInputCCSettings(CMIDICCSettings &settings) const = 0;
    virtual void GetDefaultOutputCCSettings(CMIDICCSettings &settings) const = 0;
    virtual double GetDefaultOutputRefreshRate() const = 0;

    // Thread-safe events; their listeners run with the event's lock held (and for the CC settings
    // with the settings' lock held too).
    virtual Core::IEventProvider &GetInputCCSettingsChangedEvent() = 0;
    virtual Core::IEventProvider &GetOutputCCSettingsChangedEvent() = 0;
    // Open to listeners; nothing notifies it yet.
    virtual Core::IEventProvider &GetSettingsEvent() = 0;
    virtual Core::IEventProvider &GetOutputRefreshRateChangedEvent() = 0;
    virtual ~IAudioPluginDefaultSettings() = default;
};

// The global default settings over a plug-in's file paths, stored as a "GlobalSettings" document.
// The skin file and each settings list have a lock of their own; the refresh rate and the
// program-change channel are single values.
class CAudioPluginDefaultSettings : public virtual IAudioPluginDefaultSettings,
                                    public virtual Serialization::ISerializable {
public:
    // The paths are borrowed and must outlive the settings.
    explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath &dataPath);

    // The rate Load and older documents fall back to; the current rate is left alone.
    virtual void SetDefaultOutputRefreshRate(double rate);
    // Keeps copies of the parameter descriptions, sizes both lists to them and gives them their
    // default mapping. No event.
    void SetParamInfos(const CConstParamInfos &inputParamInfos, const CConstParamInfos &outputParamInfos);

    bool Load(Core::IMessageLog *log = nullptr) override;
    bool Save() override;

    void SetSkinFile(const char *path) override;
    void SetInputCCSettings(const CConstMIDICCSettings &settings) override;
    void SetOutputCCSettings(const CConstMIDICCSettings &settings) override;
    void SetOutputRefreshRate(double rate) override;
    void SetProgramChangeChannel(int channel) override { m_programChangeChannel = channel; }

    void GetSkinFile(char **path) const override;
    void GetInputCCSettings(CMIDICCSettings &settings) const override;
    void GetOutputCCSettings(CMIDICCSettings &settings) const override;
    double GetOutputRefreshRate() const override { return m_outputRefreshRate; }
    int GetProgramChangeChannel() const override { return m_programChangeChannel; }

    void GetDefaultSkinFile(char **path) const override;
    // Channel 0 (any) and controller i for up to 128 parameters; beyond, every parameter gets a
    // channel of its own from 1 to 16 and a controller from 0 to 127, counting up from channel 1,
    // controller 0. MIDI off, automation on, the parameter's range.
    void GetDefaultInputCCSettings(CMIDICCSettings &settings) const override;
    // As the inputs past 128, counting from channel 1, controller 1; automation off.
    void GetDefaultOutputCCSettings(CMIDICCSettings &settings) const override;
    double GetDefaultOutputRefreshRate() const override { return m_defaultOutputRefreshRate; }

    Core::IEventProvider &GetInputCCSettingsChangedEvent() override { return m_inputChanged; }
    Core::IEventProvider &GetOutputCCSettingsChangedEvent() override { return m_outputChanged; }
    Core::IEventProvider &GetSettingsEvent() override { return m_settingsEvent; }
    Core::IEventProvider &GetOutputRefreshRateChangedEvent() override { return m_refreshRateChanged; }

    // "version" 4, "skinFile" (relative to the module's data folder when inside it),
    // "inputCCSettings", "outputCCSettings", "outputRefreshRate", "programChangeChannel".
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // Reads into the lists as they are sized; older versions give the default refresh rate and no
    // program-change channel. No event.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    using CSettings = CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;
    using CParamInfos =
        CoreUtilities::TOwnedCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;

    void ResetToDefaults();

    CSettings m_inputCCSettings;
    CSettings m_outputCCSettings;
    Core::CString m_skinFile;
    const IAudioPluginDataPath &m_dataPath;
    std::atomic<int> m_programChangeChannel{-1};
    System::CMTEventProvider m_inputChanged;
    System::CMTEventProvider m_outputChanged;
    System::CMTEventProvider m_settingsEvent;
    System::CMTEventProvider m_refreshRateChanged;
    CParamInfos m_inputParamInfos;
    CParamInfos m_outputParamInfos;
    mutable System::CCriticalSection m_inputLock;
    mutable System::CCriticalSection m_outputLock;
    mutable System::CCriticalSection m_skinLock;
    Core::CString m_dataFolder;
    std::atomic<double> m_outputRefreshRate{50.0};
    std::atomic<double> m_defaultOutputRefreshRate{50.0};
};

} // namespace Wexel::Audio::Plugin
