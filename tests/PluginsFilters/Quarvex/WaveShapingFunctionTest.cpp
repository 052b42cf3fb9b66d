/*
 * Checks the wave shaping curve against a second computation of the same shape. Each row of a
 * shape table goes to the curve, through Make, and to CShapeModel, which derives slopes and knees
 * by itself, and both are compared over one grid of inputs. Other tests look at single steps:
 * driving and swapping the points, the slopes that follow, continuity at the knees, and whether
 * storing and cloning keep the values. The tests share just the constant table and the helpers, so
 * their order does not matter.
 */
#include "PluginsFilters/Quarvex/WaveShapingFunction.h"

#include "Support/PolymorphicRoundTrip.h"
#include "Support/XmlRoundTrip.h"
#include "Wexel/Core/Runtime/ObjectsFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace WaveShapingFunctionTest {

using PluginsFilters::CWaveShapingFunction;
using Wexel::Math::IFunction;

namespace {

struct SShape {
    double xDown, yDown, xUp, yUp, smooth, scale, yMax;
};

// The curve drawn from its definition: straight segments through the origin, the two points and
// (1, yMax), each corner rounded by the parabola that leaves the incoming segment at corner - k
// with its slope and meets the outgoing one at corner + k with its slope.
class CShapeModel {
public:
    explicit CShapeModel(const SShape &s) {
        // Drive scales a point's x and leaves its y, unless the point is on the diagonal. In the
        // row {0.5, 0.5, 0.7, 0.95, 0.2, 0.25, 0.98} the lower x stays 0.5 and the upper becomes
        // 0.7 * 0.25 = 0.175.
        m_xDown = s.xDown != s.yDown ? s.xDown * s.scale : s.xDown;
        m_yDown = s.yDown;
        m_xUp = s.xUp != s.yUp ? s.xUp * s.scale : s.xUp;
        m_yUp = s.yUp;
        // The swap must follow the drive, which can reverse the order: that row ends as (0.175,
        // 0.95) and (0.5, 0.5). The slopes and knees below rely on m_xDown <= m_xUp.
        if (m_xUp < m_xDown) {
            std::swap(m_xDown, m_xUp);
            std::swap(m_yDown, m_yUp);
        }
        m_slopes[0] = m_xDown == 0.0 ? 1.0 : m_yDown / m_xDown;
        m_slopes[1] = m_xUp == m_xDown ? 1.0 : (m_yUp - m_yDown) / (m_xUp - m_xDown);
        m_slopes[2] = s.xUp == 1.0 ? m_slopes[1] : (s.yMax - m_yUp) / (1.0 - m_xUp);
        const double half = (m_xUp - m_xDown) / 2;
        // With both knees capped at half the middle segment they can touch but not overlap. For
        // points at 0.2 and 0.6 with smooth 1 both are 0.2 wide and meet at 0.4.
        m_kneeDown = std::min(m_xDown * s.smooth, half);
        m_kneeUp = std::min((1.0 - m_xUp) * s.smooth, half);
    }

    double operator()(double x) const {
        // Knees are tried before the straight segments because they cover the ends of those
        // segments.
        if (m_kneeUp > 0 && std::fabs(x - m_xUp) < m_kneeUp)
            return Rounded(x, m_xUp, m_yUp, m_kneeUp, m_slopes[1], m_slopes[2]);
        if (m_kneeDown > 0 && std::fabs(x - m_xDown) < m_kneeDown)
            return Rounded(x, m_xDown, m_yDown, m_kneeDown, m_slopes[0], m_slopes[1]);
        if (x >= m_xUp)
            return m_yUp + (x - m_xUp) * m_slopes[2];
        if (x >= m_xDown)
            return m_yDown + (x - m_xDown) * m_slopes[1];
        return x * m_slopes[0];
    }

private:
    static double Rounded(double x, double cx, double cy, double k, double in, double out) {
        // t runs from 0 to 2k. For the corner (0.2, 0.5) with k 0.1 and slopes 2.5 and 1, the
        // value at the corner itself is 0.5 - 0.0375 = 0.4625.
        const double t = x - (cx - k);
        return cy - k * in + in * t + (out - in) * t * t / (4 * k);
    }

