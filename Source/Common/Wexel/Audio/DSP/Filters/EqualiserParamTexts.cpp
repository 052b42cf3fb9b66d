/*
 * Builds the text converters that parameter records use to show their values; each call allocates
 * a new converter, which the caller has to hand to an owner.
 */
#include "Wexel/Audio/DSP/Filters/EqualiserParamTexts.h"

#include "Wexel/DataModel/Objects/ParamValueToText.h"

namespace Wexel::Audio::DSP::Filters {

DataModel::Objects::IParamValueToText *NewFrequencyText() {
    auto *text = new DataModel::Objects::CParamValueToText("%.2f", true, "{value}");
    text->SetSignificantDigits(3);
    text->SetDropTrailingZeros(true);
    text->SetAddSpaceAfterValue(true);
    return text;
}

DataModel::Objects::IParamValueToText *NewGainText() {
    return new DataModel::Objects::CParamValueToText("%+.1f", false, "{value}");
}

} // namespace Wexel::Audio::DSP::Filters
