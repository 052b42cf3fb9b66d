/*
 * Tests the curve of one automated parameter over time: a sorted list of segments that is
 * evaluated at a time and yields a value, a slope and a curvature per sample. Evaluation moves
 * state along, because the latest time decides which segments count as played, and entering a
 * segment ends a value set by hand. Two values are therefore told apart, the one the segments give
 * and the one currently in force, which differ while a manual or captured value holds. The later
 * tests cover growth of the list, extreme times, change points in samples and a host thread that
 * edits during evaluation.
 */
#include "WexelExt/DXPlugin/ParamEnvelope.h"

#include "Audio/DSP/Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

namespace ParamEnvelopeTest {

using WexelExt::DXPlugin::CParamEnvelope;

namespace {

constexpr REFERENCE_TIME kSecond = 10000000;
// A time t falls on sample t * 44100 / 10000000, so one sample lasts about 226.76 time units and
// most samples do not start on a whole unit.
constexpr int kRate = 44100;

// The curve has no default here, so every test states the shape it relies on.
MP_ENVELOPE_SEGMENT Segment(REFERENCE_TIME start, REFERENCE_TIME end, float from, float to, MP_CURVE_TYPE curve) {
    MP_ENVELOPE_SEGMENT segment{};
    segment.rtStart = start;
    segment.rtEnd = end;
    segment.valStart = from;
    segment.valEnd = to;
    segment.iCurve = curve;
    return segment;
}

// The minimum stays 0 through the empty braces, which makes the range 0 to 1. The neutral value is
// what an envelope holds before anything else sets it.
MP_PARAMINFO Record(float neutral) {
    MP_PARAMINFO record{};
    record.mpType = MPT_FLOAT;
    record.mpdMaxValue = 1.0f;
    record.mpdNeutralValue = neutral;
    return record;
}

class ParamEnvelopeTest : public testing::Test {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on
    // with the segment missing.
    void Add(const MP_ENVELOPE_SEGMENT &segment) { ASSERT_EQ(S_OK, envelope.AddSegments(1, &segment)); }
    // Evaluates at t and returns the value in force, which is not always what the segments give;
    // tests that want the latter call GetValue afterwards. Each call also moves the played time.
    // EXPECT is used because ASSERT cannot stand in a function that returns a value.
    float At(REFERENCE_TIME t) {
        EXPECT_EQ(S_OK, envelope.UpdateAt(t, kRate));
        return envelope.GetCurrentValue();
    }

    CParamEnvelope envelope;
};

} // namespace

TEST_F(ParamEnvelopeTest, LinearSegmentGivesValueAndSlopePerSample) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    EXPECT_FLOAT_EQ(0.5f, At(kSecond / 2));
    // The slope is the change per sample, not per time unit: a rise of 1 over one second is
    // 1/44100, about 0.0000227.
    EXPECT_DOUBLE_EQ(1.0 / kRate, envelope.GetSlope());
    EXPECT_EQ(0.0, envelope.GetCurvature());
    EXPECT_TRUE(envelope.IsRampValid());
}

TEST_F(ParamEnvelopeTest, CurvesFollowTheirShapeAcrossTheSegment) {
    struct Case {
        MP_CURVE_TYPE curve;
        double (*shape)(double x);
    };
    // At a quarter of the segment the square gives 0.0625, the inverse square 0.4375 and the sine
    // about 0.146, so no shape can pass for another. All of them run from 0 to 1.
    const Case cases[] = {
        {MP_CURVE_SQUARE, [](double x) { return x * x; }},
        {MP_CURVE_INVSQUARE, [](double x) { return 1.0 - (1.0 - x) * (1.0 - x); }},
        {MP_CURVE_SINE, [](double x) { return (std::sin((x - 0.5) * 3.14159265358979323846) + 1.0) / 2.0; }},
    };
    for (const Case &c : cases) {
        // A new envelope for each curve, since the segments cover the same second and would
        // otherwise lie on top of each other in one list.
        CParamEnvelope curve;
        const MP_ENVELOPE_SEGMENT segment = Segment(0, kSecond, 0.0f, 1.0f, c.curve);
        curve.AddSegments(1, &segment);
        for (double x : {0.0, 0.25, 0.5, 0.8, 1.0}) {
            curve.UpdateAt(static_cast<REFERENCE_TIME>(x * kSecond), kRate);
            EXPECT_NEAR(c.shape(x), curve.GetCurrentValue(), 1e-6) << "curve " << c.curve << " at " << x;
        }
    }
}

