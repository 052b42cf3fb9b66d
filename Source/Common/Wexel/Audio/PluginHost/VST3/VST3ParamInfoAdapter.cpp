/*
 * Describes a hosted VST3 parameter to the framework through its CVST3HostParamAdapter and the
 * plug-in's edit controller. The framework works with plain values while the controller's text
 * calls take and give normalized ones from 0 to 1, so values cross over through PlainToNormalized
 * and NormalizedToPlain. Title and units are copied at construction; type, range and default are
 * read again on each call. The parameter is held by reference and has to outlive this object.
 */
#include "Wexel/Audio/PluginHost/VST3/VST3ParamInfoAdapter.h"

#include "Wexel/Audio/PluginHost/VST3/VST3HostParamAdapter.h"
#include "Wexel/Audio/PluginHost/VST3/VST3Text.h"

#include <cstring>

namespace Wexel::Audio::VST3Host {

double CVST3PositionMapper::ValueToPosition(double value) const {
    return m_param.PlainToNormalized(value);
}

double CVST3PositionMapper::PositionToValue(double position) const {
    return m_param.NormalizedToPlain(position);
}

CVST3ParamInfoAdapter::CVST3ParamInfoAdapter(const CVST3HostParamAdapter &param)
    : m_param(param), m_name(FromVST3Text(param.GetParameterInfo().title)),
      m_unit(FromVST3Text(param.GetParameterInfo().units)), m_mapper(param) {}

int CVST3ParamInfoAdapter::GetType() const {
    // stepCount is one less than the number of values: 1 is an on/off switch, 3 means four integer
    // values, and 0 is continuous.
    const int steps = m_param.GetParameterInfo().stepCount;
    if (steps == 1)
        return DataModel::Objects::ParamType::Boolean;
    return steps >= 2 ? DataModel::Objects::ParamType::Integer : DataModel::Objects::ParamType::Real;
}

double CVST3ParamInfoAdapter::GetMin() const {
    return m_param.NormalizedToPlain(0.0);
}

double CVST3ParamInfoAdapter::GetDefault() const {
    return m_param.NormalizedToPlain(m_param.GetParameterInfo().defaultNormalizedValue);
}

double CVST3ParamInfoAdapter::GetMax() const {
    return m_param.NormalizedToPlain(1.0);
}

void CVST3ParamInfoAdapter::ToText(double value, char **text) const {
    if (Steinberg::Vst::IEditController *controller = m_param.GetController()) {
        Steinberg::Vst::String128 string = {};
        if (controller->getParamStringByValue(m_param.GetParameterInfo().id, m_param.PlainToNormalized(value),
                                              string) == Steinberg::kResultOk) {
            // Ends the text at the last of the 128 characters, in case the plug-in filled them
            // all.
            string[127] = 0;
            *text = FromVST3Text(string).Duplicate();
            return;
        }
    }
    // The framework's number text for the parameter's type.
    const DataModel::Objects::CParamValueToText numberText(
        GetType() == DataModel::Objects::ParamType::Real ? "%.2f" : "%.0f", false, "{value}");
    numberText.ToText(value, text);
}

bool CVST3ParamInfoAdapter::FromText(const char *text, double *value) const {
    // Unlike ToText there is no fallback here: without a controller the text is not parsed, and on
    // failure *value keeps what it held.
    Steinberg::Vst::IEditController *controller = m_param.GetController();
    if (!controller || !text || !value)
        return false;
    Steinberg::Vst::String128 string = {};
    CopyVST3Text(ToVST3Text(text), string);
    Steinberg::Vst::ParamValue normalized = 0;
    if (controller->getParamValueByString(m_param.GetParameterInfo().id, string, normalized) != Steinberg::kResultOk)
        return false;
    *value = m_param.NormalizedToPlain(normalized);
    return true;
}

} // namespace Wexel::Audio::VST3Host
