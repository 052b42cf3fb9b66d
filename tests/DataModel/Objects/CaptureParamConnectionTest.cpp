// The parameter connection: both directions through a law and its inverse, constraint and its
// recursion limit, differential mode, gestures and their release.
#include "Wexel/DataModel/Objects/CaptureParamConnection.h"

#include "CaptureTestSupport.h"
#include "LinkTestSupport.h"
#include "Support/EventCounter.h"
#include "Wexel/Math/Functions/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace CaptureParamConnectionTest {

using namespace Wexel::DataModel::Objects;
using LinkTest::CParam;
using WexelTest::CCaptureEventCounter;
using WexelTest::CEventCounter;

namespace Library = Wexel::Math::FunctionsLibrary;

namespace {

// The connection is declared after the parameters and so is destroyed before them, while it can
// still reach both.
class ParamConnection : public ::testing::Test {
protected:
    CParam first{0.0, 1.0, 0.0};
    CParam second{0.0, 1.0, 0.0};
    CCaptureParamConnection connection;

    // Enabling comes last, with both ends in place, so that this step writes the second parameter
    // from the first.
    void Join() {
        connection.SetFirstParam(&first);
        connection.SetSecondParam(&second);
        connection.Enable(true);
    }
};

} // namespace

TEST_F(ParamConnection, EachParameterFollowsTheOther) {
    Join();
    first.SetValue(0.3);
    EXPECT_EQ(0.3, second.GetValue());
    second.SetValue(0.6);
    EXPECT_EQ(0.6, first.GetValue());
    connection.Enable(false);
    first.SetValue(0.1);
    EXPECT_EQ(0.6, second.GetValue());
    // While the connection was off, the first moved to 0.1 and the second stayed at 0.6. The first
    // wins when it is switched on again.
    connection.Enable(true);
    EXPECT_EQ(0.1, second.GetValue()) << "switching on writes the second from the first";
}

// Each case pairs a law with the function that must undo it. Writing the first checks the forward
// direction, writing the second checks the way back.
TEST_F(ParamConnection, TheSecondMapsBackThroughTheInverseLaw) {
    const struct {
        int law;
        double (*forward)(double);
        double (*inverse)(double);
    } cases[] = {
        {0, &Library::NormLog3, &Library::NormExp3},  {2, &Library::NormLog1, &Library::NormExp1},
        {4, &Library::SquareRoot, &Library::Square},  {5, &Library::NormLog, &Library::NormExp},
        {6, &Library::Identity, &Library::Identity},  {8, &Library::Square, &Library::SquareRoot},
        {11, &Library::NormExp2, &Library::NormLog2}, {12, &Library::NormExp3, &Library::NormLog3},
    };
    // Gives the two parameters different widths, 1 and 10; with equal ranges the plain and the
    // normalised mapping would give the same results.
    second.GetInfoRecord().SetMax(10.0);
    Join();
    for (bool normalized : {false, true}) {
        connection.SetNormalized(normalized);
        for (const auto &c : cases) {
            SCOPED_TRACE(testing::Message() << "law " << c.law << (normalized ? " normalised" : " plain"));
            connection.SetLaw(c.law);
            first.SetValue(0.25);
            // For law 8, 0.25 squared is 0.0625, which is written as it is in plain mode and as
            // 0.625 when normalised.
            const double expected = normalized ? 10.0 * c.forward(0.25) : c.forward(0.25);
            EXPECT_NEAR(expected, second.GetValue(), 1e-12);
            second.SetValue(0.64);
            // On the way back, 0.64 lies at 0.064 of the range 0..10, so the normalised case feeds
            // 0.064 to the inverse and the plain case feeds 0.64.
            EXPECT_NEAR(normalized ? c.inverse(0.064) : c.inverse(0.64), first.GetValue(), 1e-12);
        }
    }
}

TEST_F(ParamConnection, ReverseMapsBackToTheSameValue) {
    second.GetInfoRecord().SetMin(100.0);
    second.GetInfoRecord().SetMax(200.0);
    connection.SetReverse(true);
    connection.SetLaw(8);
    for (bool normalized : {false, true}) {
        SCOPED_TRACE(normalized ? "normalised" : "plain");
        connection.SetNormalized(normalized);
        Join();
        first.SetValue(0.5);
        // The first argument of Map selects the direction: the parameter that the value comes
        // from.
        const double mapped = connection.Map(first, 0.5);
        // The law comes before the reversal. 0.5 squared is 0.25; normalised, that is 200 - 100 *
        // 0.25 = 175, and plain, it is mirrored about the range as 100 + 200 - 0.25 = 299.75.
        EXPECT_DOUBLE_EQ(normalized ? 175.0 : 299.75, mapped);
        // The way back undoes the reversal first and then the square: 300 - 299.75 = 0.25, whose
        // root is 0.5.
        EXPECT_DOUBLE_EQ(0.5, connection.Map(second, mapped));
        // Lets go of both parameters, so the next pass joins from scratch in its own mode.
        connection.Disconnect();
    }
}

TEST_F(ParamConnection, AConstrainedParameterPushesItsValueBackOnce) {
    // The second can hold only half of the first's range, so a larger value is cut to 0.5 on
    // arrival.
    second.GetInfoRecord().SetMax(0.5);
    Join();
    first.SetValue(0.8);
    EXPECT_EQ(0.5, second.GetValue());
    EXPECT_EQ(0.8, first.GetValue()) << "without the constraint the first keeps its value";
    connection.SetConstraint(true);
    // Attached after the second already stands at 0.5, so any change counted would come from the
    // write below.
    CCaptureEventCounter secondEvents(second);
    // 0.9 goes to the second, which stays at 0.5, and the constraint then sends that 0.5 back to
    // the first.
    first.SetValue(0.9);
    EXPECT_EQ(0.5, second.GetValue());
    EXPECT_EQ(0.5, first.GetValue());
    EXPECT_EQ(0, secondEvents.changes.load()) << "the second could not move";
}

