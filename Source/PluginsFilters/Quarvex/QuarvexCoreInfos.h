#pragma once

#include "Wexel/Audio/DSP/Filter.h"

namespace PluginsFilters {

// The distortion core's parameters, in index order.
enum EQuarvexCoreParam {
    kDynRange,
    kDynAttack,
    kDynRelease,
    kDynAttackShape,
    kDynReleaseShape,
    kDynThreshold,
    kDynCeiling,
    kOversample,
    kShiftFreq,
    kShiftAmount,
    kXPlusDown,
    kYPlusDown,
    kXPlusUp,
    kYPlusUp,
    kYPlusMax,
    kXMinusDown,
    kYMinusDown,
    kXMinusUp,
    kYMinusUp,
    kYMinusMax,
    kSymmetric,
    kSmooth,
    kRectify,
    kBitDepth,
    kShapeMix,
    kDrive,
    kDecimation,
    kAntiAlias,
    kMix,
    kQuarvexCoreParamsCount
};

// Its secondary output parameters.
enum EQuarvexCoreOutput { kDynLevel, kDistLevel, kQuarvexCoreOutputsCount };

// Its output curves.
enum EQuarvexCoreCurve {
    kInputWaveform,
    kInputValues,
    kResponse,
    kFullResponse,
    kOutputValues,
    kQuarvexCoreCurvesCount
};

// The information records of the core, built once per process and shared by every instance.
const Wexel::Audio::DSP::CParamInfos &GetQuarvexCoreParamInfos();
const Wexel::Audio::DSP::CParamInfos &GetQuarvexCoreOutputInfos();
const Wexel::Audio::DSP::CCurveInfos &GetQuarvexCoreCurveInfos();

} // namespace PluginsFilters
