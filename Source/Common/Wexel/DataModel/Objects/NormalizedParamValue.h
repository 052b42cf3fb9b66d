#pragma once

namespace Wexel::DataModel::Objects {

class IConstParamInfo;

// Conversions between a control position from 0 to 1 (a MIDI controller value over 127, a host's
// automation position) and a parameter value, through the parameter's own position mapper and a
// control range: the position p stands for the value whose mapper position lies at the fraction
// law(p) of the way from the position of min to the position of max. law is a link law number
// (Math::GetMappingFunctions); a min above max reverses the direction.

// The position is not clamped; with equal mapper positions of min and max the result is min.
double NormalizedToParamValue(const IConstParamInfo &info, int law, double min, double max, double position);
// The fraction is clamped to 0..1 (a not-a-number fraction counts as 0) before the inverse law.
double ParamValueToNormalized(const IConstParamInfo &info, int law, double min, double max, double value);

// The same through a control setting that gives its law with GetCurve and its range with GetMin and
// GetMax (a MIDI control setting of the plug-in framework).
template <class Setting>
double NormalizedToParamValue(const IConstParamInfo &info, const Setting &setting, double position) {
    return NormalizedToParamValue(info, setting.GetCurve(), setting.GetMin(), setting.GetMax(), position);
}
template <class Setting>
double ParamValueToNormalized(const IConstParamInfo &info, const Setting &setting, double value) {
    return ParamValueToNormalized(info, setting.GetCurve(), setting.GetMin(), setting.GetMax(), value);
}

} // namespace Wexel::DataModel::Objects
