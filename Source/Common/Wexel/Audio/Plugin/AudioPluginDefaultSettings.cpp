/*
 * Holds the settings shared by a plug-in's instances and moves them between memory and an XML
 * document. SetParamInfos has to come before Load, because it sizes the two mapping lists that the
 * document is then read into. Load lays the defaults down first and reads the document over them,
 * while Save writes the current values out. The skin file and the two lists are each guarded by a
 * lock, taken one after another and not nested in each other; the rates and the program-change
 * channel are atomics.
 */
#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"

#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Core/Serialization/VectorSerializer.h"
#include "Wexel/Core/System/Files/DataFolders.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/Sync/AutoLock.h"

#include <memory>

namespace Wexel::Audio::Plugin {
namespace {

constexpr int kVersion = 4;
constexpr int kChannels = 16;
constexpr int kControllers = 128;

// Makes copies owned by the target, so the default mapping can be worked out again later without
// the caller's vector.
void CopyInfos(
    const CConstParamInfos &source,
    CoreUtilities::TOwnedCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> &target) {
    target.Clear();
    target.Reserve(source.GetCount());
    for (int i = 0; i < source.GetCount(); ++i)
        target.Add(new DataModel::Objects::CParamInfo(source.GetAt(i)));
}

// Gives setting i controller (first + i) mod 128 and either channel 0 (any) or the channel that
// counts up from 1 each time the controllers wrap, back to 1 after 16; the range of parameter i;
// MIDI off and the automation flag.
void ApplyDefaultMapping(CMIDICCSettings &settings, const CConstParamInfos &infos, int count, int first,
                         bool anyChannel, bool automationEnabled) {
    for (int i = 0; i < count; ++i) {
        const int step = first + i;
        IMIDICCSetting &setting = settings.GetAt(i);
        // Counting from 1, setting 126 has step 127 and gets channel 1, controller 127; setting
        // 127 has step 128 and gets channel 2, controller 0. Step 2048 is back at channel 1,
        // controller 0.
        setting.SetChannel(anyChannel ? 0 : 1 + step / kControllers % kChannels);
        setting.SetNumber(step % kControllers);
        setting.SetMIDIEnabled(false);
        setting.SetAutomationEnabled(automationEnabled);
        setting.SetMin(infos.GetAt(i).GetMin());
        setting.SetMax(infos.GetAt(i).GetMax());
    }
}

// Bounds a loop over two lists that may differ in length: 10 settings against 6 parameters give 6,
// and the last 4 settings stay as they are.
int CommonCount(const Containers::IConstCount &a, const Containers::IConstCount &b) {
    return a.GetCount() < b.GetCount() ? a.GetCount() : b.GetCount();
}

char *Duplicate(const char *text) {
    return Core::CString(text).Duplicate();
}

void Report(Core::IMessageLog *log, int type, const char *what, const char *path, const char *detail) {
    if (!log)
        return;
    Core::CString text;
    // A null detail becomes two empty texts, since a null pointer must not reach %s; the message
    // then ends after the quoted path.
    text.Format("%s \"%s\"%s%s", what, path, detail ? ": " : "", detail ? detail : "");
    log->AddMessage(type, text.GetCString(), 0);
}

} // namespace

// The skin path is read through the argument, not through m_dataPath: m_skinFile is declared
// earlier and so is initialized before that reference is bound.
CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath &dataPath)
    : m_skinFile(dataPath.GetDefaultSkinFilePath()), m_dataPath(dataPath), m_dataFolder(System::GetModuleDataFolder()) {
}

void CAudioPluginDefaultSettings::SetDefaultOutputRefreshRate(double rate) {
    m_defaultOutputRefreshRate = rate;
}

