/*
 * Checks how a host sees a plug-in's automation parameters: the table of names, types and ranges,
 * reads and writes of values, envelopes played by sample position, and the gestures sent back when
 * the plug-in side edits. Each test gets a fresh plug-in instance and drives its media parameter
 * object, then looks at the same parameter from the other side through its adapter. The host works
 * with positions from 0 to 1, while an adapter holds values in its own range, so many checks
 * compare the two. Where calls back to the host matter, a recording callback is attached first and
 * its list of calls is inspected last.
 */
#include "WexelExt/DXPlugin/MediaParams.h"

#include "Support/DXPluginTestSupport.h"
#include "Support/EventCounter.h"
#include "Wexel/Audio/Plugin/DisplayReaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace MediaParamsTest {

using DXPluginTest::CDXPluginInstance;

namespace {

// Times are REFERENCE_TIME values in units of 100 ns, so ten million make one second. The tests
// evaluate at 44100 Hz, where half a second, 5000000 units, is sample 22050.
constexpr REFERENCE_TIME kSecond = 10000000;

// Fields not set here stay zero through the empty braces. The curve defaults to linear because
// only the tests of curve checking care about another shape.
MP_ENVELOPE_SEGMENT Segment(REFERENCE_TIME start, REFERENCE_TIME end, float from, float to,
                            MP_CURVE_TYPE curve = MP_CURVE_LINEAR) {
    MP_ENVELOPE_SEGMENT segment{};
    segment.rtStart = start;
    segment.rtEnd = end;
    segment.valStart = from;
    segment.valEnd = to;
    segment.iCurve = curve;
    return segment;
}

// Each character is cut to one byte, so the result is exact for ASCII labels only. Copying stops
// at the first zero: of a text that holds several strings in a row, just the first comes back. The
// pointer must not be null.
std::string Narrow(const WCHAR *text) {
    std::string result;
    for (; *text; ++text)
        result += static_cast<char>(*text);
    return result;
}

// Googletest builds a new object of this class for each test, so values, envelopes and recorded
// calls never carry over from one test to the next.
class MediaParamsTest : public testing::Test {
protected:
    CDXPluginInstance instance;
    // Bound to the object that the instance holds. Members are initialised in the order of their
    // declaration, so the instance has to stay above this reference.
    WexelExt::DXPlugin::CMediaParams &params = *instance.mediaParams;
};

TEST_F(MediaParamsTest, TableListsBypassThenInputsThenOutputsWithTheirTypesAndLabels) {
    DWORD count = 0;
    ASSERT_EQ(S_OK, params.GetParamCount(&count));
    EXPECT_EQ(CDXPluginInstance::kCount, count);

    struct CRow {
        DWORD index;
        MP_TYPE type;
        DWORD caps;
        std::string label;
    };
    // The long name is expected cut to 31 characters, since the label field of MP_PARAMINFO has
    // room for 32 including the final zero. The output row carries its "OUT:" prefix as part of
    // the label.
    const CRow rows[] = {
        {CDXPluginInstance::kBypass, MPT_BOOL, 1, "Bypass"},
        {CDXPluginInstance::kGain, MPT_FLOAT, 15, "Gain"},
        {CDXPluginInstance::kMix, MPT_FLOAT, 15, "Mix"},
        {CDXPluginInstance::kSwitch, MPT_BOOL, 1, "Switch"},
        {CDXPluginInstance::kLong, MPT_FLOAT, 15, std::string(CDXPluginInstance::kLongName).substr(0, 31)},
        {CDXPluginInstance::kLevel, MPT_FLOAT, 15, "OUT:Level"},
    };
    for (const CRow &row : rows) {
        SCOPED_TRACE(row.label);
        MP_PARAMINFO info{};
        ASSERT_EQ(S_OK, params.GetParamInfo(row.index, &info));
        EXPECT_EQ(row.type, info.mpType);
        EXPECT_EQ(row.caps, info.mopCaps);
        // The host's range is 0 to 1 for every row, booleans included, and also for kLong, whose
        // adapter runs from 0 to 10.
        EXPECT_EQ(0.0f, info.mpdMinValue);
        EXPECT_EQ(1.0f, info.mpdMaxValue);
        EXPECT_EQ(row.label, Narrow(info.szLabel));
        EXPECT_EQ(0, info.szUnitText[0]);
    }
}

// A neutral value is the place of the default within 0 to 1, not the default in the adapter's own
// units. For kLong the adapter holds ten times the position, so 0.5 stands for a default of 5.0.
TEST_F(MediaParamsTest, NeutralValuesArePositionsOfTheDefaults) {
    MP_PARAMINFO info{};
    ASSERT_EQ(S_OK, params.GetParamInfo(CDXPluginInstance::kGain, &info));
    EXPECT_FLOAT_EQ(0.125f, info.mpdNeutralValue);
    ASSERT_EQ(S_OK, params.GetParamInfo(CDXPluginInstance::kLong, &info));
    EXPECT_FLOAT_EQ(0.5f, info.mpdNeutralValue);
    ASSERT_EQ(S_OK, params.GetParamInfo(CDXPluginInstance::kBypass, &info));
    EXPECT_EQ(0.0f, info.mpdNeutralValue);
}

TEST_F(MediaParamsTest, ParamTextHoldsLabelUnitAndAFinalZero) {
    WCHAR *text = nullptr;
    ASSERT_EQ(S_OK, params.GetParamText(CDXPluginInstance::kBypass, &text));
    EXPECT_EQ("Bypass", Narrow(text));
    // "Bypass" fills characters 0 to 5 and character 6 ends it. The unit is empty, so character 7
    // is only its closing zero, and character 8 is the zero that ends the whole text.
    EXPECT_EQ(0, text[7]);
    EXPECT_EQ(0, text[8]);
    // The text is allocated for the caller, who has to free it with the COM task allocator.
    CoTaskMemFree(text);
}

TEST_F(MediaParamsTest, OnlyTheReferenceTimeFormatIsKnown) {
    DWORD count = 0;
    EXPECT_EQ(S_OK, params.GetNumTimeFormats(&count));
    EXPECT_EQ(1u, count);
    GUID format{};
    EXPECT_EQ(S_OK, params.GetSupportedTimeFormat(0, &format));
    EXPECT_TRUE(IsEqualGUID(GUID_TIME_REFERENCE, format));
    EXPECT_EQ(E_INVALIDARG, params.GetSupportedTimeFormat(1, &format));
    // Cleared so that the next check can pass only if the call writes the format itself. The
    // second argument, for the time data, may be null without the call failing.
    format = GUID_NULL;
    EXPECT_EQ(S_OK, params.GetCurrentTimeFormat(&format, nullptr));
    EXPECT_TRUE(IsEqualGUID(GUID_TIME_REFERENCE, format));
    EXPECT_EQ(S_OK, params.SetTimeFormat(GUID_TIME_REFERENCE, 0));
    EXPECT_EQ(E_INVALIDARG, params.SetTimeFormat(GUID_NULL, 0));
}

TEST_F(MediaParamsTest, BadArgumentsAreRefused) {
    const DWORD count = CDXPluginInstance::kCount;
    MP_DATA value = 0.0f;
    MP_PARAMINFO info{};
    WCHAR *text = nullptr;
    // The value, the record and this segment are valid on purpose: in the calls with an index past
    // the end, the index is then the only thing that can be refused.
    MP_ENVELOPE_SEGMENT segment = Segment(0, kSecond, 0.0f, 1.0f);
    struct CCase {
        const char *name;
        HRESULT expected;
        HRESULT actual;
    };
    // The calls run here, in the order of the rows, while the array is being built; the loop below
    // just compares results. A null array is accepted when the segment count is 0 and refused when
    // it is 1. A flush from 5 to 5 is an empty range and succeeds, while one from 2 to 1 fails.
    const CCase cases[] = {
        {"GetParam past the end", E_INVALIDARG, params.GetParam(count, &value)},
        {"GetParam without out", E_POINTER, params.GetParam(0, nullptr)},
        {"SetParam past the end", E_INVALIDARG, params.SetParam(count, 0.5f)},
        {"AddEnvelope past the end", E_INVALIDARG, params.AddEnvelope(count, 1, &segment)},
        {"AddEnvelope of no segments", S_OK, params.AddEnvelope(1, 0, nullptr)},
        {"AddEnvelope of an unreadable array", E_POINTER, params.AddEnvelope(1, 1, nullptr)},
        {"FlushEnvelope past the end", E_INVALIDARG, params.FlushEnvelope(count, 0, 1)},
        {"FlushEnvelope backwards", E_INVALIDARG, params.FlushEnvelope(1, 2, 1)},
        {"FlushEnvelope of an empty range", S_OK, params.FlushEnvelope(1, 5, 5)},
        {"GetParamCount without out", E_POINTER, params.GetParamCount(nullptr)},
        {"GetParamInfo past the end", E_INVALIDARG, params.GetParamInfo(count, &info)},
        {"GetParamInfo without out", E_POINTER, params.GetParamInfo(0, nullptr)},
        {"GetParamText past the end", E_INVALIDARG, params.GetParamText(count, &text)},
        {"GetParamText without out", E_POINTER, params.GetParamText(0, nullptr)},
        {"GetNumTimeFormats without out", E_POINTER, params.GetNumTimeFormats(nullptr)},
        {"GetCurrentTimeFormat without out", E_POINTER, params.GetCurrentTimeFormat(nullptr, nullptr)},
    };
    for (const CCase &c : cases)
        EXPECT_EQ(c.expected, c.actual) << c.name;
}

TEST_F(MediaParamsTest, SetParamClampsIntoTheRangeAndMovesTheAdapter) {
    struct CCase {
        float value;
        float stored;
    };
    // Not a number has no place in the range and ends up at the lower end, 0. For the others, 1.5
    // is held as 1.0 and reaches the adapter as 10.0, while 0.25 passes unchanged and reaches it
    // as 2.5.
    const CCase cases[] = {
        {1.5f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.25f, 0.25f}};
    params.SetUICallback(&instance.callback);
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.value);
        ASSERT_EQ(S_OK, params.SetParam(CDXPluginInstance::kLong, c.value));
        // Starts outside the range, so a read that leaves the variable untouched cannot be
        // mistaken for a stored 0.
        MP_DATA value = -1.0f;
        ASSERT_EQ(S_OK, params.GetParam(CDXPluginInstance::kLong, &value));
        EXPECT_EQ(c.stored, value);
        EXPECT_DOUBLE_EQ(10.0 * c.stored, instance.Adapter(CDXPluginInstance::kLong).GetValue());
    }
    // The host made these writes itself, so none of them may be reported back to it. The callback
    // was attached before the loop for this check.
    EXPECT_TRUE(instance.callback.calls.empty());
}

