#include "QuarvexHost/AutomationChecks.h"

#include "QuarvexHost/GraphRunner.h"
#include "QuarvexHost/OutputCheck.h"
#include "QuarvexHost/PluginParameters.h"
#include "QuarvexHost/RandomSettings.h"
#include "QuarvexHost/TestSignals.h"

#include <cmath>
#include <cstdio>
#include <iterator>
#include <limits>

namespace QuarvexHost {

namespace {

constexpr int kSubBlock = 32;

const DWORD kEnvelopeCurves[] = {MP_CURVE_JUMP, MP_CURVE_LINEAR, MP_CURVE_SQUARE, MP_CURVE_INVSQUARE, MP_CURVE_SINE};

std::string AutomationNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

struct SAutomatedInstance {
    TFilter filter;
    CPluginParameters parameters;
    std::vector<SAudioFormat> accepted;
};

// A new instance with its parameters and formats; false with the failure, or when it has no media
// parameters (skipped is then set).
bool OpenInstance(const CValidationTarget &target, SAutomatedInstance *instance, bool *skipped, std::string *error) {
    instance->filter.reset(target.Create(error));
    if (!instance->filter || !instance->parameters.Open(instance->filter.get(), error)) {
        return false;
    }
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

bool RunChecked(SAutomatedInstance &instance, const SAudioFormat &format, int64_t frames, const CGraphRunner &runner,
                CValidationRandom &random, COutputCheck &check, std::string *error) {
    const std::vector<uint8_t> noise = CTestSignals::Noise(format, frames, CTestSignals::kNoiseLevel, random);
    SGraphOutput output;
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
    return {{"automation-blocks", SubBlocks}, {"automation-envelopes", Envelopes}, {"parameter-extremes", Extremes}};
}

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
        if (limited && !target.SetLimiterOn(instance.parameters, &error)) {
            return SCheckResult::Fail(error);
        }
        check.SetCeiling(target.Ceiling(limited));
        const SAudioFormat format = instance.accepted[random.Index(instance.accepted.size())];
        const int64_t frames = target.Quick() ? 4096 + 17 : format.sampleRate;
        // The source thread sets a few parameters before each sub-block, as a host's automation
        // does between the buffers it delivers.
        CValidationRandom blockRandom(random.Bits());
        std::string blockError;
        CGraphRunner runner = CValidationTarget::Runner(kSubBlock);
        CPluginParameters &parameters = instance.parameters;
        runner.SetBeforeBlock([&](int64_t) {
            const size_t count = 1 + blockRandom.Index(std::min<size_t>(8, parameters.Infos().size()));
            for (size_t k = 0; k < count && blockError.empty(); ++k) {
                const SParameterInfo &info = parameters.Infos()[blockRandom.Index(parameters.Infos().size())];
                if (limited && target.IsLimiter(info)) {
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
        if (!blockError.empty()) {
            return SCheckResult::Fail("run " + std::to_string(run + 1) + ": " + blockError);
        }
    }
    return SCheckResult::Pass(std::to_string(runs) + " runs in sub-blocks of 32 frames, " + std::to_string(changes) +
                              " parameter changes, " + check.PeakText());
}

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
            if (!(info.curves & curve) || (limited && target.IsLimiter(info))) {
                continue;
            }
            // Segments of random lengths end to end from before the start to past the end, each
            // from and to random values, mostly of this shape and some of the parameter's others.
            double start = -random.Uniform(0, seconds / 4);
            while (start < seconds * 1.1) {
                const double end = start + random.Uniform(seconds / 50, seconds / 3);
                MP_ENVELOPE_SEGMENT segment{};
                segment.rtStart = std::llround(start * 1e7);
                segment.rtEnd = std::llround(end * 1e7);
                segment.valStart = static_cast<MP_DATA>(CRandomSettings::Value(info, random));
                segment.valEnd = static_cast<MP_DATA>(CRandomSettings::Value(info, random));
                DWORD segmentCurve = curve;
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
                start = end;
            }
            ++enveloped;
        }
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
             return static_cast<double>(std::nextafter(static_cast<float>(info.minimum), INFINITY));
         }},
        {"just below the maximum",
         [](const SParameterInfo &info) {
             return static_cast<double>(std::nextafter(static_cast<float>(info.maximum), -INFINITY));
         }},
        {"below the minimum", [](const SParameterInfo &info) { return info.minimum - 1; }},
        {"above the maximum", [](const SParameterInfo &info) { return info.maximum + 1; }},
        {"NaN", [](const SParameterInfo &) { return std::numeric_limits<double>::quiet_NaN(); }},
    };
    // Sets one parameter and reads it back: clamped into the range, unchanged when inside it.
    auto setAndRead = [&](const SParameterInfo &info, const SExtreme &extreme) -> bool {
        const double value = extreme.value(info);
        const HRESULT result = parameters.SetUnchecked(info.index, static_cast<MP_DATA>(value));
        const std::string which = "\"" + info.name + "\" set to " + extreme.name + " (" + AutomationNumber(value) + ")";
        if (FAILED(result) && !std::isnan(value) && value >= info.minimum && value <= info.maximum) {
            error = which + " is refused";
            return false;
        }
        double read = 0;
        if (!parameters.Get(info.index, &read, &error)) {
            return false;
        }
        if (!std::isfinite(read) || read < info.minimum || read > info.maximum) {
            error = which + " reads back " + AutomationNumber(read) + ", outside its range";
            return false;
        }
        const double clamped = value < info.minimum ? info.minimum : value > info.maximum ? info.maximum : value;
        if (info.type != "float" || std::isnan(value) || FAILED(result) ||
            static_cast<float>(read) == static_cast<float>(clamped)) {
            return true;
        }
        // A parameter that takes steps reads back the step in use; that step, set again, must then
        // read back as it is.
        double again = 0;
        if (FAILED(parameters.SetUnchecked(info.index, static_cast<MP_DATA>(read))) ||
            !parameters.Get(info.index, &again, &error) || static_cast<float>(again) != static_cast<float>(read)) {
            error = which + " reads back " + AutomationNumber(read) + " instead of " + AutomationNumber(clamped);
            return false;
        }
        return true;
    };
    COutputCheck check(INFINITY);
    int runs = 0;
    auto run = [&](const std::string &what) -> bool {
        const SAudioFormat format = instance.accepted[random.Index(instance.accepted.size())];
        const int64_t frames = target.Quick() ? 2048 + 5 : format.sampleRate / 8;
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
        for (size_t k = 0; k < std::size(extremes); ++k) {
            const SExtreme &extreme = target.Quick() ? extremes[random.Index(std::size(extremes))] : extremes[k];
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

} // namespace QuarvexHost
