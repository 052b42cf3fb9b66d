#include "QuarvexHost/AcceptedFormats.h"

#include "QuarvexHost/AudioFormat.h"
#include "QuarvexHost/GraphRunner.h"

namespace QuarvexHost {

namespace {

// The encodings and channel counts, and the sample rates, an input pin is asked about by the list
// command: the host's own encodings, at the common rates and just outside the usual range.
const SAudioFormat kProbedEncodings[] = {
    {1, 0, 8, false}, {2, 0, 8, false}, {1, 0, 16, false}, {2, 0, 16, false}, {1, 0, 32, true}, {2, 0, 32, true},
};
const int kProbedRates[] = {4000,  8000,  11025,  16000,  22050,  32000,  44100, 48000,
                            88200, 96000, 176400, 192000, 352800, 384000, 768000};

// "8-bit PCM, mono".
std::string EncodingText(const SAudioFormat &format) {
    const std::string text = format.Describe();
    return text.substr(0, text.rfind(", "));
}

// Why an input pin refuses a format and what to do, found by asking it about the same format
// with the other channel count, then at each rate probed, then in each encoding; empty when none of
// them tells.
template <typename TAccepts> std::string WhyRefused(const TAccepts &accepts, const SAudioFormat &format) {
    SAudioFormat other = format;
    other.channels = format.channels == 1 ? 2 : 1;
    if (accepts(other)) {
        return other.channels == 1 ? "it takes mono only (sox IN.wav OUT.wav remix - mixes a file down to one channel)"
                                   : "it takes stereo only (sox IN.wav -c 2 OUT.wav makes a file stereo)";
    }
    int lowest = 0;
    int highest = 0;
    for (const int rate : kProbedRates) {
        other = format;
        other.sampleRate = rate;
        if (accepts(other)) {
            lowest = lowest == 0 ? rate : lowest;
            highest = rate;
        }
    }
    if (highest > 0) {
        return "it takes " + std::to_string(lowest) + " to " + std::to_string(highest) +
               " Hz (sox IN.wav -r 44100 OUT.wav resamples a file)";
    }
    std::string encodings;
    for (SAudioFormat candidate : kProbedEncodings) {
        candidate.sampleRate = format.sampleRate;
        if (candidate.channels == format.channels && accepts(candidate)) {
            const std::string text = EncodingText(candidate);
            encodings += (encodings.empty() ? "" : ", ") + text.substr(0, text.rfind(", "));
        }
    }
    return encodings.empty()
               ? std::string()
               : "it takes " + encodings + " (sox IN.wav -e floating-point -b 32 OUT.wav makes a file 32-bit float)";
}

} // namespace

void ListAcceptedFormats(IPin *pin, std::ostream &out) {
    for (SAudioFormat format : kProbedEncodings) {
        std::string rates;
        for (const int rate : kProbedRates) {
            format.sampleRate = rate;
            const DirectShowBase::CMediaType type = MakeAudioType(format);
            if (pin->QueryAccept(&type) == S_OK) {
                rates += (rates.empty() ? "" : ", ") + std::to_string(rate);
            }
        }
        out << "    " << (rates.empty() ? "refuses " : "accepts ") << EncodingText(format)
            << (rates.empty() ? std::string(" at every rate probed") : " at " + rates + " Hz") << "\n";
    }
    std::string probed;
    for (const int rate : kProbedRates) {
        probed += (probed.empty() ? "" : ", ") + std::to_string(rate);
    }
    out << "    (rates probed: " << probed << " Hz)\n";
}

bool CheckAccepted(IBaseFilter *filter, const std::string &plugin, const std::string &input, const SAudioFormat &format,
                   std::string *error) {
    IPin *pin = FindPin(filter, PINDIR_INPUT);
    if (!pin) {
        return true;
    }
    const auto accepts = [pin](const SAudioFormat &candidate) {
        const DirectShowBase::CMediaType type = MakeAudioType(candidate);
        return pin->QueryAccept(&type) == S_OK;
    };
    const bool accepted = accepts(format);
    if (!accepted) {
        const std::string why = WhyRefused(accepts, format);
        *error = "the plug-in does not accept " + input + " (" + format.Describe() +
                 "): " + (why.empty() ? "" : why + "; ") + "bash scripts/host.sh list \"" + plugin +
                 "\" shows the formats it accepts";
    }
    pin->Release();
    return accepted;
}

} // namespace QuarvexHost
