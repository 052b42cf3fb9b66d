// Formula objects over other capture objects: values pushed at connection and at each change,
// one change per source change, captures relayed as one gesture, replacement and disconnection.
#include "Wexel/DataModel/Objects/ParametrizedCaptureObject.h"

#include "Wexel/DataModel/Formula/ParametrizedFormulaBuilder.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ParametrizedCaptureObjectTest {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;
using WexelTest::CEventCounter;

// A real parameter with a wide range.
class CSource : public CCaptureParam {
public:
    // The range is set before the value, so SetValue works against -1000 to 1000 rather than the
    // range the parameter was constructed with.
    explicit CSource(double value = 0) {
        GetInfoRecord().SetMin(-1000);
        GetInfoRecord().SetMax(1000);
        SetValue(value);
    }
};

// Gives a null pointer when the formula cannot be built, so a test can assert on the result before
// using it.
std::unique_ptr<CParametrizedCaptureParam> FormulaParam(const char *formula) {
    auto *function = TParametrizedFunctionFormulaBuilder<Math::IConstant>::CreateFromFormula(formula);
    return function ? std::make_unique<CParametrizedCaptureParam>(function) : nullptr;
}

// Counts the formula object's three events.
struct SEvents {
    // Counting starts when this is constructed. Whether a test creates it before or after
    // connecting decides if the events of the connection are included.
    explicit SEvents(const IConstCaptureParam &object)
        : changed(object.GetValueChangedEventProvider()), captured(object.GetCaptureEvent()),
          released(object.GetReleaseEvent()) {}
    CEventCounter changed, captured, released;
};

TEST(ParametrizedCaptureObject, FollowsItsSourcesWithOneChangePerSourceChange) {
    CSource a(2), b(1), unused(5);
    auto formula = FormulaParam("a * a + a + b");
    ASSERT_TRUE(formula);
    SEvents events(*formula);
    EXPECT_EQ(0, formula->GetValue());
    formula->ConnectParamVariable("a", a);
    EXPECT_EQ(1, events.changed.Take());
    // With a at 2 and b not yet connected and counting as 0, the result is 2 * 2 + 2 = 6.
    // Connecting b at 1 then makes it 7.
    EXPECT_EQ(6, formula->GetValue());
    formula->ConnectParamVariable("b", b);
    EXPECT_EQ(7, formula->GetValue());
    // Discards the event from connecting b, so the next count covers the change of a alone.
    events.changed.Take();
    a.SetValue(3);
    EXPECT_EQ(13, formula->GetValue());
    // The variable a occurs twice in the formula, yet its change is announced once.
    EXPECT_EQ(1, events.changed.Take());
    // A name the formula does not use changes nothing and announces nothing.
    formula->ConnectParamVariable("c", unused);
    unused.SetValue(6);
    EXPECT_EQ(0, events.changed.Take());
}

TEST(ParametrizedCaptureObject, ConstantFormulasAndUnconnectedCurvesKeepTheirDefaults) {
    CCaptureCurve shape(new Math::CConstantFunction(4), true);
    auto constant = FormulaParam("2 + 3");
    ASSERT_TRUE(constant);
    EXPECT_EQ(5, constant->GetValue());
    std::unique_ptr<CParametrizedCaptureCurve> curve(
        new CParametrizedCaptureCurve(CParametrizedFunctionFormulaBuilder::CreateFromFormula("shape(x) * 2", "x")));
    // An unconnected curve variable passes its argument through, so shape(3) * 2 is 6. Once
    // connected, the constant curve gives 4 * 2 = 8.
    EXPECT_EQ(6, curve->GetValue().Compute(3));
    curve->ConnectCurveVariable("shape", shape);
    EXPECT_EQ(8, curve->GetValue().Compute(3));
}

