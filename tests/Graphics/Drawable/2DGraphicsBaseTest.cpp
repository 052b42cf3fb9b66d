/*
 * Checks how the drawable base class stores its size and passes on notifications, using a subclass
 * that fills in the remaining virtual methods and exposes the redraw request. One test puts a
 * series of sizes through a single drawable and takes the event count after each. The other
 * registers a recorder, asks for one redraw and reads the rectangle back.
 */
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"

#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <vector>

namespace _2DGraphicsBaseTest {

using Wexel::Core::C2DPoint;
using Wexel::Core::C2DRectangle;
using Wexel::Core::C2DSize;

class CInvalidatingDrawable : public Wexel::Graphics::C2DGraphicsBase {
public:
    void Draw(Wexel::Graphics::IDrawSurface &) override {}
    bool HitTest(const C2DPoint &) override { return false; }
    bool IsTransparent() override { return true; }
    void Invalidate(const C2DRectangle &r) { RequestRedraw(r); }
};

class CRectangleRecorder : public Wexel::Core::TIArgCommand<const C2DRectangle &> {
public:
    void Execute(const C2DRectangle &r) override { rectangles.push_back(r); }
    std::vector<C2DRectangle> rectangles;
};

TEST(C2DGraphicsBase, SetSizeNotifiesOnlyRealChangesAndClampsNegativeExtents) {
    CInvalidatingDrawable drawable;
    WexelTest::CEventCounter changes(drawable.GetSizeChangedEvent());
    // Starts from a size the drawable does not report, so the check below proves that GetSize
    // wrote its output.
    C2DSize size(-1, -1);
    drawable.GetSize(size);
    EXPECT_EQ(C2DSize(0, 0), size);

    // The rows build on each other: {-7, 20} clamps to {0, 20}, which {-5, 20} has already stored,
    // so it notifies nobody.
    const struct {
        C2DSize set, stored;
        int notifications;
    } steps[] = {
        {{10, 20}, {10, 20}, 1},
        {{10, 20}, {10, 20}, 0},
        {{-5, 20}, {0, 20}, 1},
        {{-7, 20}, {0, 20}, 0},
        {{0, -1}, {0, 0}, 1},
    };
    for (const auto &step : steps) {
        drawable.SetSize(step.set);
        drawable.GetSize(size);
        EXPECT_EQ(step.stored, size) << step.set.width << " x " << step.set.height;
        EXPECT_EQ(step.notifications, changes.Take()) << step.set.width << " x " << step.set.height;
    }
}

TEST(C2DGraphicsBase, RedrawRequestsReachListenersWithTheirRectangleAndOpacityIsLeftToTheCaller) {
    CInvalidatingDrawable drawable;
    CRectangleRecorder recorder;
    drawable.GetRedrawEventProvider().AddListener(recorder);
    drawable.Invalidate(C2DRectangle(1, 2, 3, 4));
    // Ends the test when nothing arrived, so the index below cannot read an empty vector.
    ASSERT_EQ(1u, recorder.rectangles.size());
    EXPECT_EQ(C2DRectangle(1, 2, 3, 4), recorder.rectangles[0]);
    EXPECT_FALSE(drawable.SetOpacity(0.5));
    drawable.GetRedrawEventProvider().RemoveListener(recorder);
}

} // namespace _2DGraphicsBaseTest