    double m_xDown, m_yDown, m_xUp, m_yUp, m_kneeDown, m_kneeUp;
    double m_slopes[3];
};

CWaveShapingFunction Make(const SShape &s) {
    CWaveShapingFunction curve;
    curve.Set(s.xDown, s.yDown, s.xUp, s.yUp, s.smooth, s.scale, s.yMax);
    return curve;
}

std::vector<double> Grid() {
    std::vector<double> x;
    // Steps of 0.005 up to 1.5, so the last segment is also checked beyond 1.
    for (int i = 0; i <= 300; ++i)
        x.push_back(i / 200.0);
    return x;
}

// Tests below pick rows by index, so a new row belongs at the end.
const SShape Shapes[] = {
    {0.2, 0.5, 0.6, 0.9, 0.0, 1.0, 1.0},     // hard corners
    {0.2, 0.5, 0.6, 0.9, 0.5, 1.0, 1.0},     // rounded corners
    {0.2, 0.5, 0.6, 0.9, 1.0, 1.0, 0.95},    // knees as wide as half the middle segment
    {0.4, 0.1, 0.5, 0.8, 0.7, 1.0, 1.0},     // narrow middle segment
    {0.8, 0.9, 0.3, 0.5, 0.3, 1.0, 1.0},     // points given the wrong way round
    {0.25, 0.5, 0.75, 0.9, 0.4, 0.5, 1.0},   // driven: both points pulled towards 0
    {0.5, 0.5, 0.7, 0.95, 0.2, 0.25, 0.98},  // driven, the lower point on the diagonal
    {0.3, 0.6, 1.0, 0.8, 0.5, 1.0, 1.0},     // upper point at 1: the middle slope carries on
    {0.0, 0.0, 0.5, 0.7, 0.5, 1.0, 1.0},     // lower point at the origin
    {0.5, 0.2, 0.5, 0.9, 0.5, 1.0, 1.0},     // both points at the same x
    {0.1, 0.05, 0.35, 0.95, 0.8, 0.02, 1.0}, // heavy drive
};

} // namespace

TEST(WaveShapingFunction, DefaultIsTheDiagonal) {
    const CWaveShapingFunction curve;
    for (double x : {0.0, 0.25, 1.0, 3.5})
        EXPECT_EQ(x, curve.Compute(x));
}

TEST(WaveShapingFunction, FollowsSegmentsAndParabolicKneesOfItsPoints) {
    for (const SShape &s : Shapes) {
        const CWaveShapingFunction curve = Make(s);
        const CShapeModel model(s);
        for (double x : Grid())
            EXPECT_NEAR(model(x), curve.Evaluate(x), 1e-12)
                << "x " << x << " points " << s.xDown << "," << s.yDown << " " << s.xUp << "," << s.yUp << " smooth "
                << s.smooth << " scale " << s.scale;
    }
}

TEST(WaveShapingFunction, IsContinuousAcrossItsKnees) {
    for (const SShape &s : Shapes) {
        const CWaveShapingFunction curve = Make(s);
        // Two points at the same x make a step, 0.2 to 0.9 in the table, which has no continuity
        // to check.
        if (curve.GetXUp() == curve.GetXDown())
            continue;
        for (double edge : {curve.GetXDown() - curve.GetDownKnee(), curve.GetXDown() + curve.GetDownKnee(),
                            curve.GetXUp() - curve.GetUpKnee(), curve.GetXUp() + curve.GetUpKnee()}) {
            // The steepest slope in the table is 0.9 / 0.005 = 180, under heavy drive. Over 2e-12
            // it adds 3.6e-10, still within the tolerance.
            EXPECT_NEAR(curve.Evaluate(edge - 1e-12), curve.Evaluate(edge + 1e-12), 1e-9) << "at " << edge;
        }
    }
}

