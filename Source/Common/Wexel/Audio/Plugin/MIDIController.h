#pragma once

#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"

namespace Wexel::DataModel::Objects {
class IConstParamInfo;
}

namespace Wexel::Audio::Plugin {

// The MIDI control settings of a plug-in instance, as the editor and the format wrapper reach them.
class IMIDIController {
public:
    // One setting per plug-in input parameter, "Bypass" first.
    virtual Containers::IVector<IMIDICCSetting> &GetInputSettings() = 0;
    virtual const Containers::IConstVector<IMIDICCSetting> &GetInputSettings() const = 0;
    // One setting per output parameter of the DSP.
    virtual Containers::IVector<IMIDICCSetting> &GetOutputSettings() = 0;
    virtual const Containers::IConstVector<IMIDICCSetting> &GetOutputSettings() const = 0;
    // The last control change received, which MIDI learn watches.
    virtual IMIDICCMessage &GetLastMessage() = 0;
    virtual ~IMIDIController() = default;
};

// The setting of an input parameter: automation is on at first.
class CInputMIDICCSetting : public CMIDICCSetting {
public:
    CInputMIDICCSetting() : CMIDICCSetting(true) {}
};

// What lets a plug-in's parameters follow MIDI control changes and its outputs send them: one
// setting per input parameter (automation on) and one per output parameter (automation off), all
// with MIDI off at first, and the last control change received. The counts are fixed at construction.
// Nothing here locks: the MIDI thread reads the settings while the editor may write them, each field
// being one word.
class CMIDIController : public virtual IMIDIController {
public:
    CMIDIController(int inputCount, int outputCount);
    CMIDIController(const CMIDIController &) = delete;
    CMIDIController &operator=(const CMIDIController &) = delete;

    Containers::IVector<IMIDICCSetting> &GetInputSettings() override { return m_inputSettings; }
    const Containers::IConstVector<IMIDICCSetting> &GetInputSettings() const override { return m_inputSettings; }
    Containers::IVector<IMIDICCSetting> &GetOutputSettings() override { return m_outputSettings; }
    const Containers::IConstVector<IMIDICCSetting> &GetOutputSettings() const override { return m_outputSettings; }
    IMIDICCMessage &GetLastMessage() override { return m_lastMessage; }
    virtual Core::IEventProvider &GetEventProvider() { return m_eventProvider; }

    // True when the setting follows control changes of the controller on the channel (1 to 16): MIDI on,
    // type control change, channel 0 (any) or the same, and the same controller number.
    static bool FollowsControlChange(const IMIDICCSetting &setting, int channel, int controller);
    // The parameter value for a controller value (0 to 127): value / 127 through the setting's law,
    // placed between the mapper positions of the setting's minimum and maximum.
    static double ControllerValueToParamValue(const IMIDICCSetting &setting,
                                              const DataModel::Objects::IConstParamInfo &info, int value);
    // The controller value (0 to 127) for a parameter value: its position between the setting's
    // minimum and maximum, clamped to 0..1, through the inverse law, rounded.
    static int ParamValueToControllerValue(const IMIDICCSetting &setting,
                                           const DataModel::Objects::IConstParamInfo &info, double value);

    // Moves every input parameter whose setting follows the message, in index order (parameter i
    // belongs to setting i), each in its own gesture: captured, set, and released unless it was
    // captured before (a gesture in the editor keeps its capture). Returns the number moved.
    int ApplyControlChange(const IConstMIDICCMessage &message,
                           Containers::IVector<DataModel::Objects::ICaptureParam> &params) const;
    // The controller value for output parameter i's value, or -1 when its setting has MIDI off.
    int GetOutputControllerValue(int index, const DataModel::Objects::IConstParamInfo &info, double value) const;

private:
    CoreUtilities::TDynamicCollection<CInputMIDICCSetting, IMIDICCSetting> m_inputSettings;
    CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> m_outputSettings;
    CMIDICCMessage m_lastMessage;
    Core::CEventProvider m_eventProvider;
};

} // namespace Wexel::Audio::Plugin
