/*
 * Makes instances of the plug-in under validation, finds the formats it accepts and sets the
 * limits that a run is held to. The limiter is known by its parameter name: with none named,
 * IsLimiter matches nothing and the bound from Ceiling depends on the headroom alone.
 */
#include "QuarvexHost/ValidationTarget.h"

#include "QuarvexHost/PluginLocator.h"

#include <objbase.h>

#include <algorithm>
#include <cmath>

namespace QuarvexHost {

const int kValidationRates[7] = {22050, 32000, 44100, 48000, 88200, 96000, 192000};
const int kValidationBlocks[6] = {1, 31, 64, 512, 1024, 4096};
const SAudioFormat kValidationEncodings[6] = {
    {1, 0, 8, false}, {2, 0, 8, false}, {1, 0, 16, false}, {2, 0, 16, false}, {1, 0, 32, true}, {2, 0, 32, true},
};

std::string ClsidText(const CLSID &clsid) {
    WCHAR text[40] = {};
    StringFromGUID2(clsid, text, 40);
    return ToUtf8(text);
}

IBaseFilter *CValidationTarget::Create(std::string *error) const {
    IBaseFilter *filter = nullptr;
    const HRESULT result =
        CoCreateInstance(m_clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter, reinterpret_cast<void **>(&filter));
    if (FAILED(result) || !filter) {
        *error = "cannot create an instance: " + DescribeResult(result);
        return nullptr;
    }
    // The caller owns this reference and must release it.
    return filter;
}

double CValidationTarget::Ceiling(bool limiterOn) const {
    if (limiterOn && !m_limiter.empty()) {
        return 1.0;
    }
    if (!m_limiter.empty() && m_headroomDecibels <= 0) {
        return INFINITY;
    }
    // A headroom of 0 dB gives 1.0 and 6 dB about 1.995, as a ratio of amplitudes.
    return std::pow(10.0, m_headroomDecibels / 20);
}

bool CValidationTarget::IsLimiter(const SParameterInfo &info) const {
    return !m_limiter.empty() && info.name == m_limiter;
}

bool CValidationTarget::LimiterOn(const std::vector<SParameterInfo> &infos, const std::vector<double> &values) const {
    for (size_t k = 0; k < infos.size() && k < values.size(); ++k) {
        if (IsLimiter(infos[k])) {
            // Above the midpoint is on: in a range of 0 to 1, 0.5 is off and 1, the maximum that
            // SetLimiterOn writes, is on.
            return values[k] > (infos[k].minimum + infos[k].maximum) / 2;
        }
    }
    return false;
}

bool CValidationTarget::SetLimiterOn(CPluginParameters &parameters, std::string *error) const {
    for (const SParameterInfo &info : parameters.Infos()) {
        if (IsLimiter(info) && info.type == "bool") {
            return parameters.Set(info.index, info.maximum, error);
        }
    }
    *error = "the plug-in has no switch named \"" + m_limiter + "\"";
    return false;
}

CGraphRunner CValidationTarget::Runner(int framesPerBlock, double timeoutSeconds) {
    CGraphRunner runner(framesPerBlock, timeoutSeconds);
    // Blocks of 1 frame keep min(4096, 1024) = 1024 frames; from 4 frames a block upwards the
    // limit is 4096.
    runner.SetTailLimit(std::min(kValidationTailFrames, kValidationTailBlocks * framesPerBlock));
    return runner;
}

std::vector<SAudioFormat> CValidationTarget::AcceptedFormats(IBaseFilter *filter) const {
    std::vector<SAudioFormat> accepted;
    TReference<IPin> input(FindPin(filter, PINDIR_INPUT));
    if (!input) {
        return accepted;
    }
    for (const int rate : kValidationRates) {
        for (SAudioFormat format : kValidationEncodings) {
            // The table leaves the rate open; it is filled in on the loop's own copy.
            format.sampleRate = rate;
            const DirectShowBase::CMediaType type = MakeAudioType(format);
            // Compared with S_OK exactly because a refusal is S_FALSE, which SUCCEEDED would let
            // through.
            if (input->QueryAccept(&type) == S_OK) {
                accepted.push_back(format);
            }
        }
    }
    return accepted;
}

} // namespace QuarvexHost
