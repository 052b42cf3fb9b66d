/*
 * Builds the axis and unit records for three frequency-response curves. Each getter creates its
 * record on the first call, in a function-local static, and later calls return a reference to the
 * same object, so callers can compare or keep the address. The records differ in the name and the
 * y axis.
 */
#include "Wexel/Audio/DSP/Filters/ResponseCurveInfos.h"

#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

namespace Wexel::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using Math::FunctionsLibrary::FromdB;

enum { kReal = 2 };

// The x axis is fixed here, so the three curves share one frequency range and can be drawn over
// each other.
CCurveInfo MakeCurveInfo(const char *name, const CParamInfo &y) {
    const CParamInfo x(kReal, 20, 22000, 20, "Frequency", "Hz", "");
    return CCurveInfo(name, "", x, y, nullptr);
}

} // namespace

const CCurveInfo &GetGainCurveInfo() {
    static const CCurveInfo info = MakeCurveInfo(
        "Frequency Response (Gain)", CParamInfo(kReal, FromdB(-40), FromdB(40), FromdB(0), "Gain", "dB", ""));
    return info;
}

const CCurveInfo &GetGainDbCurveInfo() {
    static const CCurveInfo info =
        MakeCurveInfo("Frequency Response (Gain dB)", CParamInfo(kReal, -40, 40, 0, "Gain", "dB", ""));
    return info;
}

const CCurveInfo &GetPhaseCurveInfo() {
    static const CCurveInfo info =
        MakeCurveInfo("Frequency Response (Phase)", CParamInfo(kReal, 0, 1, 0, "Phase", nullptr, ""));
    return info;
}

} // namespace Wexel::Audio::DSP::Filters
