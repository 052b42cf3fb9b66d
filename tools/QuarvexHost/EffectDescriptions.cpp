#include "QuarvexHost/EffectDescriptions.h"

#include "PluginsFilters/Quarvex/Quarvex.h"
#include "Wexel/DataModel/Objects/NormalizedParamValue.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <cctype>
#include <cstdio>

namespace QuarvexHost {

namespace {

namespace Objects = Wexel::DataModel::Objects;

// The link law of a host's positions: linear in the parameter's own position mapper.
constexpr int kPositionLaw = 6;
// Lists of at most this many values are shown whole.
constexpr double kValuesListed = 12;
// The plug-in shows labels of at most 31 characters.
constexpr size_t kShownLabelLength = 31;

// The value's text and the parameter's unit, joined as the editor shows them: "-4.0 dB", "663 Hz",
// "22 kHz" (a text that ends in a space or a unit prefix takes the unit as it is).
std::string OwnText(const Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result = text ? text : "";
    delete[] text;
    const char *unit = info.GetUnit();
    if (unit && *unit) {
        const bool joined =
            !result.empty() && (result.back() == ' ' || std::isalpha(static_cast<unsigned char>(result.back())));
        result += (joined ? "" : " ") + std::string(unit);
    }
    return result;
}

std::string OwnTextAt(const Objects::IConstParamInfo &info, double position) {
    return OwnText(info, Objects::NormalizedToParamValue(info, kPositionLaw, info.GetMin(), info.GetMax(), position));
}

std::string DescribeOwn(const Objects::IConstParamInfo &info) {
    const double span = info.GetMax() - info.GetMin();
    if (info.GetType() != Objects::ParamType::Real && span >= 1 && span < kValuesListed) {
        std::string values;
        for (double value = info.GetMin(); value <= info.GetMax(); ++value) {
            char position[32];
            std::snprintf(position, sizeof position, "%.3g",
                          Objects::ParamValueToNormalized(info, kPositionLaw, info.GetMin(), info.GetMax(), value));
            values += (values.empty() ? "" : ", ") + OwnText(info, value) + " (" + position + ")";
        }
        return values;
    }
    return OwnTextAt(info, 0) + " .. " + OwnTextAt(info, 0.5) + " .. " + OwnTextAt(info, 1);
}

std::string ShownLabel(const char *prefix, const char *name) {
    return (std::string(prefix) + name).substr(0, kShownLabelLength);
}

// The descriptions, when the plug-in's parameters are the effect's: Bypass, its inputs, then its
// outputs named "OUT:" and their name.
std::vector<std::string> DescribeAsEffect(const Wexel::Audio::DSP::IFilter &effect,
                                          const std::vector<SParameterInfo> &infos) {
    const auto &inputs = effect.GetInputParamInfos();
    const auto &outputs = effect.GetOutputParamInfos();
    if (infos.size() != static_cast<size_t>(1 + inputs.GetCount() + outputs.GetCount()) || infos[0].name != "Bypass") {
        return {};
    }
    std::vector<std::string> described(1, "Off (0), On (1)");
    for (int i = 0; i < inputs.GetCount(); ++i) {
        if (infos[static_cast<size_t>(1 + i)].name != ShownLabel("", inputs.GetAt(i).GetName())) {
            return {};
        }
        described.push_back(DescribeOwn(inputs.GetAt(i)));
    }
    for (int k = 0; k < outputs.GetCount(); ++k) {
        if (infos[static_cast<size_t>(1 + inputs.GetCount() + k)].name !=
            ShownLabel("OUT:", outputs.GetAt(k).GetName())) {
            return {};
        }
        described.push_back("published: " + DescribeOwn(outputs.GetAt(k)));
    }
    return described;
}

} // namespace

std::vector<std::string> DescribeOwnValues(const std::vector<SParameterInfo> &infos) {
    for (const int channels : {2, 1}) {
        const PluginsFilters::CQuarvex effect(channels);
        std::vector<std::string> described = DescribeAsEffect(effect, infos);
        if (!described.empty()) {
            return described;
        }
    }
    return {};
}

} // namespace QuarvexHost
