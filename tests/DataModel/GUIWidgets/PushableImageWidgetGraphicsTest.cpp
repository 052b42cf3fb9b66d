/*
 * Checks how a picture-per-state graphics reacts to its state value: what it draws, where hits
 * count, how large it reports itself and when it asks for a redraw. The fixture fills four of the
 * five state slots and fits the size to the pictures, then each test changes the state or size and
 * reads pixels back from an off-screen drawing. A listener on the redraw event tells real changes
 * from repeated ones.
 */
#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "Graphics/Support/DrawnPicture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace PushableImageWidgetGraphicsTest {

using namespace Wexel::DataModel::GUIWidgets;
using GraphicsTest::CDrawn;
using WidgetDriving::C2DPoint;
using WidgetDriving::C2DRectangle;
using WidgetDriving::C2DSize;
using WidgetDriving::Plain;

// Counts the redraw requests of a drawable while it lives.
class CRedrawCount : public Wexel::Core::TIArgCommand<const C2DRectangle &> {
public:
    explicit CRedrawCount(Wexel::Graphics::I2DGraphics &graphics) : m_graphics(graphics) {
        m_graphics.GetRedrawEventProvider().AddListener(this);
    }
    ~CRedrawCount() override { m_graphics.GetRedrawEventProvider().RemoveListener(*this); }
    void Execute(const C2DRectangle &rectangle) override {
        ++m_count;
        m_last = rectangle;
    }
    // Hands back the count and zeroes it, so each check sees only the requests since the previous
    // one; the last rectangle is kept.
    int Take() { return std::exchange(m_count, 0); }
    C2DRectangle Last() const { return m_last; }

private:
    // A reference the destructor still uses, so the graphics must outlive the counter.
    Wexel::Graphics::I2DGraphics &m_graphics;
    int m_count = 0;
    C2DRectangle m_last;
};

// Pictures of a colour per state: the normal one 30 by 20, the pushed one 10 by 40, and none for
// the hovered state.
class PushableImageWidgetGraphics : public ::testing::Test {
protected:
    PushableImageWidgetGraphics() : m_state(PushableWidget::Normal), m_graphics(m_state) {
        const struct {
            int slot, width, height;
            uint32_t color;
        } pictures[] = {{PushableWidget::Disabled, 30, 20, 0x808080},
                        {PushableWidget::Normal, 30, 20, 0x2060A0},
                        {PushableWidget::Focused, 30, 20, 0x20A0A0},
                        {PushableWidget::Pushed, 10, 40, 0xC04020}};
        for (const auto &picture : pictures) {
            m_pictures.push_back(Plain(picture.width, picture.height, picture.color));
            m_graphics.SetNormalImage(picture.slot, *m_pictures.back(), nullptr);
        }
        // Width and height are maximised separately: 30 comes from the normal picture and 40 from
        // the pushed one, though no single picture is 30 by 40.
        m_graphics.FitSizeToImages();
    }

    // Plain() forces full alpha into its pixels, so expected colours need it too.
    static uint32_t Opaque(uint32_t color) { return 0xFF000000u | color; }

    // Declared before m_graphics, which is constructed from it.
    Wexel::Core::TValue<PushableWidget::EStateValue> m_state;
    CPushableImageWidgetGraphics m_graphics;
    std::vector<std::unique_ptr<Wexel::Graphics::CDIBBitmap>> m_pictures;
};

TEST_F(PushableImageWidgetGraphics, ShowsThePictureOfTheStateAtItsOwnSize) {
    C2DSize size;
    m_graphics.GetSize(size);
    EXPECT_EQ(C2DSize(30, 40), size) << "the largest width and the largest height, each on its own";
    struct {
        PushableWidget::EStateValue state;
        uint32_t inside;
        C2DPoint outside;
    } const cases[] = {{PushableWidget::Disabled, 0x808080, C2DPoint(5, 25)},
                       {PushableWidget::Focused, 0x20A0A0, C2DPoint(5, 25)},
                       {PushableWidget::Pushed, 0xC04020, C2DPoint(15, 5)},
                       {PushableWidget::Normal, 0x2060A0, C2DPoint(5, 25)}};
    for (const auto &test : cases) {
        SCOPED_TRACE(test.state);
        m_state.SetValue(test.state);
        CDrawn drawn(m_graphics, C2DSize(40, 50));
        EXPECT_EQ(Opaque(test.inside), drawn.At(2, 2));
        EXPECT_EQ(0u, drawn.At(test.outside.x, test.outside.y)) << "beyond the state's own picture";
        EXPECT_TRUE(m_graphics.HitTest(C2DPoint(2, 2)));
        EXPECT_FALSE(m_graphics.IsTransparent());
    }
}

TEST_F(PushableImageWidgetGraphics, ARealChangeOfStateRedrawsTheWholePictureOnce) {
    CRedrawCount redraws(m_graphics);
    m_state.SetValue(PushableWidget::Normal);
    EXPECT_EQ(0, redraws.Take()) << "the state it already has";
    m_state.SetValue(PushableWidget::Pushed);
    EXPECT_EQ(1, redraws.Take());
    // The whole area, not just the 10 by 40 pushed picture, because columns 10 to 29 of the normal
    // picture have to be cleared as well.
    EXPECT_EQ(C2DRectangle(0, 0, 30, 40), redraws.Last());
    EXPECT_TRUE(m_graphics.SetOpacity(0.5));
    EXPECT_EQ(0, redraws.Take()) << "the opacity waits for the next drawing";
    CDrawn drawn(m_graphics, C2DSize(30, 40));
    const uint32_t pixel = drawn.At(2, 2);
    // The top byte is alpha: half of 255 is about 0x80, with 2 allowed for rounding.
    EXPECT_NEAR(0x80, int(pixel >> 24), 2) << "a plain picture at half opacity is blended";
}

// An empty slot draws nothing, takes no hits and reports itself transparent, although the fitted
// size still covers the point.
TEST_F(PushableImageWidgetGraphics, AStateWithoutAPictureShowsNothing) {
    m_state.SetValue(PushableWidget::Hovered);
    CDrawn drawn(m_graphics, C2DSize(30, 40));
    EXPECT_EQ(0u, drawn.At(2, 2));
    EXPECT_FALSE(m_graphics.HitTest(C2DPoint(2, 2)));
    EXPECT_TRUE(m_graphics.IsTransparent());
}

TEST_F(PushableImageWidgetGraphics, ALargerWidgetLeavesThePictureAtItsSize) {
    m_graphics.SetSize(C2DSize(100, 100));
    C2DSize drawerSize;
    m_graphics.GetDrawer().GetSize(drawerSize);
    EXPECT_EQ(C2DSize(30, 40), drawerSize);
    CDrawn drawn(m_graphics, C2DSize(100, 100));
    // The last pixel of the 30 by 20 normal picture, which shows it was neither stretched nor
    // moved.
    EXPECT_EQ(Opaque(0x2060A0), drawn.At(29, 19));
    EXPECT_EQ(0u, drawn.At(60, 60));
    EXPECT_FALSE(m_graphics.IsTransparent()) << "the picture shown is opaque";
    m_graphics.SetNormalImage(5, *m_pictures.front(), nullptr);
    // The count is five with only four pictures set, so the empty hovered slot is included and
    // slot 5 added nothing.
    EXPECT_EQ(5, m_graphics.GetDrawer().GetCatalog().GetCount()) << "a slot past the states is ignored";
}

} // namespace PushableImageWidgetGraphicsTest