// A boolean holds the end its value takes: "Switch" through its adapter (beyond one half), the
// bypass as the plug-in switches it (from one half on).
TEST_F(MediaParamsTest, SetParamOfABooleanHoldsTheValueInUse) {
    struct CCase {
        DWORD index;
        float value;
        float stored;
    };
    // The order makes the writes real changes: "Switch" at 0.5 has to turn off what 0.694 turned
    // on, and 1.0 turns it on again. The bypass starts at 0, goes on at exactly 0.5 and off again
    // just below it.
    const CCase cases[] = {
        {CDXPluginInstance::kSwitch, 0.694f, 1.0f},  {CDXPluginInstance::kSwitch, 0.5f, 0.0f},
        {CDXPluginInstance::kSwitch, 1.0f, 1.0f},    {CDXPluginInstance::kBypass, 0.5f, 1.0f},
        {CDXPluginInstance::kBypass, 0.4999f, 0.0f},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " at " << c.value);
        ASSERT_EQ(S_OK, params.SetParam(c.index, c.value));
        MP_DATA value = -1.0f;
        ASSERT_EQ(S_OK, params.GetParam(c.index, &value));
        EXPECT_EQ(c.stored, value);
        // Compared exactly, because a boolean adapter must hold 0 or 1 and not a value near them,
        // such as the 0.694 that was written.
        EXPECT_EQ(static_cast<double>(c.stored), instance.Adapter(c.index).GetValue());
    }
}