void CAudioPluginDefaultSettings::SetParamInfos(const CConstParamInfos &inputParamInfos,
                                                const CConstParamInfos &outputParamInfos) {
    {
        Core::CAutoLock lock(m_inputLock);
        CopyInfos(inputParamInfos, m_inputParamInfos);
        m_inputCCSettings.SetSize(m_inputParamInfos.GetCount(), true);
        // Takes m_inputLock a second time on this thread, so the lock has to be re-entrant.
        // Holding it throughout keeps other threads from seeing the list resized but not yet
        // mapped.
        GetDefaultInputCCSettings(m_inputCCSettings);
    }
    Core::CAutoLock lock(m_outputLock);
    CopyInfos(outputParamInfos, m_outputParamInfos);
    m_outputCCSettings.SetSize(m_outputParamInfos.GetCount(), true);
    GetDefaultOutputCCSettings(m_outputCCSettings);
}

void CAudioPluginDefaultSettings::ResetToDefaults() {
    {
        Core::CAutoLock lock(m_skinLock);
        m_skinFile = m_dataPath.GetDefaultSkinFilePath();
    }
    {
        Core::CAutoLock lock(m_inputLock);
        GetDefaultInputCCSettings(m_inputCCSettings);
    }
    {
        Core::CAutoLock lock(m_outputLock);
        GetDefaultOutputCCSettings(m_outputCCSettings);
    }
    // One atomic cannot be assigned to another, so the value is loaded first.
    m_outputRefreshRate = m_defaultOutputRefreshRate.load();
}

bool CAudioPluginDefaultSettings::Load(Core::IMessageLog *log) {
    const char *path = m_dataPath.GetGlobalSettingsFilePath();
    if (!path[0])
        return true;
    if (!System::FileExists(path)) {
        ResetToDefaults();
        return true;
    }
    Serialization::CXmlDataObject document("GlobalSettings", 0);
    // Parsed before anything is reset, so an unreadable file leaves the current settings as they
    // were.
    if (!document.LoadFromFile(path)) {
        Report(log, Core::IMessageLog::kError, "Cannot read the global settings file", path, document.GetLoadError());
        return false;
    }
    // Values that the document lacks then end up as defaults and not as whatever was set before.
    ResetToDefaults();
    if (DeSerializeFrom(document))
        return true;
    Report(log, Core::IMessageLog::kWarning, "Some global settings are missing from", path, nullptr);
    return false;
}

bool CAudioPluginDefaultSettings::Save() {
    const char *path = m_dataPath.GetGlobalSettingsFilePath();
    if (!path[0])
        return false;
    Serialization::CXmlDataObject document("GlobalSettings", 0);
    const bool written = SerializeTo(document);
    // The file is written even if a value could not be put into the document; the result is still
    // false in that case.
    return document.SaveToFile(path) && written;
}

void CAudioPluginDefaultSettings::SetSkinFile(const char *path) {
    Core::CAutoLock lock(m_skinLock);
    m_skinFile = path;
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const CConstMIDICCSettings &settings) {
    Core::CAutoLock lock(m_inputLock);
    CopyMIDICCSettings(settings, m_inputCCSettings);
    // Notified under the lock, so no other thread can change the mapping before the listeners have
    // seen it.
    m_inputChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const CConstMIDICCSettings &settings) {
    Core::CAutoLock lock(m_outputLock);
    CopyMIDICCSettings(settings, m_outputCCSettings);
    m_outputChanged.Notify();
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double rate) {
    // Storing the new rate and fetching the old one is a single step. If two threads both change
    // 50 to 30, the first gets 50 back and notifies; the second gets 30 and returns.
    if (m_outputRefreshRate.exchange(rate) == rate)
        return;
    m_refreshRateChanged.Notify();
}

