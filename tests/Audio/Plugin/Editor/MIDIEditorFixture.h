// An editor test over a plug-in's MIDI settings without the plug-in: three input parameters
// ("Bypass", "Drive", "Tone", -24 to 24 dB), one output ("Level", -60 to 0 dB), their MIDI
// controller, and the switches that tell whether the preset follows the global MIDI settings.
#pragma once

#include "Audio/Plugin/Editor/EditorTestSupport.h"

#include "Wexel/Audio/Plugin/MIDIController.h"
#include "Wexel/Core/Containers/OwnedCollection.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace EditorTest {

class MIDIEditorFixture : public EditorFixture {
protected:
    explicit MIDIEditorFixture(bool followsGlobalSettings)
        : m_inputDefaults(followsGlobalSettings), m_outputDefaults(followsGlobalSettings) {}

    void SetUp() override {
        using Wexel::DataModel::Objects::CCaptureParam;
        using Wexel::DataModel::Objects::CParamInfo;
        namespace ParamType = Wexel::DataModel::Objects::ParamType;
        EditorFixture::SetUp();
        for (const char *name : {"Bypass", "Drive", "Tone"}) {
            auto *param = new CCaptureParam;
            param->GetInfoRecord() = CParamInfo(ParamType::Real, -24, 24, 0, name, "dB", nullptr);
            m_inputs.Add(param);
        }
        auto *meter = new CCaptureParam;
        meter->GetInfoRecord() = CParamInfo(ParamType::Real, -60, 0, -60, "Level", "dB", nullptr);
        m_outputs.Add(meter);
        m_connections.inputParams = &m_inputs;
        m_connections.outputParams = &m_outputs;
        m_connections.midiController = &m_midi;
        m_connections.defaultInputCCSwitch = &m_inputDefaults;
        m_connections.defaultOutputCCSwitch = &m_outputDefaults;
    }

    Wexel::CoreUtilities::TOwnedCollection<Wexel::DataModel::Objects::CCaptureParam,
                                           Wexel::DataModel::Objects::ICaptureParam>
        m_inputs;
    Wexel::CoreUtilities::TOwnedCollection<Wexel::DataModel::Objects::CCaptureParam,
                                           Wexel::DataModel::Objects::IConstCaptureParam>
        m_outputs;
    Wexel::Audio::Plugin::CMIDIController m_midi{3, 1};
    Wexel::Core::TValue<bool> m_inputDefaults;
    Wexel::Core::TValue<bool> m_outputDefaults;
};

} // namespace EditorTest