TEST_F(MediaParamsTest, SetParamWithTheHeldValueLeavesTheAdapterAlone) {
    ASSERT_EQ(S_OK, params.SetParam(CDXPluginInstance::kGain, 0.5f));
    // The counter is attached after the first write, so the change from the default to 0.5 is not
    // counted. Only the repeated write could raise the count.
    WexelTest::CEventCounter changes(instance.Adapter(CDXPluginInstance::kGain).GetValueChangedEventProvider());
    ASSERT_EQ(S_OK, params.SetParam(CDXPluginInstance::kGain, 0.5f));
    EXPECT_EQ(0, changes.Take());
}

// The "OUT:" parameters are the effect's: the host reads them, and its writes are refused.
TEST_F(MediaParamsTest, HostWritesToOutputsAreRefused) {
    // Publishing is the effect's way to set an output. The refused write of 0.75 must leave this
    // 0.25 in place both for the host and in the adapter.
    instance.Adapter(CDXPluginInstance::kLevel).PublishValue(0.25);
    EXPECT_EQ(E_INVALIDARG, params.SetParam(CDXPluginInstance::kLevel, 0.75f));
    MP_DATA value = 0.0f;
    ASSERT_EQ(S_OK, params.GetParam(CDXPluginInstance::kLevel, &value));
    EXPECT_FLOAT_EQ(0.25f, value);
    EXPECT_DOUBLE_EQ(0.25, instance.Adapter(CDXPluginInstance::kLevel).GetValue());
}