TEST(WaveShapingFunction, DriveMovesOnlyPointsOffTheDiagonal) {
    const double drive = std::pow(10.0, -3.3);
    CWaveShapingFunction curve;
    curve.Set(0.2, 0.5, 0.7, 0.7, 0.0, drive, 1.0);
    EXPECT_DOUBLE_EQ(0.2 * drive, curve.GetXDown());
    EXPECT_EQ(0.5, curve.GetYDown());
    EXPECT_EQ(0.7, curve.GetXUp());
    EXPECT_EQ(0.7, curve.GetYUp());

    // The upper point is pulled left of the lower one, which stays: they trade places.
    curve.Set(0.4, 0.4, 0.6, 0.9, 0.0, drive, 1.0);
    EXPECT_DOUBLE_EQ(0.6 * drive, curve.GetXDown());
    EXPECT_EQ(0.9, curve.GetYDown());
    EXPECT_EQ(0.4, curve.GetXUp());
}

TEST(WaveShapingFunction, SwapsPointsBeforeComputingSlopes) {
    CWaveShapingFunction curve;
    curve.Set(0.8, 0.9, 0.2, 0.4, 0.0, 1.0, 1.0);
    EXPECT_EQ(0.2, curve.GetXDown());
    EXPECT_EQ(0.4, curve.GetYDown());
    EXPECT_EQ(0.8, curve.GetXUp());
    EXPECT_EQ(0.9, curve.GetYUp());
    EXPECT_DOUBLE_EQ(2.0, curve.GetDownRatio());
    EXPECT_DOUBLE_EQ(0.5 / 0.6, curve.GetMidRatio());
    EXPECT_DOUBLE_EQ(0.1 / 0.2, curve.GetUpRatio());
}

TEST(WaveShapingFunction, UpperPointSwappedToOneKeepsTheCurveFinite) {
    CWaveShapingFunction curve;
    curve.Set(1.0, 0.5, 0.5, 0.5, 0.3, 1.0, 1.0);
    EXPECT_EQ(1.0, curve.GetXUp());
    // The segment from (1, 0.5) to (1, yMax) has no width, so its slope would divide by zero; the
    // middle slope is expected instead.
    EXPECT_EQ(curve.GetMidRatio(), curve.GetUpRatio());
    for (double x : {0.0, 0.5, 0.99, 1.0, 1.5, 4.0})
        EXPECT_TRUE(std::isfinite(curve.Evaluate(x))) << "at " << x;
}

TEST(WaveShapingFunction, StoresItsShapeAndRoundsItsKneesAfterReading) {
    // This row has full smoothing and a yMax other than 1, so losing either in storage would
    // change the curve.
    const SShape s = Shapes[2];
    const CWaveShapingFunction original = Make(s);
    CWaveShapingFunction read;
    ASSERT_TRUE(XmlTest::RoundTrip(original, read));
    for (double x : Grid())
        EXPECT_DOUBLE_EQ(original.Evaluate(x), read.Evaluate(x)) << "at " << x;

    const std::unique_ptr<IFunction> created = XmlTest::StoreAndCreate<IFunction>(original);
    ASSERT_NE(nullptr, created);
    EXPECT_STREQ(CWaveShapingFunction::ClassID, created->GetTypeID());
    for (double x : Grid())
        EXPECT_DOUBLE_EQ(original.Evaluate(x), created->Compute(x)) << "at " << x;
}

TEST(WaveShapingFunction, ReadingReportsMissingItemsAndKeepsTheirValues) {
    const std::unique_ptr<XmlTest::CXmlDataObject> document = XmlTest::Document(
        [](auto &stream) { return stream.WriteDouble("xUp", 0.8) && stream.WriteDouble("yUp", 0.6); });
    CWaveShapingFunction curve;
    EXPECT_FALSE(document->ReadObject("object", curve));
    EXPECT_EQ(0.8, curve.GetXUp());
    EXPECT_EQ(0.6, curve.GetYUp());
    // The lower point keeps its 1.0 even though the upper one was read as 0.8: the incomplete read
    // is not expected to swap them.
    EXPECT_EQ(1.0, curve.GetXDown());
    EXPECT_EQ(1.0, curve.GetUpRatio());
}

TEST(WaveShapingFunction, CloneCopiesTheWholeShape) {
    const CWaveShapingFunction original = Make(Shapes[1]);
    const std::unique_ptr<IFunction> clone(original.Clone());
    for (double x : Grid())
        EXPECT_EQ(original.Evaluate(x), clone->Compute(x));
}

} // namespace WaveShapingFunctionTest
