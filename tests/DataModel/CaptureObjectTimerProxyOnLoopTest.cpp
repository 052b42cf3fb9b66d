// Timer proxies on a real message loop: the ticks, and with them the proxy's events, run on the
// loop's thread, one value event for a batch of changes made between two ticks.
#include "Wexel/DataModel/Objects/CaptureObjectTimerProxies.h"

#include "Support/LambdaCommand.h"
#include "Support/SystemTestSupport.h"
#include "Wexel/Core/System/Sync/Event.h"
#include "Wexel/Core/System/Threads/MessageLoop.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace CaptureObjectTimerProxyOnLoopTest {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;
using WexelTest::CLambdaCommand;

TEST(CaptureObjectTimerProxyOnLoop, ABatchOfCurveChangesGivesOneEventOnTheLoopThread) {
    System::CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    CCaptureCurve source;
    std::unique_ptr<CCaptureCurveTimerProxy> proxy;
    std::atomic<int> events{0};
    std::atomic<bool> offLoop{false};
    std::atomic<double> read{0.0};
    System::CEvent delivered(false);
    CLambdaCommand onEvent([&] {
        if (!loop.IsInvokerThread())
            offLoop = true;
        ++events;
        read = proxy->GetValue().Compute(0.0);
        delivered.Set();
    });
    CLambdaCommand make([&] {
        proxy = std::make_unique<CCaptureCurveTimerProxy>(&source, &loop);
        proxy->SetRefreshTime(5);
        proxy->GetValueChangedEventProvider().AddListener(onEvent);
        proxy->GetCaptureEvent().AddListener(onEvent);
        proxy->GetReleaseEvent().AddListener(onEvent);
    });
    ASSERT_TRUE(loop.InvokeSync(&make, false));
    // Made on the loop thread itself, where no tick comes in between.
    CLambdaCommand batch([&] {
        source.Capture();
        for (int n = 1; n <= 10; ++n)
            source.SetValue(Math::CConstantFunction(n));
        source.Release();
    });
    ASSERT_TRUE(loop.InvokeSync(&batch, false));
    EXPECT_TRUE(delivered.WaitSignaled(SystemTest::WaitLimit));
    CLambdaCommand destroy([&] { proxy.reset(); });
    ASSERT_TRUE(loop.InvokeSync(&destroy, false));
    EXPECT_EQ(1, events.load());
    EXPECT_EQ(10.0, read.load());
    EXPECT_FALSE(offLoop.load());
}

} // namespace CaptureObjectTimerProxyOnLoopTest