// A host that reads an "OUT:" parameter reads the effect's outputs: the effect must compute them.
TEST_F(MediaParamsTest, AHostReadingAnOutputIsAReaderOfTheEffectsOutputs) {
    Wexel::Audio::Plugin::CDisplayReaders readers;
    params.SetDisplayReaders(&readers);
    MP_DATA value = 0.0f;
    // Everything that must not count as reading an output comes first: reads of inputs and of the
    // bypass, the record of the output, a read with a bad index, and an update of the neutral
    // values. Once an output has been read, the check for no readers could no longer show
    // anything.
    for (DWORD index : {CDXPluginInstance::kBypass, CDXPluginInstance::kGain, CDXPluginInstance::kSwitch})
        ASSERT_EQ(S_OK, params.GetParam(index, &value));
    MP_PARAMINFO info{};
    ASSERT_EQ(S_OK, params.GetParamInfo(CDXPluginInstance::kLevel, &info));
    EXPECT_EQ(E_INVALIDARG, params.GetParam(CDXPluginInstance::kCount, &value));
    params.UpdateNeutralValues();
    EXPECT_FALSE(readers.HasReaders()) << "only a host reading an output value counts";
    ASSERT_EQ(S_OK, params.GetParam(CDXPluginInstance::kLevel, &value));
    EXPECT_TRUE(readers.HasReaders());
    // Detached before the test ends, because the local readers object is destroyed earlier than
    // the fixture that owns the parameters.
    params.SetDisplayReaders(nullptr);
}

