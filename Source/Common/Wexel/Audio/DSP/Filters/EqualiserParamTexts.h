#pragma once

namespace Wexel::DataModel::Objects {
class IParamValueToText;
}

namespace Wexel::Audio::DSP::Filters {

// The value-to-text converters of the equaliser parameters, each a new object for one parameter
// record to own.
// Frequencies (and bandwidths): three significant digits with a unit prefix after a space
// ("1.5 k").
DataModel::Objects::IParamValueToText *NewFrequencyText();
// Gains in decibels with a sign and one decimal ("+3.0").
DataModel::Objects::IParamValueToText *NewGainText();

} // namespace Wexel::Audio::DSP::Filters
