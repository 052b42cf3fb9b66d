#pragma once

namespace Wexel::DataModel::Objects {
class CCurveInfo;
}

namespace Wexel::Audio::DSP::Filters {

// The information records of the frequency-response curves that the filters publish, built once
// per process. Every x axis is "Frequency", 20 to 22000 Hz.
// "Frequency Response (Gain)": a linear gain, 0.01 to 100 (-40 to +40 dB), default 1; its unit
// reads "dB" all the same.
const DataModel::Objects::CCurveInfo &GetGainCurveInfo();
// "Frequency Response (Gain dB)": the gain in decibels, -40 to 40, default 0.
const DataModel::Objects::CCurveInfo &GetGainDbCurveInfo();
// "Frequency Response (Phase)": the phase lag in turns, 0 to 1, default 0.
const DataModel::Objects::CCurveInfo &GetPhaseCurveInfo();

} // namespace Wexel::Audio::DSP::Filters