// Curves are jump, linear, square, inverse square and sine; values are finite. A call with one
// segment otherwise is refused whole, for one parameter or for all of them.
TEST_F(MediaParamsTest, AddEnvelopeRefusesUnknownCurvesAndNonFiniteValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct CCase {
        const char *name;
        MP_ENVELOPE_SEGMENT bad;
    };
    // The refused curve numbers lie below, between and above the values of the known curves, so a
    // plain range check would let 3 through. Not-a-number and infinity are tried at either end of
    // a segment.
    const CCase cases[] = {
        {"curve 0", Segment(0, kSecond, 0.0f, 1.0f, static_cast<MP_CURVE_TYPE>(0))},
        {"curve 3", Segment(0, kSecond, 0.0f, 1.0f, static_cast<MP_CURVE_TYPE>(3))},
        {"curve 32", Segment(0, kSecond, 0.0f, 1.0f, static_cast<MP_CURVE_TYPE>(32))},
        {"curve 99", Segment(0, kSecond, 0.0f, 1.0f, static_cast<MP_CURVE_TYPE>(99))},
        {"NaN start", Segment(0, kSecond, nan, 1.0f)},
        {"NaN end", Segment(0, kSecond, 0.0f, nan)},
        {"infinite start", Segment(0, kSecond, inf, 1.0f)},
        {"infinite end", Segment(0, kSecond, 0.0f, -inf)},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The good segment stands in front of the bad one. If segments were stored while they are
        // being checked, it would be left behind, and the counts below would not be 0.
        MP_ENVELOPE_SEGMENT segments[] = {Segment(0, kSecond / 2, 0.2f, 0.4f), c.bad};
        EXPECT_EQ(E_INVALIDARG, params.AddEnvelope(CDXPluginInstance::kGain, 2, segments));
        // The index with all bits set addresses every parameter at once.
        EXPECT_EQ(E_INVALIDARG, params.AddEnvelope(static_cast<DWORD>(-1), 2, segments));
        for (DWORD i = 0; i < CDXPluginInstance::kCount; ++i)
            EXPECT_EQ(0u, params.GetEnvelope(i).GetSegmentCount()) << i;
    }
    for (const MP_CURVE_TYPE curve :
         {MP_CURVE_JUMP, MP_CURVE_LINEAR, MP_CURVE_SQUARE, MP_CURVE_INVSQUARE, MP_CURVE_SINE}) {
        MP_ENVELOPE_SEGMENT segment = Segment(0, kSecond, 0.0f, 1.0f, curve);
        EXPECT_EQ(S_OK, params.AddEnvelope(CDXPluginInstance::kGain, 1, &segment)) << curve;
    }
}

// An envelope whose values leave the range plays them at its ends: the host reads, and the adapter
// takes, the same position, and the ramps the processor draws from it stay within the range.
TEST_F(MediaParamsTest, EnvelopeValuesOutsideTheRangeAreHeldAtItsEnds) {
    // The ends are held at 0 and 1 for the first segment, and at 1 and 0.5 for the second.
    // Position 44099 is one sample before the first segment's end, so it gives 44099/44100, about
    // 0.99998, which the tolerance of 1e-4 takes as 1.
    MP_ENVELOPE_SEGMENT segments[] = {Segment(0, kSecond, -2.0f, 1e30f), Segment(kSecond, 2 * kSecond, 3.0f, 0.5f)};
    ASSERT_EQ(S_OK, params.AddEnvelope(CDXPluginInstance::kLong, 2, segments));
    const struct {
        int64_t position;
        float expected;
    } cases[] = {{0, 0.0f}, {44099, 1.0f}, {44100, 1.0f}, {88200, 0.5f}};
    for (const auto &c : cases) {
        ASSERT_EQ(S_OK, params.UpdateValuesAt(c.position));
        MP_DATA value = -1.0f;
        ASSERT_EQ(S_OK, params.GetParam(CDXPluginInstance::kLong, &value));
        EXPECT_NEAR(c.expected, value, 1e-4) << c.position;
        EXPECT_NEAR(10.0 * c.expected, instance.Adapter(CDXPluginInstance::kLong).GetValue(), 1e-3) << c.position;
    }
}

// The media parameters are one object with the filter: every identifier, IUnknown included, is
// answered by the filter's controlling unknown.
TEST_F(MediaParamsTest, QueryForIUnknownAnswersTheFiltersIdentity) {
    IUnknown *unknown = nullptr;
    // The cast names the interface whose QueryInterface is called. COM requires that a query for
    // IUnknown gives the same pointer from whichever interface of an object it starts, so the
    // answer must be the outer object.
    ASSERT_EQ(S_OK,
              static_cast<IMediaParams &>(params).QueryInterface(IID_IUnknown, reinterpret_cast<void **>(&unknown)));
    EXPECT_EQ(static_cast<IUnknown *>(&instance.outer), unknown);
    // A successful query adds a reference, which the test has to give back; the same holds for the
    // parameter info below.
    unknown->Release();
    IMediaParamInfo *info = nullptr;
    ASSERT_EQ(S_OK, static_cast<IMediaParams &>(params).QueryInterface(IID_IMediaParamInfo,
                                                                       reinterpret_cast<void **>(&info)));
    EXPECT_EQ(static_cast<IMediaParamInfo *>(&params), info);
    info->Release();
    EXPECT_EQ(E_POINTER, static_cast<IMediaParams &>(params).QueryInterface(IID_IUnknown, nullptr));
}

