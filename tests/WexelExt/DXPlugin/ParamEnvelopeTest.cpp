#include "WexelExt/DXPlugin/ParamEnvelope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ParamEnvelopeTest {

using WexelExt::DXPlugin::CParamEnvelope;

namespace {

constexpr REFERENCE_TIME kSecond = 10000000;
constexpr int kRate = 44100;
constexpr double kSamplesPerUnit = kRate * 1e-7;

MP_ENVELOPE_SEGMENT Segment(REFERENCE_TIME start, REFERENCE_TIME end, float from, float to, MP_CURVE_TYPE curve) {
    MP_ENVELOPE_SEGMENT segment{};
    segment.rtStart = start;
    segment.rtEnd = end;
    segment.valStart = from;
    segment.valEnd = to;
    segment.iCurve = curve;
    return segment;
}

MP_PARAMINFO Record(float neutral) {
    MP_PARAMINFO record{};
    record.mpType = MPT_FLOAT;
    record.mpdMaxValue = 1.0f;
    record.mpdNeutralValue = neutral;
    return record;
}

class ParamEnvelopeTest : public testing::Test {
protected:
    void Add(const MP_ENVELOPE_SEGMENT &segment) {
        ASSERT_EQ(S_OK, envelope.AddSegments(1, &segment, kSamplesPerUnit));
    }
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
    EXPECT_DOUBLE_EQ(1.0 / kRate, envelope.GetSlope());
    EXPECT_EQ(0.0, envelope.GetCurvature());
    EXPECT_TRUE(envelope.IsRampValid());
}

TEST_F(ParamEnvelopeTest, CurvesFollowTheirShapeAcrossTheSegment) {
    struct Case {
        MP_CURVE_TYPE curve;
        double (*shape)(double x);
    };
    const Case cases[] = {
        {MP_CURVE_SQUARE, [](double x) { return x * x; }},
        {MP_CURVE_INVSQUARE, [](double x) { return 1.0 - (1.0 - x) * (1.0 - x); }},
        {MP_CURVE_SINE, [](double x) { return (std::sin((x - 0.5) * 3.14159265358979323846) + 1.0) / 2.0; }},
    };
    for (const Case &c : cases) {
        CParamEnvelope curve;
        const MP_ENVELOPE_SEGMENT segment = Segment(0, kSecond, 0.0f, 1.0f, c.curve);
        curve.AddSegments(1, &segment, kSamplesPerUnit);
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
        envelope.AddSegments(1, &segment, kSamplesPerUnit);
        const REFERENCE_TIME t = kSecond / 400;
        envelope.UpdateAt(t, kRate);
        const double v = envelope.GetValue(), s = envelope.GetSlope(), q = envelope.GetCurvature();
        EXPECT_TRUE(envelope.IsRampValid());
        CParamEnvelope later;
        later.AddSegments(1, &segment, kSamplesPerUnit);
        for (int k : {1, 10, 100}) {
            later.UpdateAt(t + static_cast<REFERENCE_TIME>(k * 1e7 / kRate + 0.5), kRate);
            EXPECT_NEAR(later.GetValue(), v + k * s + k * (k - 1) / 2.0 * q, 2e-4) << "curve " << curve << " +" << k;
        }
    }
}

TEST_F(ParamEnvelopeTest, SineSegmentHasNoRampAndKeepsThePreviousSlopes) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(2 * kSecond, 3 * kSecond, 0.2f, 0.6f, MP_CURVE_SINE));
    At(kSecond / 2);
    const double slope = envelope.GetSlope();
    EXPECT_FLOAT_EQ(0.2f, At(2 * kSecond));
    EXPECT_FLOAT_EQ(0.4f, At(2 * kSecond + kSecond / 2));
    EXPECT_FALSE(envelope.IsRampValid());
    EXPECT_EQ(slope, envelope.GetSlope());
    EXPECT_FLOAT_EQ(0.6f, At(3 * kSecond));
}

TEST_F(ParamEnvelopeTest, UnknownCurveCodesAreEvaluatedAsSine) {
    Add(Segment(0, kSecond, 0.2f, 0.6f, static_cast<MP_CURVE_TYPE>(0x40)));
    EXPECT_FLOAT_EQ(0.4f, At(kSecond / 2));
    EXPECT_FALSE(envelope.IsRampValid());
}

TEST_F(ParamEnvelopeTest, JumpReachesItsEndValueOnlyAfterTheEndTime) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_JUMP));
    EXPECT_EQ(0.0f, At(0));
    EXPECT_EQ(0.0f, At(kSecond));
    EXPECT_EQ(1.0f, At(kSecond + 1));
    EXPECT_EQ(0.0, envelope.GetSlope());
}

