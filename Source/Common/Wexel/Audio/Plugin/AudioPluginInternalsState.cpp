/*
 * Saves and restores the state of a plug-in instance as named entries of a data stream. WriteState
 * and ReadState must agree on these names. A full stream replaces the whole state, so entries it
 * lacks fall back to defaults, whereas a differential stream changes only what it holds. ReadState
 * marks the instance as loading, opens a GUI state change and disables the model before it touches
 * any value, then undoes these steps at the end. The default values used for older streams are
 * also what ResetToDefaults applies.
 */
#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/LegacyPresets.h"
#include "Wexel/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Wexel/Audio/Plugin/AudioPluginInternals.h"
#include "Wexel/Audio/Plugin/CustomPropertyValuePostCreateCallback.h"
#include "Wexel/Audio/Plugin/InputObjectsSerializer.h"
#include "Wexel/Audio/Plugin/InputParamsSerializer.h"
#include "Wexel/Audio/Plugin/InputStringsSerializer.h"
#include "Wexel/Audio/Plugin/PluginGUI.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/HistoryContext.h"
#include "Wexel/Core/Serialization/VectorSerializer.h"
#include "Wexel/Core/System/Sync/AutoLock.h"

#include <cstdint>
#include <memory>

namespace Wexel::Audio::Plugin {

namespace {

// ReadState compares the stored number with 3 to decide whether a full stream holds the input
// objects, so a change of format needs a new number here.
constexpr int kStateVersion = 4;

// The MIDI settings of a controller as the vector serializers see them: each setting is stored
// through its own serialisation.
class CConstSettingsVector {
public:
    explicit CConstSettingsVector(const Containers::IConstVector<IMIDICCSetting> &settings) : m_settings(settings) {}
    int GetCount() const { return m_settings.GetCount(); }
    const Serialization::ISerializable &operator[](int index) const {
        // The cast is to a reference, so a setting that is not serialisable throws std::bad_cast
        // instead of yielding null.
        return dynamic_cast<const Serialization::ISerializable &>(m_settings.GetAt(index));
    }

private:
    // Only refers to the controller's settings, so the adapter must not outlive them.
    const Containers::IConstVector<IMIDICCSetting> &m_settings;
};

class CSettingsVector {
public:
    explicit CSettingsVector(Containers::IVector<IMIDICCSetting> &settings) : m_settings(settings) {}
    int GetCount() const { return m_settings.GetCount(); }
    Serialization::ISerializable &operator[](int index) {
        return dynamic_cast<Serialization::ISerializable &>(m_settings.GetAt(index));
    }

private:
    Containers::IVector<IMIDICCSetting> &m_settings;
};

// Writes whether one direction's MIDI settings follow the defaults and, when they do not, the
// settings themselves.
bool WriteCCSettings(Serialization::IWriteDataStream &stream, const char *defaultName, const char *settingsName,
                     bool isDefault, const Containers::IConstVector<IMIDICCSetting> &settings) {
    // Here and in WriteState, the write stands to the left of && ok, so one failure does not stop
    // later entries from being written.
    bool ok = stream.WriteBool(defaultName, isDefault);
    if (!isDefault) {
        const CConstSettingsVector vector(settings);
        ok = stream.WriteObject(settingsName,
                                Serialization::TVectorSerializer<CConstSettingsVector>(vector, "setting")) &&
             ok;
    }
    return ok;
}

// Reads what WriteCCSettings wrote (a missing flag keeps the current one), then fills the settings
// from the defaults or from the stream.
template <class Flag, class LoadDefaults>
void ReadCCSettings(const Serialization::IReadDataStream &stream, const char *defaultName, const char *settingsName,
                    Flag &isDefault, CMIDICCSettings &settings, LoadDefaults &&loadDefaults) {
    bool value = isDefault.GetValue();
    stream.ReadBool(defaultName, &value);
    isDefault.SetValue(value);
    if (value) {
        loadDefaults(settings);
    } else {
        CSettingsVector vector(settings);
        Serialization::TVectorDeSerializer<CSettingsVector> reader(vector, "setting");
        stream.ReadObject(settingsName, reader);
    }
}

// Reads an object, and when that fails in a full stream, gives it the state of an empty stream.
bool ReadOrReset(const Serialization::IReadDataStream &stream, const char *name, Serialization::IDeSerialize &target) {
    if (stream.ReadObject(name, target))
        return true;
    // In a differential stream a missing object means "unchanged", so the target is left alone.
    if (!stream.IsDifferential()) {
        const Serialization::CMemDataObject empty;
        target.DeSerializeFrom(empty);
    }
    return false;
}

// Whether a full stream holds any value of a state chunk besides "version", which other documents
// (the global settings) carry too.
bool HoldsStateChunk(const Serialization::IReadDataStream &stream) {
    // Accepts an object without reading anything from it, so the search for known names leaves the
    // instance untouched.
    struct CProbe : Serialization::IDeSerialize {
        bool DeSerializeFrom(const Serialization::IReadDataStream &) override { return true; }
    } probe;
    for (const char *name : {"progName", "currentPresetFilePath"}) {
        char *text = nullptr;
        if (stream.ReadString(name, &text)) {
            // A string that was read belongs to the caller as an array, hence delete[]; only its
            // presence matters here.
            delete[] text;
            return true;
        }
    }
    // The value read is irrelevant: a stored false proves the chunk just as well as true does.
    bool flag = false;
    if (stream.ReadBool("MIDIInputDefault", &flag) || stream.ReadBool("MIDIOutputDefault", &flag))
        return true;
    for (const char *name : {"inputParams", "inputStrings", "inputCurves", "inputSurfaces", "inputCustomProperties",
                             "internalDSPState", "model", "GUI", "MIDIInputSettings", "MIDIOutputSettings"})
        if (stream.ReadObject(name, probe))
            return true;
    return false;
}

template <class Factories> void ResetFactories(Factories &factories) {
    for (int i = 0; i < factories.GetCount(); ++i) {
        auto &factory = factories[i];
        factory.SetValue(Factories::Factory::Kind::GetDefault(factory.GetInfo()));
    }
}

} // namespace

bool CAudioPluginInternalsBase::WriteState(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteInt("version", kStateVersion);
    {
        // The lock spans the name and the path, so that both belong to the same preset.
        Core::CAutoLock presets(GetPresetsLock());
        ok = stream.WriteString("progName", GetCurrentPresetName().GetCString()) && ok;
        // Only the history's snapshots hold the current preset's path.
        if (Serialization::IsHistoryStream(stream))
            stream.WriteString("currentPresetFilePath", GetCurrentPresetPath().GetCString());
    }
    ok = WriteCCSettings(stream, "MIDIInputDefault", "MIDIInputSettings", m_defaultInputCC.GetValue(),
                         m_midiController.GetInputSettings()) &&
         ok;
    ok = WriteCCSettings(stream, "MIDIOutputDefault", "MIDIOutputSettings", m_defaultOutputCC.GetValue(),
                         m_midiController.GetOutputSettings()) &&
         ok;
    // The parameters and the GUI are optional; each chunk is left out when its object does not
    // exist, and ReadState skips it under the same condition.
    if (m_inputParams)
        ok = stream.WriteObject("inputParams", CInputParamsSerializer(*m_inputParams)) && ok;
    ok = stream.WriteObject("inputStrings", CInputStringsSerializer(m_inputStrings)) && ok;
    ok = stream.WriteObject("inputCurves", TInputObjectsSerializer<CInputCurveFactories>(m_inputCurves)) && ok;
    ok = stream.WriteObject("inputSurfaces", TInputObjectsSerializer<CInputSurfaceFactories>(m_inputSurfaces)) && ok;
    ok = stream.WriteObject("inputCustomProperties",
                            TInputObjectsSerializer<CInputCustomPropertyFactories>(m_inputCustomProperties)) &&
         ok;
    ok = stream.WriteObject("model", m_model) && ok;
    if (m_gui)
        ok = stream.WriteObject("GUI", *m_gui) && ok;
    return ok;
}

bool CAudioPluginInternalsBase::WriteStateIfPersisted(Serialization::IWriteDataStream &stream) const {
    // With persistence switched off nothing is written and the result is still true, so callers do
    // not take it for a failure.
    return !m_settings.persistState || WriteState(stream);
}

// False means that the stream was rejected before anything changed. Once loading has begun the
// result is true, even if single objects could not be read and were reset or kept by ReadOrReset.
bool CAudioPluginInternalsBase::ReadState(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    // A full stream without any value of a chunk is some other document: reading it would only
    // reset the instance.
    if (!differential && !HoldsStateChunk(stream))
        return false;
    // Stays 0 when the stream has no version, so a full stream without one is treated as older
    // than 3.
    std::int32_t version = 0;
    stream.ReadInt("version", &version);

    // Raised before the first value changes and lowered last, so code that checks it can tell
    // changes made by a load from other edits.
    m_loading = true;
    ResetOutputCCCache();
    if (m_gui)
        m_gui->BeginStateChange();
    // The model stays disabled while the values below change, and is enabled again before the
    // GUI's state change ends.
    m_model.Enable(false);

    {
        Core::CAutoLock presets(GetPresetsLock());
        char *text = nullptr;
        if (stream.ReadString("progName", &text)) {
            // Takes ownership of the text at once, so it is freed even if setting the name throws.
            const std::unique_ptr<char[]> name(text);
            SetCurrentPresetName(name ? name.get() : "");
        } else if (!differential) {
            SetCurrentPresetName("Default");
        }
        // A history stream restores its path; if the path is missing, a full one clears it and a
        // differential one keeps the current path. Any other stream clears the path without
        // looking for one.
        if (Serialization::IsHistoryStream(stream)) {
            text = nullptr;
            if (stream.ReadString("currentPresetFilePath", &text)) {
                const std::unique_ptr<char[]> path(text);
                SetCurrentPresetPath(path ? path.get() : "");
            } else if (!differential) {
                SetCurrentPresetPath("");
            }
        } else {
            SetCurrentPresetPath("");
        }
    }
    // Sent after the presets lock has been released, so listeners do not run under it.
    NotifyPresetsChanged();

    ReadCCSettings(stream, "MIDIInputDefault", "MIDIInputSettings", m_defaultInputCC,
                   m_midiController.GetInputSettings(),
                   [this](CMIDICCSettings &settings) { GetDefaultSettings().GetInputCCSettings(settings); });
    ReadCCSettings(stream, "MIDIOutputDefault", "MIDIOutputSettings", m_defaultOutputCC,
                   m_midiController.GetOutputSettings(),
                   [this](CMIDICCSettings &settings) { GetDefaultSettings().GetOutputCCSettings(settings); });

    if (m_inputParams) {
        CInputParamsSerializer params(*m_inputParams);
        ReadOrReset(stream, "inputParams", params);
    }

    // A full stream of version 2 takes the other branch and gets default objects. A differential
    // stream is read whatever its version, because resetting would discard values that it merely
    // leaves out.
    if (version >= 3 || differential) {
        CInputStringsDeSerializer strings(m_inputStrings);
        ReadOrReset(stream, "inputStrings", strings);
        TInputObjectsDeSerializer<CInputCurveFactories> curves(m_inputCurves);
        ReadOrReset(stream, "inputCurves", curves);
        TInputObjectsDeSerializer<CInputSurfaceFactories> surfaces(m_inputSurfaces);
        ReadOrReset(stream, "inputSurfaces", surfaces);
        // Sets up each custom value as the deserialiser creates it. The deserialiser is given its
        // address, so it is declared first and outlives it.
        CCustomPropertyValuePostCreateCallback setUp(m_model.GetPreferences(), GetAudioInitConfig());
        TInputObjectsDeSerializer<CInputCustomPropertyFactories> customProperties(m_inputCustomProperties, &setUp);
        ReadOrReset(stream, "inputCustomProperties", customProperties);
    } else {
        ResetInputObjectsToDefaults();
    }

    ReadOrReset(stream, "model", m_model);
    if (m_gui)
        ReadOrReset(stream, "GUI", *m_gui);

    m_model.Enable(true);
    if (m_gui)
        m_gui->EndStateChange();
    m_loading = false;
    return true;
}

void CAudioPluginInternalsBase::ResetInputObjectsToDefaults() {
    ResetFactories(m_inputStrings);
    ResetFactories(m_inputCurves);
    ResetFactories(m_inputSurfaces);
    ResetCustomPropertiesToDefaults();
}

// Each property gets a copy of its default of its own, set up as a value read from a state is.
void CAudioPluginInternalsBase::ResetCustomPropertiesToDefaults() {
    using Kind = CInputCustomPropertyFactories::Factory::Kind;
    CCustomPropertyValuePostCreateCallback setUp(m_model.GetPreferences(), GetAudioInitConfig());
    for (int i = 0; i < m_inputCustomProperties.GetCount(); ++i) {
        auto &factory = m_inputCustomProperties[i];
        // The set-up may modify the value, so it works on a copy and leaves the default held by
        // the info intact. When there is no copy, the property keeps its current value.
        DataModel::Objects::IDynamicPropertyValue *copy = Kind::CopyOf(&Kind::GetDefault(factory.GetInfo()));
        if (!copy)
            continue;
        // One callback serves all the properties, so it needs the info of the current one before
        // it handles the copy.
        setUp.SetInfo(&factory.GetInfo());
        setUp.OnObjectCreated(copy);
        // Ownership of the copy passes to the factory here.
        factory.SetOwnedValue(copy);
    }
}

// Covers every parameter from index 0, so the one that the DSP does not receive is reset as well.
void CAudioPluginInternalsBase::ResetToDefaults() {
    if (m_inputParams) {
        for (int i = 0; i < m_inputParams->GetCount(); ++i) {
            DataModel::Objects::ICaptureParam &param = m_inputParams->GetAt(i);
            param.SetValue(param.GetInfo().GetDefault());
        }
    }
    ResetInputObjectsToDefaults();
}

const DSP::ILegacyPresets &CAudioPluginInternalsBase::GetLegacyPresets() const {
    if (m_dsp)
        return m_dsp->GetLegacyPresets();
    // A static object, so the returned reference stays valid after the call. Its count of 0 makes
    // the range checks of CAudioPluginLegacyPreset reject every index.
    static const DSP::CLegacyPresets none(0, nullptr);
    return none;
}

} // namespace Wexel::Audio::Plugin
