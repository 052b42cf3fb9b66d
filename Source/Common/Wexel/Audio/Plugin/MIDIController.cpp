/*
 * Translates between MIDI control changes and parameter values in both directions. An incoming
 * message is tested against the input settings in turn, and each match sets the parameter at the
 * same index. An output value goes the other way, through the output setting at its index, to a
 * controller value. Both conversions are static and hold no state, so the setting and the
 * parameter's info decide the result.
 */
#include "Wexel/Audio/Plugin/MIDIController.h"

#include "Wexel/DataModel/Objects/NormalizedParamValue.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <algorithm>

namespace Wexel::Audio::Plugin {

namespace {

constexpr int ControlChangeType = 0;

} // namespace

// A negative count gives an empty collection.
CMIDIController::CMIDIController(int inputCount, int outputCount)
    : m_inputSettings(std::max(inputCount, 0)), m_outputSettings(std::max(outputCount, 0)) {}

bool CMIDIController::FollowsControlChange(const IMIDICCSetting &setting, int channel, int controller) {
    return setting.IsMIDIEnabled() && setting.GetType() == ControlChangeType &&
           (setting.GetChannel() == 0 || setting.GetChannel() == channel) && setting.GetNumber() == controller;
}

double CMIDIController::ControllerValueToParamValue(const IMIDICCSetting &setting,
                                                    const DataModel::Objects::IConstParamInfo &info, int value) {
    return DataModel::Objects::NormalizedToParamValue(info, setting, value * 0.007874015748031496);
}

int CMIDIController::ParamValueToControllerValue(const IMIDICCSetting &setting,
                                                 const DataModel::Objects::IConstParamInfo &info, double value) {
    const double normalized = DataModel::Objects::ParamValueToNormalized(info, setting, value);
    // Adding 0.5 before the truncation rounds to nearest: 0.5 gives 63.5, then 64. The cap at 127
    // comes first, so 1.0 becomes 127.5 and still truncates to 127.
    return static_cast<int>(std::min(normalized * 127.0, 127.0) + 0.5);
}

int CMIDIController::ApplyControlChange(const IConstMIDICCMessage &message,
                                        Containers::IVector<DataModel::Objects::ICaptureParam> &params) const {
    // Settings or parameters beyond the shorter list are left alone.
    const int count = std::min(m_inputSettings.GetCount(), params.GetCount());
    int moved = 0;
    for (int i = 0; i < count; ++i) {
        const IMIDICCSetting &setting = m_inputSettings.GetAt(i);
        if (!FollowsControlChange(setting, message.GetChannel(), message.GetController()))
            continue;
        DataModel::Objects::ICaptureParam &param = params.GetAt(i);
        const double value = ControllerValueToParamValue(setting, param.GetInfo(), message.GetValue());
        // Read before Capture, which would hide whether a gesture was already open.
        const bool wasCaptured = param.IsCaptured();
        param.Capture();
        param.SetValue(value);
        if (!wasCaptured)
            param.Release();
        ++moved;
    }
    return moved;
}

int CMIDIController::GetOutputControllerValue(int index, const DataModel::Objects::IConstParamInfo &info,
                                              double value) const {
    // An index out of range also gives -1, which lies outside the controller values 0 to 127.
    if (index < 0 || index >= m_outputSettings.GetCount())
        return -1;
    const IMIDICCSetting &setting = m_outputSettings.GetAt(index);
    if (!setting.IsMIDIEnabled())
        return -1;
    return ParamValueToControllerValue(setting, info, value);
}

} // namespace Wexel::Audio::Plugin