TEST_F(ParamEnvelopeTest, QuadraticRampsPredictTheCurveSampleBySample) {
    // Value, slope and curvature at t describe the parabola: v(t + k) = v + k s + k(k-1)/2 q.
    for (MP_CURVE_TYPE curve : {MP_CURVE_SQUARE, MP_CURVE_INVSQUARE}) {
        CParamEnvelope envelope;
        const MP_ENVELOPE_SEGMENT segment = Segment(0, kSecond / 100, 0.2f, 0.9f, curve); // 441 samples
        envelope.AddSegments(1, &segment);
        // 25000 units are a quarter of the segment, 110.25 samples in. The square curve stands
        // there at 0.2 + 0.7 * 0.0625 = 0.24375; 100 samples later it is at about 0.359, which
        // value, slope and curvature must predict.
        const REFERENCE_TIME t = kSecond / 400;
        envelope.UpdateAt(t, kRate);
        const double v = envelope.GetValue(), s = envelope.GetSlope(), q = envelope.GetCurvature();
        EXPECT_TRUE(envelope.IsRampValid());
        // A second envelope supplies the true values, so evaluating further on does not disturb
        // the one that made the prediction.
        CParamEnvelope later;
        later.AddSegments(1, &segment);
        for (int k : {1, 10, 100}) {
            // Adding 0.5 before the cast rounds to the nearest time unit: one sample is 226.76
            // units and becomes 227.
            later.UpdateAt(t + static_cast<REFERENCE_TIME>(k * 1e7 / kRate + 0.5), kRate);
            EXPECT_NEAR(later.GetValue(), v + k * s + k * (k - 1) / 2.0 * q, 2e-4) << "curve " << curve << " +" << k;
        }
    }
}

TEST_F(ParamEnvelopeTest, SineSegmentHasNoRampAndKeepsThePreviousSlopes) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(2 * kSecond, 3 * kSecond, 0.2f, 0.6f, MP_CURVE_SINE));
    // Evaluated in the linear segment first, so that there is a slope of 1/44100 to keep. In the
    // sine segment the value is right, but slope and curvature are left over from earlier, so a
    // caller must ask IsRampValid before using them.
    At(kSecond / 2);
    const double slope = envelope.GetSlope();
    EXPECT_FLOAT_EQ(0.2f, At(2 * kSecond));
    EXPECT_FLOAT_EQ(0.4f, At(2 * kSecond + kSecond / 2));
    EXPECT_FALSE(envelope.IsRampValid());
    EXPECT_EQ(slope, envelope.GetSlope());
    EXPECT_FLOAT_EQ(0.6f, At(3 * kSecond));
}

TEST_F(ParamEnvelopeTest, SegmentValuesAreHeldWithinTheRecordsRange) {
    MP_PARAMINFO record = Record(0.5f);
    record.mpdMinValue = 0.25f;
    record.mpdMaxValue = 0.75f;
    // The record comes before the segments because its range, 0.25 to 0.75 here, limits the values
    // that get stored. The copy read back below shows the limited ends, not the -3 and 1e30 that
    // were passed in.
    envelope.SetParamRecord(record);
    Add(Segment(0, kSecond, -3.0f, 1e30f, MP_CURVE_LINEAR));
    Add(Segment(kSecond, 2 * kSecond, 0.5f, 2.0f, MP_CURVE_SQUARE));
    EXPECT_FLOAT_EQ(0.25f, At(0));
    EXPECT_FLOAT_EQ(0.75f, At(kSecond - 1));
    // Where one segment ends and the next begins, the one that starts there wins: 0.5 and not the
    // 0.75 of the first.
    EXPECT_FLOAT_EQ(0.5f, At(kSecond));
    EXPECT_FLOAT_EQ(0.75f, At(2 * kSecond));
    MP_ENVELOPE_SEGMENT stored[2];
    DWORD count = 2;
    ASSERT_EQ(S_OK, envelope.CopySegments(&count, stored));
    EXPECT_EQ(0.25f, stored[0].valStart);
    EXPECT_EQ(0.75f, stored[0].valEnd);
}

TEST_F(ParamEnvelopeTest, JumpReachesItsEndValueOnlyAfterTheEndTime) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_JUMP));
    EXPECT_EQ(0.0f, At(0));
    // The end time still belongs to the segment, so the start value holds there. One time unit
    // later the segment is over and its end value applies.
    EXPECT_EQ(0.0f, At(kSecond));
    EXPECT_EQ(1.0f, At(kSecond + 1));
    EXPECT_EQ(0.0, envelope.GetSlope());
}

