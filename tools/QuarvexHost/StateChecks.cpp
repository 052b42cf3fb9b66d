/*
 * Tests how a plug-in saves and loads its state through IPersistStream. Each check opens an
 * instance of its own with OpenState, saves bytes to compare against, then loads, switches or
 * damages something and judges the outcome by the parameters read back and by saving again. A
 * state counts as unchanged when its saved bytes are equal. A plug-in without the interface is
 * skipped, while any other failure to open fails the check. The random source picks settings,
 * damage, presets and audio formats.
 */
#include "QuarvexHost/StateChecks.h"

#include "QuarvexHost/LimitedRun.h"
#include "QuarvexHost/PluginLocator.h"
#include "QuarvexHost/PluginParameters.h"
#include "QuarvexHost/PluginState.h"
#include "QuarvexHost/RandomSettings.h"
#include "QuarvexHost/StateMutator.h"
#include "QuarvexHost/ThreadClock.h"

#include "Platform/DXiHost/StaticFilterPreset.h"

#include <cmath>
#include <cstdio>
#include <map>

namespace QuarvexHost {

namespace {

// The most processor time one load of a damaged state of a few kilobytes may take: far beyond the
// slowest seen (a length that lies 64 MB has the effect allocate and clear as much, under 1.5 s of
// processor time on a loaded machine), far below what a load that spins takes.
constexpr double kLoadLimitSeconds = 5;
// A run of the effect after a state: a few blocks and a partial one.
constexpr int64_t kEffectFrames = 2048 + 5;
// 2053 frames in blocks of 256 make 8 whole blocks and a rest of 5 frames.
constexpr int kEffectBlock = 256;

// Nine significant digits tell any two different float values apart, so a reported difference
// never shows the same number twice.
std::string StateNumber(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// An instance with its state interface and parameters.
struct SStateInstance {
    // Members are destroyed in reverse order, so the parameters and the state interface go before
    // the filter they came from.
    TFilter filter;
    TReference<IPersistStream> persist;
    CPluginParameters parameters;
};

// False with the failure; skipped is set for a plug-in without the state interface.
bool OpenState(const CValidationTarget &target, SStateInstance *instance, bool *skipped, std::string *error) {
    // The steps run in this order because parameters and persist both come from the filter. The
    // caller sets skipped to false beforehand, as it is written only when the interface is
    // missing.
    instance->filter.reset(target.Create(error));
    if (!instance->filter || !instance->parameters.Open(instance->filter.get(), error)) {
        return false;
    }
    IPersistStream *persist = nullptr;
    if (FAILED(instance->filter->QueryInterface(IID_IPersistStream, reinterpret_cast<void **>(&persist))) || !persist) {
        *skipped = true;
        *error = "no IPersistStream";
        return false;
    }
    // QueryInterface has already counted a reference for this pointer, so none is added here.
    instance->persist.reset(persist);
    return true;
}

// Turns the outcome of a failed OpenState into the check's result: a missing interface is no fault
// of the plug-in, anything else is.
SCheckResult UnopenedState(bool skipped, const std::string &error) {
    return skipped ? SCheckResult::Skip(error) : SCheckResult::Fail(error);
}

// Saves through the interface into bytes; on failure error names the call and its result, and
// callers put the round or the damage in front of it.
bool SaveState(SStateInstance &instance, std::vector<uint8_t> *bytes, std::string *error) {
    const HRESULT result = CPluginState::SaveBytes(instance.persist.get(), bytes);
    if (FAILED(result)) {
        *error = "IPersistStream::Save fails with " + DescribeResult(result);
        return false;
    }
    return true;
}

// The first parameter other than an output whose values differ, or an empty text.
std::string FirstDifference(const CPluginParameters &parameters, const std::vector<double> &expected,
                            const std::vector<double> &actual) {
    // Position k stands for the same parameter in both lists and in Infos(), which holds because
    // Read fills its list in that order. Values are compared as float, so digits that only a
    // double can hold make no difference: 0.1 and 0.1f count as equal. The sizes are looked at
    // only when no value differs.
    for (size_t k = 0; k < expected.size() && k < actual.size(); ++k) {
        if (!parameters.Infos()[k].output && static_cast<float>(expected[k]) != static_cast<float>(actual[k])) {
            return "\"" + parameters.Infos()[k].name + "\" is " + StateNumber(actual[k]) + " instead of " +
                   StateNumber(expected[k]);
        }
    }
    return expected.size() == actual.size() ? std::string() : "the parameter count changed";
}

// After an accepted load, every parameter read back finite and within its range; otherwise why
// not, after the words naming the load.
std::string OutOfRange(const CPluginParameters &parameters, const std::string &which) {
    std::vector<double> values;
    std::string error;
    // A parameter that cannot be read after an accepted load is a failure of that load as well.
    if (!CRandomSettings::Read(parameters, &values, &error)) {
        return which + ", accepted, then " + error;
    }
    for (const SParameterInfo &info : parameters.Infos()) {
        const double value = values[info.index];
        // The finite test is needed for NaN, for which both comparisons are false. The limits
        // themselves are allowed, and outputs are tested like the other parameters.
        if (!std::isfinite(value) || value < info.minimum || value > info.maximum) {
            return which + " is accepted and leaves \"" + info.name + "\" at " + StateNumber(value);
        }
    }
    return std::string();
}

// Every parameter but the outputs set to a random value other than its present one, where its
// range allows.
bool ChangeEverything(CPluginParameters &parameters, const std::vector<double> &present, CValidationRandom &random,
                      std::string *error) {
    for (const SParameterInfo &info : parameters.Infos()) {
        if (info.output) {
            continue;
        }
        double value = CRandomSettings::Value(info, random);
        // Up to 16 further draws look for a value that differs as a float. A switch needs about
        // two draws on average, but a range of a single value can never give another, so without
        // the limit the loop would not end. The last draw is used even if it is equal.
        for (int attempt = 0; attempt < 16 && static_cast<float>(value) == static_cast<float>(present[info.index]);
             ++attempt) {
            value = CRandomSettings::Value(info, random);
        }
        if (!parameters.Set(info.index, value, error)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<SCheck> CStateChecks::List() {
    return {{"state", RoundTrip},
            {"presets", Presets},
            {"damaged-state", DamagedState},
            {"state-extremes", ExtremeStates}};
}

// Each round sets random values, saves, changes all it can, loads the saved bytes and compares,
// first the parameters and then a second save. The same instance serves all rounds, so whatever a
// load leaves behind carries over into the next one.
SCheckResult CStateChecks::RoundTrip(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    bool skipped = false;
    SStateInstance instance;
    if (!OpenState(target, &instance, &skipped, &error)) {
        return UnopenedState(skipped, error);
    }
    CPluginParameters &parameters = instance.parameters;
    const int rounds = target.Quick() ? 8 : 50;
    size_t largest = 0;
    for (int round = 0; round < rounds; ++round) {
        const std::string which = "round " + std::to_string(round + 1) + ": ";
        std::vector<double> saved;
        std::vector<uint8_t> bytes;
        // The values are read back after they are set, because the effect may round or limit what
        // it is given; the restore is measured against what the effect held when it saved.
        if (!CRandomSettings::Apply(parameters, random, &error) || !CRandomSettings::Read(parameters, &saved, &error) ||
            !SaveState(instance, &bytes, &error)) {
            return SCheckResult::Fail(which + error);
        }
        ULARGE_INTEGER sizeMax{};
        // The size announced is an upper limit: it may exceed the bytes saved, but a host that
        // reserves that much must find room for all of them.
        if (FAILED(instance.persist->GetSizeMax(&sizeMax)) || sizeMax.QuadPart < bytes.size()) {
            return SCheckResult::Fail(which + "GetSizeMax gives " + std::to_string(sizeMax.QuadPart) +
                                      " bytes for a state of " + std::to_string(bytes.size()));
        }
        largest = std::max(largest, bytes.size());
        std::vector<double> changed;
        // Without this change a load that does nothing at all would pass, as the values would
        // still be those saved.
        if (!ChangeEverything(parameters, saved, random, &error) ||
            !CRandomSettings::Read(parameters, &changed, &error)) {
            return SCheckResult::Fail(which + error);
        }
        const HRESULT result = CPluginState::LoadBytes(instance.persist.get(), bytes);
        if (FAILED(result)) {
            return SCheckResult::Fail(which + "the state just saved is refused: " + DescribeResult(result));
        }
        std::vector<double> restored;
        if (!CRandomSettings::Read(parameters, &restored, &error)) {
            return SCheckResult::Fail(which + error);
        }
        // Outputs are left out of the comparison, since they are the effect's to set and may move
        // by themselves.
        const std::string difference = FirstDifference(parameters, saved, restored);
        if (!difference.empty()) {
            return SCheckResult::Fail(which + "after the restore " + difference);
        }
        std::vector<uint8_t> again;
        if (!SaveState(instance, &again, &error)) {
            return SCheckResult::Fail(which + error);
        }
        // Equal bytes also cover what no parameter shows, and require that saving the same state
        // twice gives the same result.
        if (again != bytes) {
            return SCheckResult::Fail(which + "saving the restored state gives other bytes (" +
                                      std::to_string(again.size()) + " against " + std::to_string(bytes.size()) + ")");
        }
    }
    return SCheckResult::Pass(std::to_string(rounds) + " round trips of " + std::to_string(parameters.Infos().size()) +
                              " parameters, states up to " + std::to_string(largest) + " bytes, saved again alike");
}

// First the list of presets and the refusal of wrong numbers are tested, then random switches
// between presets, and last the return to the state from before. Values are compared between
// visits to the same preset, so no list of expected values is needed.
SCheckResult CStateChecks::Presets(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    bool skipped = false;
    SStateInstance instance;
    if (!OpenState(target, &instance, &skipped, &error)) {
        return UnopenedState(skipped, error);
    }
    IStaticFilterPreset *presetsInterface = nullptr;
    // Presets are optional, so a plug-in without the interface is skipped and not failed.
    if (FAILED(
            instance.filter->QueryInterface(IID_IStaticFilterPreset, reinterpret_cast<void **>(&presetsInterface))) ||
        !presetsInterface) {
        return SCheckResult::Skip("no host presets (IStaticFilterPreset)");
    }
    TReference<IStaticFilterPreset> presets(presetsInterface);
    int count = 0;
    if (FAILED(presets->GetPresetCount(&count)) || count < 0) {
        return SCheckResult::Fail("GetPresetCount fails");
    }
    for (int k = 0; k < count; ++k) {
        // The buffer is zeroed for each preset, so a call that succeeds without writing a name is
        // caught by the empty first character.
        WCHAR name[256] = {};
        if (FAILED(presets->GetPresetName(k, name, 256)) || name[0] == 0) {
            return SCheckResult::Fail("preset " + std::to_string(k) + " has no name");
        }
    }
    // These bytes serve twice: to show that a refused number changes nothing, and to bring the
    // state back at the end.
    std::vector<uint8_t> before;
    if (!SaveState(instance, &before, &error)) {
        return SCheckResult::Fail(error);
    }
    WCHAR name[256] = {};
    // Presets are numbered from 0, so count is the first number past the end: with 3 presets, 3
    // and -1 must be refused by SetPreset, and 3 by GetPresetName.
    if (SUCCEEDED(presets->SetPreset(count)) || SUCCEEDED(presets->SetPreset(-1)) ||
        SUCCEEDED(presets->GetPresetName(count, name, 256))) {
        return SCheckResult::Fail("preset " + std::to_string(count) + " past the last one, or -1, is not refused");
    }
    std::vector<uint8_t> unchanged;
    if (!SaveState(instance, &unchanged, &error)) {
        return SCheckResult::Fail(error);
    }
    if (unchanged != before) {
        return SCheckResult::Fail("a refused preset number changed the state");
    }
    // With no presets there is nothing for random.Index to choose from, so the check ends here.
    if (count == 0) {
        return SCheckResult::Pass("no presets; numbers past the end refused");
    }
    // The values each preset gave the first time it was chosen, compared on every return to it.
    std::map<int, std::vector<double>> seen;
    // On average each preset is chosen 4 times in a quick run and 20 times in a full one: 10
    // presets give 40 or 200 switches.
    const int switches = target.Quick() ? 4 * count : 20 * count;
    for (int k = 0; k < switches; ++k) {
        const int preset = static_cast<int>(random.Index(static_cast<size_t>(count)));
        // In about three of ten switches the settings are scrambled first. A preset that sets only
        // some of the parameters would then leave random values in the others, which shows when
        // the preset is next chosen.
        if (random.Chance(0.3) && !CRandomSettings::Apply(instance.parameters, random, &error)) {
            return SCheckResult::Fail(error);
        }
        const HRESULT result = presets->SetPreset(preset);
        if (FAILED(result)) {
            return SCheckResult::Fail("SetPreset(" + std::to_string(preset) + ") fails with " + DescribeResult(result));
        }
        std::vector<double> values;
        if (!CRandomSettings::Read(instance.parameters, &values, &error)) {
            return SCheckResult::Fail(error);
        }
        // The first visit only records the values. If preset 2 is chosen at k = 0 and again at k =
        // 5, the second visit is compared with the first. The record is not replaced later, so a
        // slow drift over many visits is noticed too.
        const auto found = seen.find(preset);
        if (found == seen.end()) {
            seen[preset] = values;
            continue;
        }
        const std::string difference = FirstDifference(instance.parameters, found->second, values);
        if (!difference.empty()) {
            return SCheckResult::Fail("back at preset " + std::to_string(preset) + " after " + std::to_string(k) +
                                      " switches, " + difference);
        }
    }
    // After all the switches, loading the first state must give its exact bytes again. The load
    // comes first in the condition, so a refused load is not followed by a save.
    const HRESULT restored = CPluginState::LoadBytes(instance.persist.get(), before);
    std::vector<uint8_t> after;
    if (FAILED(restored) || !SaveState(instance, &after, &error) || after != before) {
        return SCheckResult::Fail("the state saved before the presets does not come back after them");
    }
    return SCheckResult::Pass(std::to_string(count) + " presets, " + std::to_string(switches) +
                              " switches at random, each alike on return");
}

// Loads many damaged copies of one saved state. Each must either be refused with the state
// untouched, or be accepted with every parameter in range and, for some of them, the effect still
// working.
SCheckResult CStateChecks::DamagedState(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    bool skipped = false;
    SStateInstance instance;
    if (!OpenState(target, &instance, &skipped, &error)) {
        return UnopenedState(skipped, error);
    }
    std::vector<uint8_t> baseline;
    // Random settings make the baseline differ from the defaults, so a load that falls back to the
    // defaults can be seen. A plug-in without media parameters is saved as it was created.
    if ((instance.parameters.HasMediaParams() && !CRandomSettings::Apply(instance.parameters, random, &error)) ||
        !SaveState(instance, &baseline, &error)) {
        return SCheckResult::Fail(error);
    }
    // Without an accepted format the loads are still tested; only the playing is left out.
    const std::vector<SAudioFormat> formats = target.AcceptedFormats(instance.filter.get());
    const int count = target.Quick() ? 2000 : 6000;
    // The effect is played after every accepted state with odd numbers, and after some others.
    const int effectLimit = target.Quick() ? 24 : 150;
    int refused = 0;
    int accepted = 0;
    int played = 0;
    // One object is handed to every run, and its text in the final report is taken after the last
    // of them.
    COutputCheck check;
    double slowest = 0;
    for (int k = 0; k < count; ++k) {
        CStateMutator::TKind kind;
        // Each damage is made from the undamaged baseline and not from the one before, so a
        // failure comes from the one damage that which names.
        const std::vector<uint8_t> damaged = CStateMutator::Mutate(baseline, random, &kind);
        const std::string which = "damage " + std::to_string(k + 1) + " (" + CStateMutator::KindName(kind) + ", " +
                                  std::to_string(damaged.size()) + " bytes)";
        // The processor time of the load, not the wall's: a loaded machine must not fail it.
        const CThreadClock clock;
        const HRESULT result = CPluginState::LoadBytes(instance.persist.get(), damaged);
        // slowest is the maximum so far. As the check ends as soon as it passes the limit, a value
        // beyond the limit always belongs to the load just made.
        slowest = std::max(slowest, clock.Seconds());
        if (slowest > kLoadLimitSeconds) {
            return SCheckResult::Fail(which + ": the load took " + StateNumber(slowest) + " s of processor time");
        }
        std::vector<uint8_t> now;
        // A refusal must be complete: a load that reads half the state, finds the damage and then
        // fails would leave bytes that differ from the baseline.
        if (FAILED(result)) {
            ++refused;
            if (!SaveState(instance, &now, &error)) {
                return SCheckResult::Fail(which + ", refused, then " + error);
            }
            if (now != baseline) {
                return SCheckResult::Fail(which + " is refused (" + DescribeResult(result) + ") but changed the state");
            }
            continue;
        }
        // A change can happen to give back the same bytes, for instance by writing a value that
        // was already there. Accepting those is correct, so only a state that really differs fails
        // here.
        if (CStateMutator::MustBeRefused(kind) && damaged != baseline) {
            return SCheckResult::Fail(which + " is accepted");
        }
        ++accepted;
        // An accepted state may hold other values than the baseline, but none that is infinite,
        // NaN or outside its range.
        const std::string outOfRange = OutOfRange(instance.parameters, which);
        if (!outOfRange.empty()) {
            return SCheckResult::Fail(outOfRange);
        }
        // Playing costs far more than loading, so it is limited to 24 or 150 runs. Besides the
        // states with odd numbers, the 1st, 17th, 33rd and so on of the accepted ones are played,
        // whatever their kind, while the limit allows.
        if (!formats.empty() && played < effectLimit &&
            (kind == CStateMutator::TKind::kOddNumber || accepted % 16 == 1)) {
            const SAudioFormat &format = formats[random.Index(formats.size())];
            if (!CLimitedRun::Run(target, instance.filter.get(), instance.parameters, format, kEffectFrames,
                                  kEffectBlock, random, check, &error)) {
                return SCheckResult::Fail(which + " is accepted, then the effect fails: " + error);
            }
            ++played;
        }
        // The baseline is put back after each accepted state. The next turn relies on this: a
        // refused load is compared with the baseline, so the instance must hold exactly that state
        // when the turn begins. It also proves that a bad state leaves nothing behind that blocks
        // a good one.
        const HRESULT back = CPluginState::LoadBytes(instance.persist.get(), baseline);
        if (FAILED(back) || !SaveState(instance, &now, &error) || now != baseline) {
            return SCheckResult::Fail(which + " is accepted, and the undamaged state does not come back after it");
        }
    }
    return SCheckResult::Pass(std::to_string(count) + " damaged states of " + std::to_string(baseline.size()) +
                              " bytes: " + std::to_string(refused) + " refused with the state intact, " +
                              std::to_string(accepted) + " read (" + std::to_string(played) +
                              " of them played, " + check.PeakText() + "), slowest load " +
                              StateNumber(slowest * 1000) + " ms of processor time");
}

// Puts extreme numbers into the text of a saved state. The plug-in may refuse such a state or
// accept it with its parameters in range, so both outcomes pass; an accepted one must also play
// and then give way to the baseline.
SCheckResult CStateChecks::ExtremeStates(const CValidationTarget &target, CValidationRandom &random) {
    std::string error;
    bool skipped = false;
    SStateInstance instance;
    if (!OpenState(target, &instance, &skipped, &error)) {
        return UnopenedState(skipped, error);
    }
    const std::vector<SAudioFormat> formats = target.AcceptedFormats(instance.filter.get());
    std::vector<uint8_t> baseline;
    // Every accepted state is played here, so a plug-in that takes no format fails, unlike in
    // DamagedState, where the loads alone are still worth testing.
    if (formats.empty() || !SaveState(instance, &baseline, &error)) {
        return SCheckResult::Fail(formats.empty() ? "the plug-in takes none of the formats" : error);
    }
    // The offsets are valid for the bytes of baseline only, as a replacement may have another
    // length than the number it replaces. Each state below is therefore built from baseline.
    const std::vector<size_t> numbers = CStateMutator::NumberOffsets(baseline);
    if (numbers.empty()) {
        return SCheckResult::Skip("the saved state holds no number in text");
    }
    // Each extreme in every number of the state at once, then in single numbers at random.
    const char *const extremes[] = {"nan", "-nan", "inf", "-inf", "1e300", "-1e300", "3.5e38", "-3.5e38", "1e-320"};
    // With the state that has the extreme everywhere, each extreme gives 3 loads in a quick run
    // and 13 in a full one: 27 or 117 loads for the nine extremes.
    const int singles = target.Quick() ? 2 : 12;
    COutputCheck check;
    int loads = 0;
    int refused = 0;
    // 3.5e38 and 1e300 are finite as a double but beyond the largest float, about 3.4e38, so a
    // range test made only after the conversion to float meets an infinity. 1e-320 is a subnormal
    // double and becomes zero as a float.
    for (const char *extreme : extremes) {
        for (int k = 0; k <= singles; ++k) {
            // The first turn replaces all the numbers, the later ones a single number chosen at
            // random. If the first is refused because of one number, the single ones still reach
            // the handling of the others.
            const std::vector<uint8_t> state =
                k == 0 ? CStateMutator::WithNumbers(baseline, numbers, extreme)
                       : CStateMutator::WithNumbers(baseline, {numbers[random.Index(numbers.size())]}, extreme);
            const std::string which =
                std::string("\"") + extreme + "\" in " + (k == 0 ? "every number" : "one number") + " of the state";
            ++loads;
            const HRESULT result = CPluginState::LoadBytes(instance.persist.get(), state);
            std::vector<uint8_t> now;
            if (FAILED(result)) {
                ++refused;
                // A failed save counts as a changed state here, since the state can then no longer
                // be shown to be intact.
                if (!SaveState(instance, &now, &error) || now != baseline) {
                    return SCheckResult::Fail(which + " is refused (" + DescribeResult(result) +
                                              ") but changed the state");
                }
                continue;
            }
            // This is where a NaN that was taken over into a parameter shows, before the effect is
            // run with it.
            const std::string outOfRange = OutOfRange(instance.parameters, which);
            if (!outOfRange.empty()) {
                return SCheckResult::Fail(outOfRange);
            }
            const SAudioFormat &format = formats[random.Index(formats.size())];
            // Even with all parameters in range, an extreme may have reached something that no
            // parameter shows, so each accepted state is run on a format picked at random.
            if (!CLimitedRun::Run(target, instance.filter.get(), instance.parameters, format, kEffectFrames,
                                  kEffectBlock, random, check, &error)) {
                return SCheckResult::Fail(which + " is accepted, then the effect fails: " + error);
            }
            // As in DamagedState, the next turn needs the instance back at the baseline, both for
            // the comparison after a refusal and so that extremes do not add up.
            const HRESULT back = CPluginState::LoadBytes(instance.persist.get(), baseline);
            if (FAILED(back) || !SaveState(instance, &now, &error) || now != baseline) {
                return SCheckResult::Fail(which + " is accepted, and the saved state does not come back after it");
            }
        }
    }
    // Accepted loads are not counted separately: each load that was not refused has been read and
    // played by the time this line is reached, so the difference gives their number.
    return SCheckResult::Pass(std::to_string(loads) + " states with non-finite and out-of-range numbers: " +
                              std::to_string(refused) + " refused with the state intact, " +
                              std::to_string(loads - refused) + " read and played, " + check.PeakText());
}

} // namespace QuarvexHost