TEST_F(ParamEnvelopeTest, EmptySegmentGivesItsStartValue) {
    Add(Segment(kSecond, kSecond, 0.3f, 0.7f, MP_CURVE_LINEAR));
    EXPECT_FLOAT_EQ(0.3f, At(kSecond));
}

TEST_F(ParamEnvelopeTest, TimesOutsideSegmentsHoldWhatIsThere) {
    envelope.SetParamRecord(Record(0.25f));
    Add(Segment(kSecond, 2 * kSecond, 0.0f, 0.5f, MP_CURVE_LINEAR));
    Add(Segment(3 * kSecond, 4 * kSecond, 0.9f, 1.0f, MP_CURVE_LINEAR));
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
    EXPECT_FLOAT_EQ(0.5f, At(kSecond + kSecond / 2));
    EXPECT_FALSE(envelope.IsManual());
}

TEST_F(ParamEnvelopeTest, CapturedParameterKeepsItsManualValueWhileSegmentsPlay) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    envelope.SetManualValue(0.1f);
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
    EXPECT_EQ(S_OK, envelope.Flush(0, 2 * kSecond));
    EXPECT_EQ(0u, envelope.GetSegmentCount());
    EXPECT_TRUE(envelope.IsManual());
    EXPECT_FLOAT_EQ(0.5f, envelope.GetCurrentValue()) << "the host reads the same value as before the flush";
}

TEST_F(ParamEnvelopeTest, FlushKeepsSegmentsThatOnlyTouchTheRange) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(2 * kSecond, 3 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(4 * kSecond, 5 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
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
    envelope.AddSegments(3, segments, kSamplesPerUnit);
    envelope.AddSegments(1, &segments[1], kSamplesPerUnit);
    MP_ENVELOPE_SEGMENT stored[4];
    DWORD count = 4;
    envelope.CopySegments(&count, stored);
    ASSERT_EQ(2u, count);
    EXPECT_EQ(kSecond, stored[0].rtStart);
    EXPECT_EQ(3 * kSecond, stored[1].rtStart);
    count = 1;
    envelope.CopySegments(&count, stored);
    EXPECT_EQ(1u, count);
}

TEST_F(ParamEnvelopeTest, SegmentsBeginningBeforeThePlayedTimeDropOlderOnesInFront) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(kSecond, 2 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(2 * kSecond, 3 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    At(2 * kSecond + kSecond / 2);
    Add(Segment(kSecond + kSecond / 2, 4 * kSecond, 1.0f, 0.0f, MP_CURVE_LINEAR));
    MP_ENVELOPE_SEGMENT stored[4];
    DWORD count = 4;
    envelope.CopySegments(&count, stored);
    ASSERT_EQ(3u, count) << "the segment in front of the new one's start is dropped";
    EXPECT_EQ(kSecond, stored[0].rtStart);
    EXPECT_EQ(kSecond + kSecond / 2, stored[1].rtStart);
    EXPECT_EQ(2 * kSecond, stored[2].rtStart);
}

TEST_F(ParamEnvelopeTest, FindSegmentPicksTheSegmentStartingAtOrBeforeTheTime) {
    EXPECT_EQ(-1, envelope.FindSegment(0));
    for (int i = 0; i < 5; ++i) {
        Add(Segment(2 * i * kSecond + kSecond, 2 * i * kSecond + 2 * kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    }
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
    EXPECT_EQ(S_OK, envelope.AddSegments(0, nullptr, kSamplesPerUnit));
    EXPECT_EQ(E_POINTER, envelope.AddSegments(1, nullptr, kSamplesPerUnit));
}

TEST_F(ParamEnvelopeTest, ChangePointsAreTheSegmentEdgesInsideTheBlock) {
    Add(Segment(0, kSecond, 0.0f, 1.0f, MP_CURVE_LINEAR));
    Add(Segment(2 * kSecond, 3 * kSecond, 0.0f, 1.0f, MP_CURVE_SQUARE));
    const struct {
        int64_t first;
        int64_t end;
        std::vector<int64_t> points;
    } blocks[] = {
        {0, 256, {0}},           {256, 512, {}},     {44000, 44256, {44100}},
        {88200, 88456, {88200}}, {87944, 88200, {}}, {0, 200000, {0, 44100, 88200, 132300}},
    };
    for (const auto &block : blocks) {
        std::vector<int64_t> points;
        envelope.AppendChangePoints(block.first, block.end, kRate, points);
        EXPECT_EQ(block.points, points) << "block at " << block.first;
    }
    std::vector<int64_t> rounded;
    Add(Segment(113, 340, 0.0f, 1.0f, MP_CURVE_LINEAR)); // 0.498 and 1.499 samples
    envelope.AppendChangePoints(0, 2, kRate, rounded);
    EXPECT_EQ((std::vector<int64_t>{0, 0, 1}), rounded) << "each edge rounded to the nearest sample";
}

} // namespace ParamEnvelopeTest