TEST_F(MediaParamsTest, AnEnvelopeForEveryParameterMovesTheAdaptersAsPlaybackEntersIt) {
    MP_ENVELOPE_SEGMENT segment = Segment(0, kSecond, 0.2f, 0.6f);
    ASSERT_EQ(S_OK, params.AddEnvelope(static_cast<DWORD>(-1), 1, &segment));
    for (DWORD i = 0; i < CDXPluginInstance::kCount; ++i)
        EXPECT_EQ(1u, params.GetEnvelope(i).GetSegmentCount()) << i;

    // Sample 22050 is half a second and so the middle of the segment: 0.2 + 0.5 * 0.4 = 0.4. The
    // gain adapter takes that as it is, and the adapter of kLong takes ten times as much, 4.0.
    ASSERT_EQ(S_OK, params.UpdateValuesAt(22050));
    EXPECT_NEAR(0.4, instance.Adapter(CDXPluginInstance::kGain).GetValue(), 1e-6);
    EXPECT_NEAR(4.0, instance.Adapter(CDXPluginInstance::kLong).GetValue(), 1e-5);

    ASSERT_EQ(S_OK, params.FlushEnvelope(static_cast<DWORD>(-1), 0, kSecond));
    for (DWORD i = 0; i < CDXPluginInstance::kCount; ++i)
        EXPECT_EQ(0u, params.GetEnvelope(i).GetSegmentCount()) << i;
}

TEST_F(MediaParamsTest, NextChangePointIsTheFirstSegmentEdgeOfAnyEnvelope) {
    EXPECT_EQ(WexelExt::DXPlugin::CParamEnvelope::kNoChangePoint, params.NextChangePoint(0)) << "no segment anywhere";

    // At 44100 Hz: 100 samples are 22676 units (rounded to 100 samples).
    const REFERENCE_TIME hundred = 22676;
    // The gain has edges at samples 100, 300 and 600, the mix at 200 and 400. The answer is the
    // nearest edge of either one strictly after the position: after 100 it is the mix's 200, after
    // 250 the gain's 300, and after 600 there is none.
    MP_ENVELOPE_SEGMENT segments[] = {Segment(hundred, 3 * hundred, 0.0f, 1.0f),
                                      Segment(3 * hundred, 6 * hundred, 1.0f, 0.0f)};
    ASSERT_EQ(S_OK, params.AddEnvelope(CDXPluginInstance::kGain, 2, segments));
    MP_ENVELOPE_SEGMENT mix = Segment(2 * hundred, 4 * hundred, 0.0f, 1.0f);
    ASSERT_EQ(S_OK, params.AddEnvelope(CDXPluginInstance::kMix, 1, &mix));

    const struct {
        int64_t after;
        int64_t next;
    } cases[] = {{0, 100}, {99, 100}, {100, 200}, {250, 300}, {300, 400}, {400, 600}, {599, 600},
                 {600, WexelExt::DXPlugin::CParamEnvelope::kNoChangePoint}};
    for (const auto &c : cases)
        EXPECT_EQ(c.next, params.NextChangePoint(c.after)) << "after " << c.after;
}

TEST_F(MediaParamsTest, UpdateNeutralValuesPublishesTheCurrentValues) {
    ASSERT_EQ(S_OK, params.SetParam(CDXPluginInstance::kMix, 0.875f));
    params.UpdateNeutralValues();
    MP_PARAMINFO info{};
    ASSERT_EQ(S_OK, params.GetParamInfo(CDXPluginInstance::kMix, &info));
    // An exact comparison works because 0.875 has an exact binary form. The neutral value has
    // moved from the default to the value in use.
    EXPECT_EQ(0.875f, info.mpdNeutralValue);
}