TEST_F(ParamEnvelopeTest, EmptySegmentGivesItsStartValue) {
    // Start and end are the same time, so there is no length to divide by; the start value is the
    // answer.
    Add(Segment(kSecond, kSecond, 0.3f, 0.7f, MP_CURVE_LINEAR));
    EXPECT_FLOAT_EQ(0.3f, At(kSecond));
}

TEST_F(ParamEnvelopeTest, TimesOutsideSegmentsHoldWhatIsThere) {
    envelope.SetParamRecord(Record(0.25f));
    Add(Segment(kSecond, 2 * kSecond, 0.0f, 0.5f, MP_CURVE_LINEAR));
    Add(Segment(3 * kSecond, 4 * kSecond, 0.9f, 1.0f, MP_CURVE_LINEAR));
    // None of the times in this test lies inside a segment. GetValue follows the list, from 0.25
    // to 0.5 to 1.0, while the current value stays at the neutral 0.25, because only entering a
    // segment takes over from it.
    At(kSecond / 2);
    EXPECT_FLOAT_EQ(0.25f, envelope.GetValue()) << "before every segment: unchanged";
    At(2 * kSecond + kSecond / 2);
    EXPECT_FLOAT_EQ(0.5f, envelope.GetValue()) << "in a gap: the earlier one's end value";
    EXPECT_EQ(0.0, envelope.GetSlope());
    At(10 * kSecond);
    EXPECT_FLOAT_EQ(1.0f, envelope.GetValue()) << "after the last one: its end value";
    EXPECT_FLOAT_EQ(0.25f, envelope.GetCurrentValue()) << "no segment entered: the held value stays current";
}