// The middle connection is reversed, so the ring contradicts itself: 0.2 in the first gives 0.2 in
// the second, 0.8 in the third, and 0.8 back for the first. Only 0.5 would satisfy each
// connection, so the updates have to be cut off.
TEST_F(ParamConnection, ARingOfConnectionsSettles) {
    CParam third(0.0, 1.0, 0.0);
    CCaptureParamConnection other;
    other.SetFirstParam(&second);
    other.SetSecondParam(&third);
    other.SetReverse(true);
    other.SetNormalized(true);
    other.Enable(true);
    CCaptureParamConnection closing;
    closing.SetFirstParam(&third);
    closing.SetSecondParam(&first);
    closing.SetConstraint(true);
    closing.Enable(true);
    connection.SetConstraint(true);
    Join();
    first.SetValue(0.2);
    // No final value is checked; returning from SetValue is the result.
    SUCCEED() << "the recursion depth and the observable values end the ring";
}

TEST_F(ParamConnection, DifferentialModeMovesByTheMappedStep) {
    first.SetValue(0.2);
    second.SetValue(0.5);
    connection.SetDiff(true);
    EXPECT_TRUE(connection.IsDiff());
    Join();
    EXPECT_NEAR(0.5, second.GetValue(), 1e-12) << "switching on moves nothing";
    // A step of +0.1 from 0.2 to 0.3 moves the second from 0.5 to 0.6, keeping the offset between
    // the two.
    first.SetValue(0.3);
    EXPECT_NEAR(0.6, second.GetValue(), 1e-12);
    // The other direction works alike: 0.6 to 0.4 is a step of -0.2, which takes the first from
    // 0.3 to 0.1.
    second.SetValue(0.4);
    EXPECT_NEAR(0.1, first.GetValue(), 1e-12);
    connection.SetDiff(false);
    EXPECT_EQ(first.GetValue(), second.GetValue()) << "leaving the mode writes the second from the first";
}

TEST_F(ParamConnection, SettersPropagateOnlyWhileEnabled) {
    connection.SetFirstParam(&first);
    connection.SetSecondParam(&second);
    first.SetValue(0.25);
    // The law is stored but nothing is written yet; 0.25 squared, 0.0625, arrives when the
    // connection is enabled. The parameter link differs here, as its setters write even when it is
    // disabled.
    connection.SetLaw(8);
    EXPECT_EQ(0.0, second.GetValue());
    connection.Enable(true);
    EXPECT_DOUBLE_EQ(0.0625, second.GetValue());
    CEventCounter reverseChanged(connection.GetReverseChangedEvent());
    connection.SetReverse(true);
    EXPECT_EQ(1, reverseChanged.Take());
    // Range 0..1 reversed: 0 + 1 - 0.0625 = 0.9375.
    EXPECT_DOUBLE_EQ(0.9375, second.GetValue());
    connection.SetLaw(4);
    // Law 4 is the square root: 0.25 becomes 0.5, and reversing 0.5 gives 0.5 again.
    EXPECT_DOUBLE_EQ(0.5, second.GetValue());
}

TEST_F(ParamConnection, AGestureOnEitherParameterIsRepeatedOnTheOther) {
    Join();
    CCaptureEventCounter secondEvents(second);
    first.Capture();
    EXPECT_TRUE(second.IsCaptured());
    first.Release();
    EXPECT_FALSE(second.IsCaptured());
    second.Capture();
    EXPECT_TRUE(first.IsCaptured());
    second.Release();
    EXPECT_FALSE(first.IsCaptured());
    // One capture repeated from the first and one made directly on the second. The repeated
    // gesture does not bounce back as an extra capture.
    EXPECT_EQ(2, secondEvents.captures.load());
    EXPECT_EQ(2, secondEvents.releases.load());
}

TEST(ParamConnectionDetach, TheConnectionReleasesOnlyWhatItCaptured) {
    struct Context {
        CParam first{0.0, 1.0};
        CParam second{0.0, 1.0};
        CParam other{0.0, 1.0};
        // Held by pointer so that a case can destroy the connection while the parameters live on
        // to be inspected.
        std::unique_ptr<CCaptureParamConnection> connection = std::make_unique<CCaptureParamConnection>();
    };
    const struct {
        const char *name;
        std::function<void(Context &)> detach;
    } cases[] = {
        {"disabled", [](Context &c) { c.connection->Enable(false); }},
        {"disconnected", [](Context &c) { c.connection->Disconnect(); }},
        {"destroyed", [](Context &c) { c.connection.reset(); }},
        {"new second", [](Context &c) { c.connection->SetSecondParam(&c.other); }},
        {"paused then destroyed",
         [](Context &c) {
             // A gesture taken before the pause still has to be released when the connection is
             // destroyed during it.
             c.connection->Pause(true);
             c.connection.reset();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh context per case, because detaching leaves the parameters and the connection in
        // different states.
        Context context;
        context.connection->SetFirstParam(&context.first);
        context.connection->SetSecondParam(&context.second);
        context.connection->Enable(true);
        context.first.Capture();
        // Without a captured second the checks after detaching would pass without proving
        // anything.
        ASSERT_TRUE(context.second.IsCaptured());
        c.detach(context);
        EXPECT_FALSE(context.second.IsCaptured());
        EXPECT_TRUE(context.first.IsCaptured()) << "the user's own gesture stays";
    }
}

} // namespace CaptureParamConnectionTest