TEST(ParametrizedCaptureObject, CapturesOfSeveralSourcesAreOneGesture) {
    // Orders of capture (c) and release (r) of sources a and b, with the events expected.
    struct {
        const char *steps;
        int captures, releases;
    } cases[] = {
        {"ca cb ra rb", 1, 1}, {"ca cb rb ra", 1, 1}, {"ca ra cb rb", 2, 2}, {"ra ca ra", 1, 1}, {"rb rb ca ra", 1, 1},
    };
    for (const auto &c : cases) {
        CSource a, b;
        auto formula = FormulaParam("a + b");
        formula->ConnectParamVariable("a", a);
        formula->ConnectParamVariable("b", b);
        SEvents events(*formula);
        std::string steps = c.steps;
        // A step takes three characters, namely the action, the source and a space, so the index
        // advances by 3.
        for (std::size_t i = 0; i < steps.size(); i += 3) {
            CSource &source = steps[i + 1] == 'a' ? a : b;
            steps[i] == 'c' ? source.Capture() : source.Release();
            // The formula relays the gesture through its events but does not report itself as
            // captured.
            EXPECT_FALSE(formula->IsCaptured()) << c.steps;
        }
        EXPECT_EQ(c.captures, events.captured.Take()) << c.steps;
        EXPECT_EQ(c.releases, events.released.Take()) << c.steps;
    }
}

TEST(ParametrizedCaptureObject, ASourceCapturedBeforeTheConnectionStaysInStep) {
    CSource a, b;
    auto formula = FormulaParam("a + b");
    a.Capture();
    SEvents events(*formula);
    formula->ConnectParamVariable("a", a);
    formula->ConnectParamVariable("b", b);
    // Connecting a source that is already held counts its capture at once. Without that, the
    // release below would have no capture to match.
    EXPECT_EQ(1, events.captured.Take());
    a.Release();
    EXPECT_EQ(1, events.released.Take());
    // The next gesture is relayed again: the count did not go below zero.
    b.Capture();
    EXPECT_EQ(1, events.captured.Take());
    b.Release();
    EXPECT_EQ(1, events.released.Take());
}

TEST(ParametrizedCaptureObject, ReplacingAndDisconnectingLeaveTheOldSources) {
    CSource first(1), second(2);
    auto formula = FormulaParam("a");
    formula->ConnectParamVariable("a", first);
    SEvents events(*formula);
    first.Capture();
    // The old source is replaced while it is held, so its part of the gesture has to be closed
    // here. Otherwise the formula would wait for a release it no longer listens to.
    formula->ConnectParamVariable("a", second);
    EXPECT_EQ(1, events.captured.Take());
    EXPECT_EQ(1, events.released.Take());
    EXPECT_EQ(2, formula->GetValue());
    first.SetValue(5);
    first.Release();
    EXPECT_EQ(2, formula->GetValue());
    EXPECT_EQ(0, events.released.Take());

    second.Capture();
    EXPECT_EQ(1, events.captured.Take());
    formula->Disconnect();
    // Unlike a replacement, Disconnect ends an open gesture without announcing a release. The
    // formula also keeps its last value, 2, when the source moves on to 7.
    EXPECT_EQ(0, events.released.Take());
    second.SetValue(7);
    EXPECT_EQ(2, formula->GetValue());
    // Connected again, the gesture starts afresh.
    second.Release();
    formula->ConnectParamVariable("a", second);
    EXPECT_EQ(7, formula->GetValue());
    second.Capture();
    EXPECT_EQ(1, events.captured.Take());
}

// The formula dies while its source is still captured. Its listeners must go with it, or the
// SetValue and Release after the block would call into a destroyed object.
TEST(ParametrizedCaptureObject, AFormulaDestroyedBeforeItsSourcesLeavesThemAlone) {
    CSource a(1);
    {
        auto formula = FormulaParam("a * 2");
        formula->ConnectParamVariable("a", a);
        a.Capture();
    }
    a.SetValue(3);
    a.Release();
    EXPECT_EQ(3, a.GetValue());
}

} // namespace ParametrizedCaptureObjectTest