TEST_F(ParamEnvelopeTest, ManualValueHoldsUntilPlaybackEntersASegment) {
    Add(Segment(kSecond, 2 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    envelope.SetManualValue(0.7f);
    EXPECT_FLOAT_EQ(0.7f, At(kSecond / 2));
    EXPECT_FLOAT_EQ(0.7f, At(3 * kSecond)) << "after the last segment";
    EXPECT_TRUE(envelope.IsManual());
    // The time may go back, here from 3 s to 1.5 s. The middle of the segment gives 0.5, and from
    // then on the manual value no longer holds.
    EXPECT_FLOAT_EQ(0.5f, At(kSecond + kSecond / 2));
    EXPECT_FALSE(envelope.IsManual());
}

TEST_F(ParamEnvelopeTest, CapturedParameterKeepsItsManualValueWhileSegmentsPlay) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    envelope.SetManualValue(0.1f);
    // While captured, the value in force stays at the manual 0.1 even though the segment is
    // entered and gives 0.5. The entry is remembered: ending the capture switches to 0.5 at once,
    // without another evaluation.
    envelope.SetCaptured(true);
    EXPECT_FLOAT_EQ(0.1f, At(kSecond / 2));
    EXPECT_FLOAT_EQ(0.5f, envelope.GetValue());
    float current = 0.0f;
    EXPECT_EQ(S_OK, envelope.GetCurrentValue(&current));
    EXPECT_FLOAT_EQ(0.1f, current);
    envelope.SetCaptured(false);
    EXPECT_FLOAT_EQ(0.5f, envelope.GetCurrentValue()) << "a segment was entered during the gesture";
    EXPECT_EQ(E_POINTER, envelope.GetCurrentValue(nullptr));
}

TEST_F(ParamEnvelopeTest, IdleEnvelopeTurnsItsValueIntoAManualOne) {
    envelope.SetParamRecord(Record(0.3f));
    EXPECT_TRUE(envelope.IsManual());
    EXPECT_FLOAT_EQ(0.3f, envelope.GetCurrentValue());
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    EXPECT_FLOAT_EQ(0.5f, At(kSecond / 2));
    // The flush removes the only segment. The value last played, 0.5, becomes the manual one, so
    // the parameter falls back neither to the neutral 0.3 nor to 0.
    EXPECT_EQ(S_OK, envelope.Flush(0, 2 * kSecond));
    EXPECT_EQ(0u, envelope.GetSegmentCount());
    EXPECT_TRUE(envelope.IsManual());
    EXPECT_FLOAT_EQ(0.5f, envelope.GetCurrentValue()) << "the host reads the same value as before the flush";
}

TEST_F(ParamEnvelopeTest, FlushKeepsSegmentsThatOnlyTouchTheRange) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(2 * kSecond, 3 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(4 * kSecond, 5 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    // The first segment ends exactly where the range starts, and the second starts exactly where
    // it ends; neither overlaps it. With the range one unit longer, the second overlaps by that
    // unit and goes as a whole instead of being cut.
    envelope.Flush(kSecond, 2 * kSecond);
    EXPECT_EQ(3u, envelope.GetSegmentCount());
    envelope.Flush(kSecond, 2 * kSecond + 1);
    MP_ENVELOPE_SEGMENT kept[4];
    DWORD count = 4;
    ASSERT_EQ(S_OK, envelope.CopySegments(&count, kept));
    ASSERT_EQ(2u, count);
    EXPECT_EQ(0, kept[0].rtStart);
    EXPECT_EQ(4 * kSecond, kept[1].rtStart);
}

TEST_F(ParamEnvelopeTest, SegmentsAreSortedAndIdenticalOnesStoredOnce) {
    const MP_ENVELOPE_SEGMENT segments[] = {
        Segment(3 * kSecond, 4 * kSecond, 0.5f, 0.6f, MP_CURVE_LINEAR),
        Segment(kSecond, 2 * kSecond, 0.1f, 0.2f, MP_CURVE_LINEAR),
        Segment(3 * kSecond, 4 * kSecond, 0.5f, 0.6f, MP_CURVE_LINEAR),
    };
    // The repeat is dropped both within one call and across calls: four segments are passed in and
    // two are stored, the earlier one first.
    envelope.AddSegments(3, segments);
    envelope.AddSegments(1, &segments[1]);
    MP_ENVELOPE_SEGMENT stored[4];
    DWORD count = 4;
    envelope.CopySegments(&count, stored);
    ASSERT_EQ(2u, count);
    EXPECT_EQ(kSecond, stored[0].rtStart);
    EXPECT_EQ(3 * kSecond, stored[1].rtStart);
    // The count goes in as the room in the array and comes out as the number copied, so with room
    // for one the second segment is left out.
    count = 1;
    envelope.CopySegments(&count, stored);
    EXPECT_EQ(1u, count);
}

// Segments in front of the one playing at the latest evaluated time can never be found again: the
// next change drops them, whatever it adds; a flush starts the count of played time again.
TEST_F(ParamEnvelopeTest, PlayedSegmentsGoWithTheNextChange) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(kSecond, 2 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(2 * kSecond, 3 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    // 2.5 s lies in the third segment, so the first two are played. They stay until the next Add,
    // which leaves the one starting at 2 s and the new one at 5 s.
    At(2 * kSecond + kSecond / 2);
    EXPECT_EQ(3u, envelope.GetSegmentCount()) << "playing drops nothing by itself";
    Add(Segment(5 * kSecond, 6 * kSecond, 1.0f, 0.0f, MP_CURVE_LINEAR));
    MP_ENVELOPE_SEGMENT stored[4];
    DWORD count = 4;
    envelope.CopySegments(&count, stored);
    ASSERT_EQ(2u, count);
    EXPECT_EQ(2 * kSecond, stored[0].rtStart);
    EXPECT_EQ(5 * kSecond, stored[1].rtStart);
    EXPECT_FLOAT_EQ(0.75f, At(2 * kSecond + 3 * kSecond / 4)) << "the segment playing stays";
    EXPECT_FLOAT_EQ(1.0f, At(4 * kSecond));

    // The time has reached 4 s. Without the restart that a flush brings, the segment added next,
    // from 0 to 1 s, would count as played already.
    envelope.Flush(5 * kSecond, 6 * kSecond);
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    EXPECT_EQ(2u, envelope.GetSegmentCount()) << "after a flush nothing counts as played";
    EXPECT_FLOAT_EQ(0.5f, At(kSecond / 2));
}

// A host writes an envelope from start to end, one segment per call: the memory the host's thread
// takes grows with the segments, not with their square (each call used to copy the whole list:
// 10,000 segments took 0.56 s, 40,000 took 10.9 s). What is appended is found as before.
TEST_F(ParamEnvelopeTest, SegmentsAddedOnePerCallTakeLinearWorkOverall) {
    constexpr int kSegments = 10000;
    // The counter belongs to the calling thread, so both readings have to be taken here, around
    // the loop alone.
    const long long before = DSPTest::GetThreadAllocatedBytes();
    for (int i = 0; i < kSegments; ++i) {
        const float value = static_cast<float>(i % 100) / 100.0f;
        Add(Segment(i * kSecond, (i + 1) * kSecond, value, value, MP_CURVE_LINEAR));
    }
    const long long taken = DSPTest::GetThreadAllocatedBytes() - before;
    // The limit is room for 64 segments per call, 640,000 in all. Copying the whole list on each
    // call would take about 50 million.
    EXPECT_LT(taken, 64LL * kSegments * static_cast<long long>(sizeof(MP_ENVELOPE_SEGMENT) + sizeof(REFERENCE_TIME)))
        << "bytes taken for " << kSegments << " segments";
    ASSERT_EQ(static_cast<DWORD>(kSegments), envelope.GetSegmentCount());
    for (int i : {0, 1, 99, 4321, kSegments - 1}) {
        // The index equals i because nothing has been dropped yet: evaluating moves the played
        // time, but the list is not changed inside this loop. For 4321 the value is 0.21 and the
        // next edge is the start of second 4322.
        EXPECT_EQ(i, envelope.FindSegment(i * kSecond + kSecond / 2)) << i;
        EXPECT_FLOAT_EQ(static_cast<float>(i % 100) / 100.0f, At(i * kSecond + kSecond / 2)) << i;
        EXPECT_EQ((i + 1) * int64_t{kRate}, envelope.NextChangePoint(i * int64_t{kRate}, kRate)) << i;
    }
    // Played segments go once they are half of the list: appending goes on meanwhile.
    const DWORD count = envelope.GetSegmentCount();
    // The loop ended at 9999.5 s, so all but the last of the old segments are played, far more
    // than half.
    Add(Segment(kSegments * kSecond, (kSegments + 1) * kSecond, 1.0f, 1.0f, MP_CURVE_JUMP));
    EXPECT_LT(envelope.GetSegmentCount(), count) << "the played half went";
    EXPECT_FLOAT_EQ(1.0f, At((kSegments + 2) * kSecond));
}

// Times span the whole signed 64-bit range; a segment from the first to the last time ramps across
// it instead of overflowing the distance between its ends.
TEST_F(ParamEnvelopeTest, ASegmentOverEveryTimeRampsWithoutOverflow) {
    // The distance between the ends is 2^64 - 1 units, which does not fit a signed 64-bit number.
    // Time 0 lies in the middle and gives 0.5. The slope is tiny, about 1.2e-17 per sample, so
    // only its sign is checked.
    Add(Segment(INT64_MIN, INT64_MAX, 0.0f, 1.0f, MP_CURVE_LINEAR));
    EXPECT_FLOAT_EQ(0.0f, At(INT64_MIN));
    EXPECT_NEAR(0.5f, At(0), 1e-6);
    EXPECT_GT(envelope.GetSlope(), 0.0);
    EXPECT_FLOAT_EQ(1.0f, At(INT64_MAX));
}

TEST_F(ParamEnvelopeTest, FindSegmentPicksTheSegmentStartingAtOrBeforeTheTime) {
    EXPECT_EQ(-1, envelope.FindSegment(0));
    for (int i = 0; i < 5; ++i) {
        // The segments last one second each, with gaps of a second between them, and start at 1,
        // 3, 5, 7 and 9 s.
        Add(Segment(2 * i * kSecond + kSecond, 2 * i * kSecond + 2 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    }
    // Only the starts decide. At 2 s plus one unit segment 0 is over but still found, as is
    // segment 4 at 100 s, so a caller has to compare the end itself. Before the first start the
    // answer is -1.
    const struct {
        REFERENCE_TIME t;
        int index;
    } cases[] = {{0, -1},          {kSecond, 0},     {kSecond + 5, 0},     {2 * kSecond + 1, 0}, {3 * kSecond, 1},
                 {8 * kSecond, 3}, {9 * kSecond, 4}, {9 * kSecond + 1, 4}, {100 * kSecond, 4}};
    for (const auto &c : cases) {
        EXPECT_EQ(c.index, envelope.FindSegment(c.t)) << "at " << c.t;
    }
}

TEST_F(ParamEnvelopeTest, EmptyEnvelopeEvaluationChangesNothing) {
    envelope.SetManualValue(0.4f);
    EXPECT_FLOAT_EQ(0.4f, At(kSecond));
    EXPECT_TRUE(envelope.IsManual());
    // With a count of 0 the array is not needed and may be null; with a count of 1 a null array is
    // refused.
    EXPECT_EQ(S_OK, envelope.AddSegments(0, nullptr));
    EXPECT_EQ(E_POINTER, envelope.AddSegments(1, nullptr));
}

TEST_F(ParamEnvelopeTest, NextChangePointIsTheFirstSegmentEdgeAfterThePosition) {
    EXPECT_EQ(CParamEnvelope::kNoChangePoint, envelope.NextChangePoint(-1, kRate)) << "no segments";
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(2 * kSecond, 3 * kSecond, 0.0f, 1.0f, MP_CURVE_SQUARE));
    // Overlapping segments: the ends are not in the order of the starts.
    Add(Segment(kSecond / 2, 4 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    // The edges are at samples 0, 22050, 44100, 88200, 132300 and 176400. Only an edge strictly
    // after the position counts, so the one at 0 is found from -1. The last edge belongs to the
    // segment that starts second, so looking at the last segment alone would miss it.
    const struct {
        int64_t after;
        int64_t next;
    } cases[] = {
        {-1, 0},        {0, 22050},     {22049, 22050},  {22050, 44100},   {44099, 44100},
        {44100, 88200}, {88199, 88200}, {88200, 132300}, {132300, 176400}, {176400, CParamEnvelope::kNoChangePoint},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.next, envelope.NextChangePoint(c.after, kRate)) << "after " << c.after;
    EXPECT_EQ(24000, envelope.NextChangePoint(0, 48000)) << "the edges at the rate given";

    CParamEnvelope rounded;
    const MP_ENVELOPE_SEGMENT segment = Segment(113, 340, 0.0f, 1.0f, MP_CURVE_LINEAR); // 0.498, 1.499 samples
    rounded.AddSegments(1, &segment);
    EXPECT_EQ(1, rounded.NextChangePoint(0, kRate)) << "each edge rounded to the nearest sample";
    EXPECT_EQ(0, rounded.NextChangePoint(-1, kRate));
}

// The streaming thread evaluates and looks for change points while a host thread replaces the
// segments over and over: every value it reads is one of the segments' (no torn or freed list).
TEST_F(ParamEnvelopeTest, StreamingReadsWhileTheHostReplacesTheSegments) {
    // The neutral 0.5 is neither of the two values the host writes, so it shows that no segment
    // has been played yet.
    envelope.SetParamRecord(Record(0.5f));
    std::atomic<bool> running{true};
    std::atomic<int> replaced{0};
    std::thread host([&] {
        for (int k = 0; running; ++k, ++replaced) {
            const float value = (k % 2) ? 0.25f : 0.75f;
            const MP_ENVELOPE_SEGMENT segments[] = {Segment(0, kSecond, value, value, MP_CURVE_LINEAR),
                                                    Segment(kSecond, 2 * kSecond, value, value, MP_CURVE_JUMP)};
            // Between the flush and the new segments the list is empty for a moment. The reader
            // then keeps the value it had, so this gap gives no further value to expect.
            envelope.Flush(0, 2 * kSecond);
            envelope.AddSegments(2, segments);
        }
    });
    // Until both threads have been at it together for a while, however they are scheduled.
    int evaluated = 0;
    // Runs at least 20000 rounds, then goes on until 2000 reads have met a host value. The limit
    // on replacements ends the wait if that never happens, and the last check then fails instead
    // of the test hanging.
    for (int k = 0; k < 20000 || (evaluated < 2000 && replaced < 10000000); ++k) {
        // Steps of 10 ms from 0 to 1.99 s, over and over, so both segments are read.
        const REFERENCE_TIME t = (k % 200) * kSecond / 100;
        envelope.UpdateAt(t, kRate);
        const float value = envelope.GetValue();
        if (value == 0.25f || value == 0.75f)
            ++evaluated;
        else
            EXPECT_EQ(0.5f, value) << "only the neutral value before any segment";
        const int64_t next = envelope.NextChangePoint(t * kRate / kSecond, kRate);
        // The segments have edges only at 0, 1 and 2 s, which are multiples of 44100 samples.
        EXPECT_TRUE(next == CParamEnvelope::kNoChangePoint || next % 44100 == 0) << next;
    }
    // Has to come before the join, because the host thread loops until it sees this.
    running = false;
    host.join();
    EXPECT_GE(evaluated, 2000);
}

} // namespace ParamEnvelopeTest
