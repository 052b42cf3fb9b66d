/*
 * Runs a plug-in on noise while its parameters are changed, enveloped or pushed to and past their
 * limits, and judges both the output and the values read back. The five checks open a plug-in
 * instance through one helper, which separates a skip (no media parameters) from a failure. Three
 * of them then stream through RunChecked, and the two with extreme or long envelopes go through
 * CLimitedRun. Code that has to act during a stream is passed as a callback for the blocks; it
 * cannot return a failure, so it leaves its findings in captured variables that are read after the
 * run. One COutputCheck spans the runs of a check and supplies the peak text of its result.
 */
#include "QuarvexHost/AutomationChecks.h"

#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/LimitedRun.h"
#include "QuarvexHost/OutputCheck.h"
#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/PluginParameters.h"
#include "QuarvexHost/RandomSettings.h"
#include "QuarvexHost/TestSignals.h"
#include "QuarvexHost/ThreadClock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>
#include <memory>

namespace QuarvexHost {

namespace {

// Frames in a sub-block, the spacing at which SubBlocks changes parameters; the text of its pass
// result states the same 32.
constexpr int kSubBlock = 32;
// Long automation runs in blocks of this many frames; blocks that take more processor time than the
// limit, on average, fail as a sanity bound (a block of 256 frames lasts 5.8 ms at 44.1 kHz).
constexpr int kLongAutomationBlock = 256;
constexpr double kLongAutomationBlockLimitSeconds = 0.1;

// These values serve both as bits, tested against a parameter's curves mask, and as the curve type
// of a single segment.
const DWORD kEnvelopeCurves[] = {MP_CURVE_JUMP, MP_CURVE_LINEAR, MP_CURVE_SQUARE, MP_CURVE_INVSQUARE, MP_CURVE_SINE};

// Nine significant digits are enough to tell any two floats apart, so the neighbour just below 1
// prints as 0.99999994 and not as 1.
std::string AutomationNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Members are destroyed in reverse order, so the parameters opened on the filter go before the
// filter itself.
struct SAutomatedInstance {
    TFilter filter;
    CPluginParameters parameters;
    std::vector<SAudioFormat> accepted;
};

// A new instance with its parameters and formats; false with the failure, or when it has no media
// parameters (skipped is then set).
bool OpenInstance(const CValidationTarget &target, SAutomatedInstance *instance, bool *skipped, std::string *error) {
    // When this returns true, both the parameter list and the format list have at least one entry.
    // The checks rely on that when they draw a random index below the size of either list.
    instance->filter.reset(target.Create(error));
    if (!instance->filter || !instance->parameters.Open(instance->filter.get(), error)) {
        return false;
    }
    // This case alone sets skipped; a plug-in that cannot be created or opened, or that takes no
    // format, counts as failed.
    if (!instance->parameters.HasMediaParams() || instance->parameters.Infos().empty()) {
        *skipped = true;
        *error = "no media parameters";
        return false;
    }
    instance->accepted = target.AcceptedFormats(instance->filter.get());
    if (instance->accepted.empty()) {
        *error = "the plug-in takes none of the formats";
        return false;
    }
    return true;
}

// Makes noise in the given format, streams it through the instance and hands the output to the
// check together with the number of frames sent. The instance is not reset here, so parameter
// values and envelopes set earlier apply to the run.
bool RunChecked(SAutomatedInstance &instance, const SAudioFormat &format, int64_t frames, const CGraphRunner &runner,
                CValidationRandom &random, COutputCheck &check, std::string *error) {
    const std::vector<uint8_t> noise = CTestSignals::Noise(format, frames, CTestSignals::kNoiseLevel, random);
    SGraphOutput output;
    // A failed run gets the format in front of its message, since the format was drawn at random
    // and the caller's text does not name it.
    if (!runner.Run(instance.filter.get(), format, noise, &output, error)) {
        *error = format.Describe() + ": " + *error;
        return false;
    }
    return check.Check(format, frames, output, error);
}

SCheckResult UnopenedAutomation(bool skipped, const std::string &error) {
    return skipped ? SCheckResult::Skip(error) : SCheckResult::Fail(error);
}

} // namespace

std::vector<SCheck> CAutomationChecks::List() {
    return {{"automation-blocks", SubBlocks},
            {"automation-envelopes", Envelopes},
            {"parameter-extremes", Extremes},
            {"envelope-extremes", EnvelopeExtremes},
            {"long-automation", LongAutomation}};
}

// One instance serves all the runs, so each starts from the parameter values the previous one left
// behind. Some runs hold the limiter on, which sets the ceiling the output is checked against.
SCheckResult CAutomationChecks::SubBlocks(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    bool skipped = false;
    SAutomatedInstance instance;
    if (!OpenInstance(target, &instance, &skipped, &error)) {
        return UnopenedAutomation(skipped, error);
    }
    COutputCheck check;
    const int runs = target.Quick() ? 3 : 12;
    int changes = 0;
    for (int run = 0; run < runs; ++run) {
        const bool limited = target.HoldsLimiter(run);
        // The limiter goes on before the stream starts, and the callback below leaves it alone, so
        // the ceiling set for a limited run applies from its first frame.
        if (limited && !target.SetLimiterOn(instance.parameters, &error)) {
            return SCheckResult::Fail(error);
        }
        check.SetCeiling(target.Ceiling(limited));
        const SAudioFormat format = instance.accepted[random.Index(instance.accepted.size())];
        // The quick length is deliberately no multiple of the sub-block: 4113 frames are 128
        // sub-blocks of 32 and a last one of 17.
        const int64_t frames = target.Quick() ? 4096 + 17 : format.sampleRate;
        // The source thread sets a few parameters before each sub-block, as a host's automation
        // does between the buffers it delivers.
        CValidationRandom blockRandom(random.Bits());
        // The callback has its own generator, seeded from the main one, so its draws stay apart
        // from those RunChecked makes for the noise. The message is separate as well, because
        // error belongs to the run.
        std::string blockError;
        CGraphRunner runner = CValidationTarget::Runner(kSubBlock);
        CPluginParameters &parameters = instance.parameters;
        runner.SetBeforeBlock([&](int64_t) {
            // Draws from one up to eight parameters, or up to as many as there are when there are
            // fewer. The same one may come up twice.
            const size_t count = 1 + blockRandom.Index(std::min<size_t>(8, parameters.Infos().size()));
            for (size_t k = 0; k < count && blockError.empty(); ++k) {
                const SParameterInfo &info = parameters.Infos()[blockRandom.Index(parameters.Infos().size())];
                // Outputs are the effect's to write, and moving the limiter would undo the
                // condition a limited run is judged by. A draw passed over here is not replaced,
                // so a block may change fewer parameters than drawn.
                if (info.output || (limited && target.IsLimiter(info))) {
                    continue;
                }
                parameters.Set(info.index, CRandomSettings::Value(info, blockRandom), &blockError);
                ++changes;
            }
        });
        if (!RunChecked(instance, format, frames, runner, random, check, &error)) {
            return SCheckResult::Fail("run " + std::to_string(run + 1) +
                                      (limited ? " (\"" + target.Limiter() + "\" on)" : "") + ": " + error);
        }
        // A run can finish normally although setting a parameter failed along the way, so the
        // callback's message is looked at separately.
        if (!blockError.empty()) {
            return SCheckResult::Fail("run " + std::to_string(run + 1) + ": " + blockError);
        }
    }
    return SCheckResult::Pass(std::to_string(runs) + " runs in sub-blocks of 32 frames, " + std::to_string(changes) +
                              " parameter changes, " + check.PeakText());
}

// Makes one run for each curve shape that some parameter takes, with the envelopes handed over in
// full before the stream starts. A new instance per shape keeps the segments of one shape out of
// the next run.
SCheckResult CAutomationChecks::Envelopes(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    int runs = 0;
    int segments = 0;
    std::string shapes;
    COutputCheck check;
    for (size_t shape = 0; shape < std::size(kEnvelopeCurves); ++shape) {
        const DWORD curve = kEnvelopeCurves[shape];
        bool skipped = false;
        SAutomatedInstance instance;
        if (!OpenInstance(target, &instance, &skipped, &error)) {
            return UnopenedAutomation(skipped, error);
        }
        const bool limited = target.HoldsLimiter(static_cast<int>(shape));
        if (limited && !target.SetLimiterOn(instance.parameters, &error)) {
            return SCheckResult::Fail(error);
        }
        check.SetCeiling(target.Ceiling(limited));
        const SAudioFormat format = instance.accepted[random.Index(instance.accepted.size())];
        const int64_t frames = target.Quick() ? format.sampleRate / 10 : format.sampleRate;
        const double seconds = static_cast<double>(frames) / format.sampleRate;
        int enveloped = 0;
        for (const SParameterInfo &info : instance.parameters.Infos()) {
            // A parameter takes part when its mask has the bit of this shape. In a limited run the
            // limiter gets no envelope, so that it stays on.
            if (!(info.curves & curve) || (limited && target.IsLimiter(info))) {
                continue;
            }
            // Segments of random lengths end to end from before the start to past the end, each
            // from and to random values, mostly of this shape and some of the parameter's others.
            double start = -random.Uniform(0, seconds / 4);
            // For a run of 1 s the first segment starts up to 250 ms early, lengths lie between 20
            // and 333 ms, and the last segment ends at 1.1 s or later. Since the shortest length
            // is above zero, the loop moves on at each pass.
            while (start < seconds * 1.1) {
                const double end = start + random.Uniform(seconds / 50, seconds / 3);
                MP_ENVELOPE_SEGMENT segment{};
                // Segment times are in units of 100 ns, so seconds are multiplied by 1e7.
                segment.rtStart = std::llround(start * 1e7);
                segment.rtEnd = std::llround(end * 1e7);
                segment.valStart = static_cast<MP_DATA>(CRandomSettings::Value(info, random));
                segment.valEnd = static_cast<MP_DATA>(CRandomSettings::Value(info, random));
                DWORD segmentCurve = curve;
                // About one segment in four draws its curve afresh from the five. A curve the
                // parameter does not take falls back to the shape under test, so no unsupported
                // curve is sent.
                if (random.Chance(0.25)) {
                    segmentCurve = kEnvelopeCurves[random.Index(std::size(kEnvelopeCurves))];
                    if (!(info.curves & segmentCurve)) {
                        segmentCurve = curve;
                    }
                }
                segment.iCurve = static_cast<MP_CURVE_TYPE>(segmentCurve);
                if (!instance.parameters.AddEnvelope(info.index, segment, &error)) {
                    return SCheckResult::Fail(CurveName(curve) + ": " + error);
                }
                ++segments;
                // Starting where the last segment ended leaves neither a gap nor an overlap
                // between them.
                start = end;
            }
            ++enveloped;
        }
        // A shape no parameter takes is passed over without a run. When that happens for all five,
        // the check is skipped and not passed.
        if (enveloped == 0) {
            continue;
        }
        const CGraphRunner runner =
            CValidationTarget::Runner(kValidationBlocks[random.Index(std::size(kValidationBlocks))]);
        if (!RunChecked(instance, format, frames, runner, random, check, &error)) {
            return SCheckResult::Fail(CurveName(curve) + " envelopes on " + std::to_string(enveloped) + " parameters" +
                                      (limited ? ", \"" + target.Limiter() + "\" on" : "") + ": " + error);
        }
        ++runs;
        shapes += (shapes.empty() ? "" : "/") + CurveName(curve);
    }
    if (runs == 0) {
        return SCheckResult::Skip("no parameter takes an envelope");
    }
    return SCheckResult::Pass(std::to_string(runs) + " runs (" + shapes + "), " + std::to_string(segments) +
                              " segments, " + check.PeakText());
}

// Sets parameters at, beside and beyond their limits, reads each one back and then streams noise
// to see that the effect copes. There is one run per extreme with all parameters moved together,
// then runs with a single parameter at an extreme among random settings.
SCheckResult CAutomationChecks::Extremes(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    bool skipped = false;
    SAutomatedInstance instance;
    if (!OpenInstance(target, &instance, &skipped, &error)) {
        return UnopenedAutomation(skipped, error);
    }
    CPluginParameters &parameters = instance.parameters;
    const std::vector<SParameterInfo> &infos = parameters.Infos();
    // What is set: a position of the range and whether the value set is to read back unchanged.
    struct SExtreme {
        const char *name;
        double (*value)(const SParameterInfo &);
    };
    const SExtreme extremes[] = {
        {"minimum", [](const SParameterInfo &info) { return info.minimum; }},
        {"maximum", [](const SParameterInfo &info) { return info.maximum; }},
        {"just above the minimum",
         [](const SParameterInfo &info) {
             // The step is taken in float because that is what the parameter receives: the next
             // double above the minimum would round back to the minimum itself.
             return static_cast<double>(std::nextafter(static_cast<float>(info.minimum), INFINITY));
         }},
        {"just below the maximum",
         [](const SParameterInfo &info) {
             // For a maximum of 1 this is about 0.99999994, the largest float below it.
             return static_cast<double>(std::nextafter(static_cast<float>(info.maximum), -INFINITY));
         }},
        {"below the minimum", [](const SParameterInfo &info) { return info.minimum - 1; }},
        {"above the maximum", [](const SParameterInfo &info) { return info.maximum + 1; }},
        {"NaN", [](const SParameterInfo &) { return std::numeric_limits<double>::quiet_NaN(); }},
    };
    // Sets one parameter and reads it back: clamped into the range, unchanged when inside it. An
    // output is the effect's to set: the host's write is refused.
    auto setAndRead = [&](const SParameterInfo &info, const SExtreme &extreme) -> bool {
        const double value = extreme.value(info);
        const HRESULT result = parameters.SetUnchecked(info.index, static_cast<MP_DATA>(value));
        const std::string which = "\"" + info.name + "\" set to " + extreme.name + " (" + AutomationNumber(value) + ")";
        // Taking the write is the failure for an output. A refused one still goes on to the
        // reading below, which must be finite and in range.
        if (info.output && SUCCEEDED(result)) {
            error = which + " is taken, though the effect sets it";
            return false;
        }
        // A plug-in may refuse NaN or a value outside the range, but not one inside it, limits
        // included.
        if (!info.output && FAILED(result) && !std::isnan(value) && value >= info.minimum && value <= info.maximum) {
            error = which + " is refused";
            return false;
        }
        // The value is read even after a refusal, since whatever the parameter then holds must
        // still lie within its range.
        double read = 0;
        if (!parameters.Get(info.index, &read, &error)) {
            return false;
        }
        if (!std::isfinite(read) || read < info.minimum || read > info.maximum) {
            error = which + " reads back " + AutomationNumber(read) + ", outside its range";
            return false;
        }
        // With a range of 0 to 1, a value of 2 becomes 1 and -1 becomes 0. NaN fails both
        // comparisons and stays NaN, which is why the next test lets it through before comparing.
        const double clamped = value < info.minimum ? info.minimum : value > info.maximum ? info.maximum : value;
        // An exact match is asked of float parameters alone, and compared as floats, because a
        // double that went through the float interface need not come back equal.
        if (info.type != "float" || std::isnan(value) || FAILED(result) ||
            static_cast<float>(read) == static_cast<float>(clamped)) {
            return true;
        }
        // A parameter that takes steps reads back the step in use; that step, set again, must then
        // read back as it is.
        double again = 0;
        // Take a parameter with steps of 0.25: set just below 1 it may read back 1, and 1 set
        // again reads 1, so it passes. One whose reading moves again when written back fails.
        if (FAILED(parameters.SetUnchecked(info.index, static_cast<MP_DATA>(read))) ||
            !parameters.Get(info.index, &again, &error) || static_cast<float>(again) != static_cast<float>(read)) {
            error = which + " reads back " + AutomationNumber(read) + " instead of " + AutomationNumber(clamped);
            return false;
        }
        return true;
    };
    // The ceiling is infinite because extreme settings may be very loud; the pass text promises
    // finite output, not a level.
    COutputCheck check(INFINITY);
    int runs = 0;
    auto run = [&](const std::string &what) -> bool {
        const SAudioFormat format = instance.accepted[random.Index(instance.accepted.size())];
        const int64_t frames = target.Quick() ? 2048 + 5 : format.sampleRate / 8;
        // The offset of 1 leaves the first entry of the block sizes out of the draw.
        const CGraphRunner runner =
            CValidationTarget::Runner(kValidationBlocks[1 + random.Index(std::size(kValidationBlocks) - 1)]);
        if (!RunChecked(instance, format, frames, runner, random, check, &error)) {
            error = what + ": " + error;
            return false;
        }
        ++runs;
        return true;
    };
    // Every parameter at once at each extreme.
    for (const SExtreme &extreme : extremes) {
        // Each parameter is set and read back before the run, so the stream starts with the whole
        // set at this extreme.
        for (const SParameterInfo &info : infos) {
            if (!setAndRead(info, extreme)) {
                return SCheckResult::Fail(error);
            }
        }
        if (!run(std::string("every parameter at ") + extreme.name)) {
            return SCheckResult::Fail(error);
        }
    }
    // Each parameter alone at its extremes among random settings: all of them in a full run, one
    // at random per parameter in a quick one.
    for (const SParameterInfo &info : infos) {
        // With 10 parameters and seven extremes, a full check makes 7 + 70 = 77 runs and a quick
        // one 7 + 10 = 17.
        for (size_t k = 0; k < std::size(extremes); ++k) {
            const SExtreme &extreme = target.Quick() ? extremes[random.Index(std::size(extremes))] : extremes[k];
            // The order matters: the random settings come first, as they would otherwise overwrite
            // the extreme. The chain stops at the first step that fails, and that step has left
            // its message in error.
            if (!CRandomSettings::Apply(parameters, random, &error) || !setAndRead(info, extreme) ||
                !run("\"" + info.name + "\" at " + extreme.name + " among random settings")) {
                return SCheckResult::Fail(error);
            }
            if (target.Quick()) {
                break;
            }
        }
    }
    return SCheckResult::Pass(std::to_string(infos.size()) + " parameters, " + std::to_string(runs) +
                              " runs, read back clamped, output finite (" + check.PeakText() + ")");
}

// Sends envelope segments that start or end at values such as NaN, infinity or 1e30, and accepts
// either a refusal or a segment that is taken. What counts is that the run succeeds and that
// values read during playback stay finite and within range.
SCheckResult CAutomationChecks::EnvelopeExtremes(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    bool skipped = false;
    SAutomatedInstance instance;
    if (!OpenInstance(target, &instance, &skipped, &error)) {
        return UnopenedAutomation(skipped, error);
    }
    CPluginParameters &parameters = instance.parameters;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Values a broken host or a damaged project sends, each against an ordinary one.
    const float extremes[] = {nan, inf, 1e30f, -1.0f, -inf, -1e30f, 2.0f, 1e-45f};
    COutputCheck check;
    int refused = 0;
    int taken = 0;
    int runs = 0;
    for (const float extreme : extremes) {
        // A quick check stops after four values, so the order of the list decides which it covers:
        // NaN, infinity, 1e30 and -1.
        if (target.Quick() && runs == 4) {
            break;
        }
        const SAudioFormat format = instance.accepted[random.Index(instance.accepted.size())];
        const int64_t frames = target.Quick() ? 4096 + 11 : format.sampleRate / 2;
        const double seconds = static_cast<double>(frames) / format.sampleRate;
        std::vector<const SParameterInfo *> automated;
        for (const SParameterInfo &info : parameters.Infos()) {
            // Outputs and the limiter get no envelope. A parameter with an empty curve mask must
            // be left out too, as the draw of a curve below would not end for it.
            if (info.output || target.IsLimiter(info) || info.curves == 0) {
                continue;
            }
            // The pointers refer to entries of the instance's own list and are used by the
            // callback and the flush below, while the instance is still alive.
            automated.push_back(&info);
            // Four segments across the run: the extreme at either end of some, with every curve
            // the parameter takes.
            for (int k = 0; k < 4; ++k) {
                MP_ENVELOPE_SEGMENT segment{};
                segment.rtStart = std::llround(k * seconds / 4 * 1e7);
                segment.rtEnd = std::llround((k + 1) * seconds / 4 * 1e7);
                const float ordinary = static_cast<float>(CRandomSettings::Value(info, random));
                // Over the four segments this gives ordinary to extreme, extreme to ordinary,
                // ordinary to ordinary, and extreme to extreme.
                segment.valStart = k % 2 ? extreme : ordinary;
                segment.valEnd = k % 3 ? ordinary : extreme;
                // The five curve flags are the bits 1, 2, 4, 8 and 16; one is drawn again until
                // the parameter's mask has it.
                DWORD curve = 1u << random.Index(5);
                while (!(info.curves & curve)) {
                    curve = 1u << random.Index(5);
                }
                segment.iCurve = static_cast<MP_CURVE_TYPE>(curve);
                // Both outcomes are legitimate here, so they are merely counted for the result
                // text.
                if (FAILED(parameters.MediaParams()->AddEnvelope(info.index, 1, &segment))) {
                    ++refused;
                } else {
                    ++taken;
                }
            }
        }
        // What the host reads while the envelopes play stays finite and within the range.
        std::string readError;
        const auto readBack = [&](int64_t) {
            for (const SParameterInfo *info : automated) {
                double value = 0;
                // Once there is a message no more values are read, so the first failure is the one
                // reported.
                if (readError.empty() && parameters.Get(info->index, &value, &readError) &&
                    (!std::isfinite(value) || value < info->minimum || value > info->maximum)) {
                    readError = "\"" + info->name + "\" reads " + AutomationNumber(value) + " while its envelope plays";
                }
            }
        };
        // A reading out of range fails the check even if the stream itself ran well, and its
        // message is preferred to the one from the run.
        if (!CLimitedRun::Run(target, instance.filter.get(), parameters, format, frames,
                              kValidationBlocks[3 + random.Index(2)], random, check, &error, readBack) ||
            !readError.empty()) {
            return SCheckResult::Fail("envelopes reaching " + AutomationNumber(extreme) + ": " +
                                      (readError.empty() ? error : readError));
        }
        ++runs;
        for (const SParameterInfo *info : automated) {
            // The instance is used again for the next value, so its segments are cleared first.
            // The span is 1000 s on either side of zero, far more than the half second or less
            // they cover.
            parameters.MediaParams()->FlushEnvelope(info->index, -10000000000LL, 10000000000LL);
        }
    }
    return SCheckResult::Pass(std::to_string(runs) + " runs, " + std::to_string(refused) + " segments refused, " +
                              std::to_string(taken) + " taken, read back within range, " + check.PeakText());
}

// Hands over tens of thousands of short segments at once, adds more while the stream plays, and
// measures what a block costs. It guards against an effect whose work per block grows with the
// number of segments it holds.
SCheckResult CAutomationChecks::LongAutomation(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    bool skipped = false;
    SAutomatedInstance instance;
    if (!OpenInstance(target, &instance, &skipped, &error)) {
        return UnopenedAutomation(skipped, error);
    }
    CPluginParameters &parameters = instance.parameters;
    std::vector<const SParameterInfo *> automated;
    for (const SParameterInfo &info : parameters.Infos()) {
        // Up to four parameters share the load, the first ones in the list that qualify.
        if (!info.output && !target.IsLimiter(info) && (info.curves & MP_CURVE_LINEAR) && automated.size() < 4) {
            automated.push_back(&info);
        }
    }
    if (automated.empty()) {
        return SCheckResult::Skip("no parameter takes a linear envelope");
    }
    const SAudioFormat format = instance.accepted[random.Index(instance.accepted.size())];
    const int total = target.Quick() ? 24000 : 120000;
    // One to four parameters divide both totals evenly. With four, a full run gives each 30000
    // segments, or 60 s of envelope against 2 s of audio.
    const int perParameter = total / static_cast<int>(automated.size());
    // Segments of 2 ms end to end: the run plays the first few hundred, the rest lie ahead, as in
    // a long project the host hands over at once.
    const REFERENCE_TIME length = 20000;
    const auto segmentsFrom = [&](const SParameterInfo &info, int first, int count) {
        std::vector<MP_ENVELOPE_SEGMENT> segments(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
            MP_ENVELOPE_SEGMENT &segment = segments[static_cast<size_t>(k)];
            // The start follows from the segment's number, so a later batch that begins at the
            // next number joins the earlier one without a gap.
            segment.rtStart = (first + k) * length;
            segment.rtEnd = segment.rtStart + length;
            segment.valStart = static_cast<MP_DATA>(CRandomSettings::Value(info, random));
            segment.valEnd = static_cast<MP_DATA>(CRandomSettings::Value(info, random));
            segment.iCurve = MP_CURVE_LINEAR;
        }
        return segments;
    };
    for (const SParameterInfo *info : automated) {
        std::vector<MP_ENVELOPE_SEGMENT> segments = segmentsFrom(*info, 0, perParameter);
        const HRESULT result =
            parameters.MediaParams()->AddEnvelope(info->index, static_cast<DWORD>(perParameter), segments.data());
        // These are ordinary segments of a curve the parameter takes, so a refusal is a failure
        // here, unlike in EnvelopeExtremes.
        if (FAILED(result)) {
            return SCheckResult::Fail("AddEnvelope of " + std::to_string(perParameter) + " segments to \"" +
                                      info->name + "\" fails with " + DescribeResult(result));
        }
    }
    // The time of each block on the source's thread, which carries it through the effect, and the
    // processor time of them all; every eighth block the host hands over more segments ahead, as
    // hosts do while playing.
    std::vector<double> blockSeconds;
    std::unique_ptr<CThreadClock> clock;
    std::chrono::steady_clock::time_point last;
    double processorSeconds = 0;
    int ahead = perParameter;
    const auto timeBlock = [&](int64_t) {
        const auto now = std::chrono::steady_clock::now();
        // The clock is made inside the first call so that it starts on the thread that carries the
        // blocks. That call has no earlier one to measure from, so n calls give n - 1 times.
        if (!clock) {
            clock = std::make_unique<CThreadClock>();
        } else {
            blockSeconds.push_back(std::chrono::duration<double>(now - last).count());
            // Replaced at each call, not added to, so after the run it holds the reading from the
            // last call and covers the same blocks as the wall times.
            processorSeconds = clock->Seconds();
        }
        last = now;
        // The count is 7 at the eighth call, 15 at the sixteenth and so on. The segments are added
        // after the time is taken, so their cost falls into the next block's figure.
        if (blockSeconds.size() % 8 == 7) {
            for (const SParameterInfo *info : automated) {
                std::vector<MP_ENVELOPE_SEGMENT> segments = segmentsFrom(*info, ahead, 50);
                parameters.MediaParams()->AddEnvelope(info->index, 50, segments.data());
            }
            // Moved on once per batch, after the loop, because the parameters all receive the same
            // range of segment numbers.
            ahead += 50;
        }
    };
    COutputCheck check;
    const int64_t frames = target.Quick() ? 8192 + 7 : 2 * static_cast<int64_t>(format.sampleRate);
    if (!CLimitedRun::Run(target, instance.filter.get(), parameters, format, frames, kLongAutomationBlock, random,
                          check, &error, timeBlock)) {
        return SCheckResult::Fail(std::to_string(total) + " segments: " + error);
    }
    // Without at least two calls there is no time to average, and the division, the median and the
    // slowest value below need one.
    if (blockSeconds.empty()) {
        return SCheckResult::Fail("no block was timed");
    }
    const double processorPerBlock = processorSeconds / static_cast<double>(blockSeconds.size());
    // Sorting puts the median in the middle and the slowest block last; the order of playing is no
    // longer needed.
    std::sort(blockSeconds.begin(), blockSeconds.end());
    char figure[240];
    std::snprintf(figure, sizeof figure,
                  "%d segments on %d parameters, %d blocks of %d frames: %.3f ms of processor time per block, "
                  "median %.3f ms and slowest %.3f ms on the wall, %s",
                  total, static_cast<int>(automated.size()), static_cast<int>(blockSeconds.size()),
                  kLongAutomationBlock, processorPerBlock * 1000, blockSeconds[blockSeconds.size() / 2] * 1000,
                  blockSeconds.back() * 1000, check.PeakText().c_str());
    // Processor time alone decides the result. The wall times are reported but not judged, since
    // they also include time the thread spent waiting.
    if (processorPerBlock > kLongAutomationBlockLimitSeconds) {
        return SCheckResult::Fail(std::string("blocks grow with the automation: ") + figure);
    }
    return SCheckResult::Pass(figure);
}

} // namespace QuarvexHost