void CAudioPluginDefaultSettings::GetSkinFile(char **path) const {
    // Copied under the lock, as SetSkinFile may replace the text at any moment.
    Core::CAutoLock lock(m_skinLock);
    *path = m_skinFile.Duplicate();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(CMIDICCSettings &settings) const {
    Core::CAutoLock lock(m_inputLock);
    CopyMIDICCSettings(m_inputCCSettings, settings);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(CMIDICCSettings &settings) const {
    Core::CAutoLock lock(m_outputLock);
    CopyMIDICCSettings(m_outputCCSettings, settings);
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(char **path) const {
    *path = Duplicate(m_dataPath.GetDefaultSkinFilePath());
}

void CAudioPluginDefaultSettings::GetDefaultInputCCSettings(CMIDICCSettings &settings) const {
    Core::CAutoLock lock(m_inputLock);
    const int count = CommonCount(settings, m_inputParamInfos);
    // With 128 settings all get channel 0 and controllers 0 to 127. With 129 the first 128 move to
    // channel 1, and the last gets channel 2, controller 0.
    ApplyDefaultMapping(settings, m_inputParamInfos, count, 0, count <= kControllers, true);
}

void CAudioPluginDefaultSettings::GetDefaultOutputCCSettings(CMIDICCSettings &settings) const {
    Core::CAutoLock lock(m_outputLock);
    ApplyDefaultMapping(settings, m_outputParamInfos, CommonCount(settings, m_outputParamInfos), 1, false, false);
}

bool CAudioPluginDefaultSettings::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteInt("version", kVersion);
    {
        Core::CAutoLock lock(m_skinLock);
        // A copy is made relative, so the held path stays absolute.
        Core::CString skinFile(m_skinFile);
        CoreUtilities::MakeRelativePath(skinFile, m_dataFolder.GetCString());
        // The write stands before "&& ok" here and below, so an earlier failure does not keep
        // later values from being written.
        ok = stream.WriteString("skinFile", skinFile.GetCString()) && ok;
    }
    {
        Core::CAutoLock lock(m_inputLock);
        ok = stream.WriteObject("inputCCSettings",
                                Serialization::TVectorSerializer<CSettings>(m_inputCCSettings, "item")) &&
             ok;
    }
    {
        Core::CAutoLock lock(m_outputLock);
        ok = stream.WriteObject("outputCCSettings",
                                Serialization::TVectorSerializer<CSettings>(m_outputCCSettings, "item")) &&
             ok;
    }
    ok = stream.WriteDouble("outputRefreshRate", m_outputRefreshRate.load()) && ok;
    ok = stream.WriteInt("programChangeChannel", m_programChangeChannel.load()) && ok;
    return ok;
}

bool CAudioPluginDefaultSettings::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    // Stays 0 when the version cannot be read, which sends a non-differential document down the
    // branches for older versions below.
    int version = 0;
    bool ok = stream.ReadInt("version", &version);

    char *text = nullptr;
    if (stream.ReadString("skinFile", &text)) {
        Core::CString skinFile(text, true);
        // Undoes the shortening in SerializeTo. It works on a local text, so the lock is needed
        // just for the assignment.
        CoreUtilities::MakeAbsolutePath(skinFile, m_dataFolder.GetCString());
        Core::CAutoLock lock(m_skinLock);
        m_skinFile = skinFile;
    } else {
        ok = false;
    }
    {
        Core::CAutoLock lock(m_inputLock);
        // Reads straight into the held list, so the lock is kept until the whole list has been
        // read.
        Serialization::TVectorDeSerializer<CSettings> reader(m_inputCCSettings, "item");
        ok = stream.ReadObject("inputCCSettings", reader) && ok;
    }
    {
        Core::CAutoLock lock(m_outputLock);
        Serialization::TVectorDeSerializer<CSettings> reader(m_outputCCSettings, "item");
        ok = stream.ReadObject("outputCCSettings", reader) && ok;
    }
    // A version 2 document has its refresh rate and channel filled in without counting as
    // incomplete; version 3 must hold the rate, version 4 both. A differential stream is asked for
    // both whatever its version.
    if (version >= 3 || differential) {
        double rate = 0.0;
        if (stream.ReadDouble("outputRefreshRate", &rate))
            m_outputRefreshRate = rate;
        else
            ok = false;
    } else {
        m_outputRefreshRate = m_defaultOutputRefreshRate.load();
    }
    if (version >= 4 || differential) {
        int channel = 0;
        if (stream.ReadInt("programChangeChannel", &channel))
            m_programChangeChannel = channel;
        else
            ok = false;
    } else {
        m_programChangeChannel = -1;
    }
    // Values absent from a differential stream keep what they had, and that is no failure; in a
    // full document a single missing one makes the result false, although the others have been
    // taken over.
    return ok || differential;
}

} // namespace Wexel::Audio::Plugin