TEST_F(MediaParamsTest, EditsOnThePluginSideReachTheHostAsOneGestureWithoutEcho) {
    params.SetUICallback(&instance.callback);
    // The local name is gain, but the adapter is that of kLong, so setting 2.5 here is 0.25 to the
    // host.
    WexelExt::DXPlugin::CDXParamAdapter &gain = instance.Adapter(CDXPluginInstance::kLong);
    WexelTest::CEventCounter changes(gain.GetValueChangedEventProvider());

    // Captures nest: only the outer pair of Capture and Release begins and ends the gesture for
    // the host, and the inner pair adds no second beginning or end.
    gain.Capture();
    gain.Capture();
    gain.SetValue(2.5);
    gain.SetValue(2.5);
    gain.Release();
    gain.Release();

    const auto &calls = instance.callback.calls;
    ASSERT_EQ(5u, calls.size());
    // The first change carries 0.5, the value held before the edit, and both later ones carry
    // 0.25. The host thus hears of 0.25 twice, while the adapter's own changed event fires only
    // once.
    const char kinds[] = {'b', 'c', 'c', 'c', 'e'};
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(kinds[i], calls[i].kind) << i;
        EXPECT_EQ(std::vector<DWORD>{CDXPluginInstance::kLong}, calls[i].indices) << i;
    }
    EXPECT_FLOAT_EQ(0.5f, calls[1].values[0]);
    EXPECT_FLOAT_EQ(0.25f, calls[2].values[0]);
    EXPECT_FLOAT_EQ(0.25f, calls[3].values[0]);
    EXPECT_EQ(1, changes.Take());
    EXPECT_DOUBLE_EQ(2.5, gain.GetValue());
    MP_DATA value = 0.0f;
    params.GetParam(CDXPluginInstance::kLong, &value);
    EXPECT_FLOAT_EQ(0.25f, value);
    EXPECT_FALSE(params.GetEnvelope(CDXPluginInstance::kLong).IsCaptured());
}

TEST_F(MediaParamsTest, CaptureOfAnIndexPastTheEndFailsWithoutTheHost) {
    params.SetUICallback(&instance.callback);
    // The valid index comes first and is captured although the call as a whole fails. A caller
    // that gets E_FAIL must therefore still end the capture with the same list, or parameter 1
    // stays captured.
    DWORD indices[] = {1, CDXPluginInstance::kCount};
    EXPECT_EQ(E_FAIL, params.ParamsBeginCapture(indices, 2, nullptr));
    EXPECT_TRUE(params.GetEnvelope(1).IsCaptured());
    EXPECT_EQ(E_FAIL, params.ParamsEndCapture(indices, 2, nullptr));
    EXPECT_FALSE(params.GetEnvelope(1).IsCaptured());
    EXPECT_TRUE(instance.callback.calls.empty());
}

// An output moves while the effect runs, without a user's gesture. The host gets the new value
// only when it reads the parameter.
TEST_F(MediaParamsTest, PublishedOutputValuesDoNotCallTheHost) {
    params.SetUICallback(&instance.callback);
    instance.Adapter(CDXPluginInstance::kLevel).PublishValue(0.5);
    MP_DATA value = 0.0f;
    params.GetParam(CDXPluginInstance::kLevel, &value);
    EXPECT_FLOAT_EQ(0.5f, value);
    EXPECT_TRUE(instance.callback.calls.empty());
}

// Each of the first three arguments is null in turn. A failed creation leaves the caller's pointer
// null, so there is nothing to release afterwards.
TEST_F(MediaParamsTest, CreationNeedsTheFilterAndItsEffect) {
    WexelExt::DXPlugin::CMediaParams *created = nullptr;
    EXPECT_EQ(E_POINTER,
              WexelExt::DXPlugin::CMediaParams::Create(nullptr, &instance.outer, instance.dsp, nullptr, nullptr));
    EXPECT_EQ(E_POINTER, WexelExt::DXPlugin::CMediaParams::Create(&created, nullptr, instance.dsp, nullptr, nullptr));
    EXPECT_EQ(E_POINTER,
              WexelExt::DXPlugin::CMediaParams::Create(&created, &instance.outer, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, created);
}

} // namespace

} // namespace MediaParamsTest
