/*
 * Builds the fixed descriptions of the distortion core's parameters, its two output levels and its
 * display curves. Small helpers make the value texts, position mappers and axes, the Make
 * functions assemble these into collections, and three getters each build their table on the first
 * call and then return the same object. Entries carry no index, so the order of the Add calls
 * alone sets an entry's place in its table.
 */
#include "PluginsFilters/Quarvex/QuarvexCoreInfos.h"

#include "Wexel/Audio/DSP/Filters/EqualiserParamTexts.h"
#include "Wexel/Audio/DSP/InfoCollection.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/DataModel/Objects/FunctionPositionMapper.h"
#include "Wexel/DataModel/Objects/LogPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/Math/Functions/NamedFunction.h"

#include <string>

namespace PluginsFilters {

namespace {

using Wexel::DataModel::Objects::CCurveInfo;
using Wexel::DataModel::Objects::CEnumToText;
using Wexel::DataModel::Objects::CFunctionPositionMapper;
using Wexel::DataModel::Objects::CLogPositionMapper;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::CParamValueToText;
using Wexel::DataModel::Objects::IParamPositionMapper;
using Wexel::DataModel::Objects::IParamValueToText;

using CParamInfoCollection = Wexel::Audio::DSP::TInfoCollection<CParamInfo, Wexel::DataModel::Objects::IConstParamInfo>;
using CCurveInfoCollection = Wexel::Audio::DSP::TInfoCollection<CCurveInfo, Wexel::DataModel::Objects::IConstCurveInfo>;

namespace ParamType = Wexel::DataModel::Objects::ParamType;

// Each call makes a new object, so no two parameters share one. The unit is not part of this text;
// it goes to CParamInfo separately.
IParamValueToText *Number(const char *format) {
    return new CParamValueToText(format, false, "{value}");
}

// Texts are separated by semicolons and text n, counted from 0, belongs to firstValue + n: with
// "None;2x;4x" from 0, the value 2 reads "4x". The number of texts must match the parameter's
// integer range.
IParamValueToText *List(const char *texts, int firstValue = 0) {
    return new CEnumToText(texts, firstValue);
}

// "1 bit;2 bits;...;31 bits;Off", from value 1.
std::string BitDepthTexts() {
    // The singular form stands outside the loop, which adds 30 plurals; with "Off" that makes 32
    // texts, one for each value from 1 to 32.
    std::string texts = "1 bit";
    for (int bits = 2; bits <= 31; ++bits)
        texts += ";" + std::to_string(bits) + " bits";
    return texts + ";Off";
}

// Fine steps at short times: the time follows NormExp3 of the position.
IParamPositionMapper *TimeMapper(double max) {
    // The second function leads back from time to position, so the two must stay inverses of each
    // other. Cloning gives the mapper its own copies and leaves the shared functions with their
    // owner.
    return new CFunctionPositionMapper(ParamType::Real, 0.0, max, Wexel::Math::GetSharedNormExp3Function()->Clone(),
                                       Wexel::Math::GetSharedNormLog3Function()->Clone());
}

void AddCurvePoint(CParamInfoCollection &infos, const char *name, double min, double max, double defaultValue) {
    infos.Add(CParamInfo(ParamType::Real, min, max, defaultValue, name, nullptr, ""));
}

CParamInfoCollection MakeParamInfos() {
    CParamInfoCollection infos;
    infos.Add(CParamInfo(ParamType::Real, 0, 100, 0, "Dyn Range", "%", "", Number("%.0f")));
    // 0 ms is a legal value here and for the release, so whatever derives a rate from these times
    // has to cope with zero.
    infos.Add(CParamInfo(ParamType::Real, 0, 500, 5, "Dyn Attack", "ms", "", Number("%.1f"), TimeMapper(500)));
    infos.Add(CParamInfo(ParamType::Real, 0, 5000, 1000, "Dyn Release", "ms", "", Number("%.1f"), TimeMapper(5000)));
    infos.Add(CParamInfo(ParamType::Real, -100, 100, 0, "Dyn Attack Shape", "%", "", Number("%+.0f")));
    infos.Add(CParamInfo(ParamType::Real, -100, 100, 0, "Dyn Release Shape", "%", "", Number("%+.0f")));
    infos.Add(CParamInfo(ParamType::Real, 0, 100, 0, "Dyn Threshold", "%", "", Number("%.0f")));
    infos.Add(CParamInfo(ParamType::Real, 0, 100, 100, "Dyn Ceiling", "%", "", Number("%.0f")));
    infos.Add(CParamInfo(ParamType::Integer, 0, 2, 0, "Oversample", nullptr, "", List("None;2x;4x")));
    // Equal steps of position multiply the frequency by equal factors, so the middle is near 663
    // Hz, the square root of 20 * 22000. A logarithmic range needs a lower end above 0.
    infos.Add(CParamInfo(ParamType::Real, 20, 22000, 20, "Shift Freq", "Hz", "",
                         Wexel::Audio::DSP::Filters::NewFrequencyText(),
                         new CLogPositionMapper(ParamType::Real, 20, 22000)));
    infos.Add(CParamInfo(ParamType::Integer, 0, 100, 0, "Shift Amount", nullptr, ""));
    // The default points (0, 0) and (1, 1) lie on the line out = in.
    AddCurvePoint(infos, "X+ Down", 0, 1, 0);
    AddCurvePoint(infos, "Y+ Down", 0, 1, 0);
    AddCurvePoint(infos, "X+ Up", 0, 1, 1);
    AddCurvePoint(infos, "Y+ Up", 0, 1, 1);
    AddCurvePoint(infos, "Y+ Max", 0, 1, 1);
    // The negative half mirrors the positive one: "Up" points away from zero, so its default -1 is
    // the minimum of the range.
    AddCurvePoint(infos, "X- Down", -1, 0, 0);
    AddCurvePoint(infos, "Y- Down", -1, 0, 0);
    AddCurvePoint(infos, "X- Up", -1, 0, -1);
    AddCurvePoint(infos, "Y- Up", -1, 0, -1);
    AddCurvePoint(infos, "Y- Max", -1, 0, -1);
    infos.Add(CParamInfo(ParamType::Boolean, 0, 1, 1, "Symmetric", nullptr, "", List("No;Yes")));
    infos.Add(CParamInfo(ParamType::Real, 0, 100, 0, "Smooth", "%", "", Number("%.0f")));
    infos.Add(CParamInfo(ParamType::Real, 0, 100, 0, "Rectify", "%", "", Number("%.0f")));
    // The first value is 1, so the number is the bit count up to 31 and 32 reads "Off", the
    // default. The temporary string ends with this statement, so its pointer is valid only until
    // then.
    infos.Add(CParamInfo(ParamType::Integer, 1, 32, 32, "Bit Depth", nullptr, "", List(BitDepthTexts().c_str(), 1)));
    infos.Add(CParamInfo(ParamType::Real, 0, 100, 100, "Shape Mix", "%", "", Number("%.0f")));
    infos.Add(CParamInfo(ParamType::Real, 0, 11, 0, "Drive", nullptr, "", Number("%.1f")));
    // The value is an exponent of two: 3 reads "8x" and 8 reads "256x".
    infos.Add(CParamInfo(ParamType::Integer, 0, 8, 0, "Decimation", nullptr, "",
                         List("None;2x;4x;8x;16x;32x;64x;128x;256x")));
    infos.Add(CParamInfo(ParamType::Integer, 0, 6, 0, "Anti Alias", nullptr, "",
                         List("None;Weak;Light;Normal;Medium;Strong;Full")));
    infos.Add(CParamInfo(ParamType::Real, 0, 100, 100, "Mix", "%", "", Number("%.0f")));
    return infos;
}

CParamInfoCollection MakeOutputInfos() {
    CParamInfoCollection infos;
    infos.Add(CParamInfo(ParamType::Real, 0, 100, 0, "Dyn Level", "%", ""));
    infos.Add(CParamInfo(ParamType::Real, 0, 100, 0, "Dist Level", "%", ""));
    return infos;
}

// An axis is described as a real parameter; its default of 0 lies within each range used below.
CParamInfo Axis(const char *name, double min, double max, const char *unit = nullptr) {
    return CParamInfo(ParamType::Real, min, max, 0, name, unit, "");
}

CCurveInfoCollection MakeCurveInfos() {
    const CParamInfo in = Axis("In", -1, 1), out = Axis("Out", -1, 1);
    const CParamInfo values = Axis(nullptr, -1, 1), count = Axis("count", 0, 1);
    CCurveInfoCollection infos;
    // Time ends at 0 and reaches back 0.2 s, so earlier input has negative times.
    infos.Add(CCurveInfo("Input Waveform", "", Axis("time", -0.2, 0, "s"), Axis("value", -1, 1), nullptr));
    infos.Add(CCurveInfo("Input Values", "", values, count, nullptr));
    infos.Add(CCurveInfo("Response", "", in, out, nullptr));
    infos.Add(CCurveInfo("Full Response", "", in, out, nullptr));
    infos.Add(CCurveInfo("Output Values", "", values, count, nullptr));
    return infos;
}

} // namespace

const Wexel::Audio::DSP::CParamInfos &GetQuarvexCoreParamInfos() {
    static const CParamInfoCollection infos = MakeParamInfos();
    return infos;
}

const Wexel::Audio::DSP::CParamInfos &GetQuarvexCoreOutputInfos() {
    static const CParamInfoCollection infos = MakeOutputInfos();
    return infos;
}

// CQuarvexCore holds its curves as a vector of unnamed function pointers, so that vector has to
// follow the order of this table.
const Wexel::Audio::DSP::CCurveInfos &GetQuarvexCoreCurveInfos() {
    static const CCurveInfoCollection infos = MakeCurveInfos();
    return infos;
}

} // namespace PluginsFilters
