/*
 * Presents single values of a MIDI CC setting, and plain enable switches, as parameters that
 * generic widgets and links can read and write. Each wrapper is built from the address of its
 * target plus a getter and a setter, and its range, default and name are then stored in its info
 * record. The setting's values all pass through one template helper, so they differ only in
 * accessors, value type and record.
 */
#include "Wexel/Audio/Plugin/Editor/MIDICCSettingParams.h"

#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <string>

namespace Wexel::Audio::Plugin {

namespace {

using DataModel::Objects::CParamInfo;
namespace ParamType = DataModel::Objects::ParamType;
template <class T> using TSettingParam = DataModel::TCaptureParamWrapper<IMIDICCSetting, T>;

// Callers name T explicitly, as in Wrap<bool>, because a lambda is not converted to a function
// pointer while template arguments are being deduced.
template <class T>
std::unique_ptr<DataModel::Objects::ICaptureParam> Wrap(IMIDICCSetting &setting, T (*get)(IMIDICCSetting &),
                                                        void (*set)(IMIDICCSetting &, T), Core::IEventProvider *changed,
                                                        const CParamInfo &info) {
    auto param = std::make_unique<TSettingParam<T>>(&setting, get, set, nullptr, nullptr, changed, nullptr, nullptr);
    param->GetInfoRecord() = info;
    return param;
}

// Copies the edited parameter's record, so that its range is kept, and replaces only the default
// and the name. For a parameter "Gain" from -60 to 12 the minimum becomes "Min Gain" with default
// -60, and the maximum "Max Gain" with default 12.
CParamInfo ValueRecord(const DataModel::Objects::IConstParamInfo &param, const char *prefix, bool maximum) {
    CParamInfo info(param);
    info.SetDefault(maximum ? param.GetMax() : param.GetMin());
    // A null name is replaced by an empty one, since appending a null pointer to a std::string is
    // undefined.
    info.SetName((std::string(prefix) + (param.GetName() ? param.GetName() : "")).c_str());
    return info;
}

} // namespace

std::unique_ptr<DataModel::Objects::ICaptureParam> MakeMIDICCSettingParam(IMIDICCSetting &setting, EMIDICCValue value,
                                                                          bool isOutput,
                                                                          const DataModel::Objects::IConstParamInfo &param,
                                                                          Core::IEventProvider *changed) {
    const CParamInfo flag(ParamType::Boolean, 0, 1, 0, nullptr, nullptr, nullptr);
    switch (value) {
    case EMIDICCValue::Automation:
        return Wrap<bool>(
            setting, [](IMIDICCSetting &s) { return s.IsAutomationEnabled(); },
            [](IMIDICCSetting &s, bool on) { s.SetAutomationEnabled(on); }, changed, flag);
    case EMIDICCValue::MIDI:
        return Wrap<bool>(
            setting, [](IMIDICCSetting &s) { return s.IsMIDIEnabled(); },
            [](IMIDICCSetting &s, bool on) { s.SetMIDIEnabled(on); }, changed, flag);
    case EMIDICCValue::Channel: {
        // The lowest channel is also the default, so an output starts at 1 and an input at 0.
        const int lowest = isOutput ? 1 : 0;
        return Wrap<int>(
            setting, [](IMIDICCSetting &s) { return s.GetChannel(); },
            [](IMIDICCSetting &s, int channel) { s.SetChannel(channel); }, changed,
            CParamInfo(ParamType::Integer, lowest, 16, lowest, nullptr, nullptr, nullptr));
    }
    case EMIDICCValue::Number:
        return Wrap<int>(
            setting, [](IMIDICCSetting &s) { return s.GetNumber(); },
            [](IMIDICCSetting &s, int number) { s.SetNumber(number); }, changed,
            CParamInfo(ParamType::Integer, 0, 127, 65, nullptr, nullptr, nullptr));
    case EMIDICCValue::Curve:
        return Wrap<int>(
            setting, [](IMIDICCSetting &s) { return s.GetCurve(); },
            [](IMIDICCSetting &s, int curve) { s.SetCurve(curve); }, changed,
            CParamInfo(ParamType::Integer, 0, CMIDICCSetting::kCurveCount - 1, CMIDICCSetting::kLinearCurve, nullptr,
                       nullptr, nullptr));
    case EMIDICCValue::Min:
        return Wrap<double>(
            setting, [](IMIDICCSetting &s) { return s.GetMin(); },
            [](IMIDICCSetting &s, double min) { s.SetMin(min); }, changed, ValueRecord(param, "Min ", false));
    case EMIDICCValue::Max:
        return Wrap<double>(
            setting, [](IMIDICCSetting &s) { return s.GetMax(); },
            [](IMIDICCSetting &s, double max) { s.SetMax(max); }, changed, ValueRecord(param, "Max ", true));
    }
    // Reached only for a value outside the enumeration. A new enumerator needs its own case,
    // because the pane dereferences the result at once.
    return nullptr;
}

// The target can be anything with an enable state: the pane passes both widgets and parameter
// links, so that another link can turn them on and off by writing 1 or 0.
std::unique_ptr<DataModel::Objects::ICaptureParam> MakeSwitchParam(Core::IEnable &target, Core::IEventProvider *changed) {
    auto param = std::make_unique<DataModel::TCaptureParamWrapper<Core::IEnable, bool>>(
        &target, [](Core::IEnable &t) { return t.IsEnabled(); }, [](Core::IEnable &t, bool on) { t.Enable(on); },
        nullptr, nullptr, changed, nullptr, nullptr);
    param->GetInfoRecord() = CParamInfo(ParamType::Boolean, 0, 1, 0, nullptr, nullptr, nullptr);
    return param;
}

} // namespace Wexel::Audio::Plugin
