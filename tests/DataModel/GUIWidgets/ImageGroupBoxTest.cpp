/*
 * Checks a group box made of nine pictures: where each piece lies, what shows there and which
 * piece answers the mouse. A helper gives each piece a flat colour of its own, so a single pixel
 * tells which piece was drawn. Layout and hit testing run on the graphics object alone, while the
 * drawing test puts the widget into a host window and reads that window's picture.
 */
#include "Wexel/DataModel/GUIWidgets/GUIImageGroupBox.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace ImageGroupBoxTest {

using namespace Wexel::DataModel::GUIWidgets;
using namespace WidgetDriving;
using Wexel::Graphics::CRGBColor;

// Piece p drawn in a colour of its own: corners 10 by 10, edges 10 pixels thick, the centre 10 by
// 10; the pieces named in "missing" get no picture.
class CNinePieces {
public:
    explicit CNinePieces(CImageGroupBoxGraphics &graphics, std::vector<int> missing = {}) {
        for (int piece = 0; piece < CImageGroupBoxGraphics::PiecesCount; ++piece) {
            // Made for missing pieces as well, so the index in m_pictures stays the piece number;
            // a missing piece is just not handed to the graphics.
            m_pictures.push_back(Plain(10, 10, ColorTag(piece)));
            bool skip = false;
            for (int gone : missing)
                skip = skip || gone == piece;
            if (!skip)
                graphics.SetNormalImage(piece, *m_pictures.back(), nullptr);
        }
    }
    // Packed as 0x00RRGGBB. Red climbs by 25 and green falls by 20 per piece: piece 0 is 20, 200,
    // 90 and piece 8 is 220, 40, 90. From piece 10 on, red would no longer fit its byte.
    static uint32_t ColorTag(int piece) {
        return uint32_t(20 + piece * 25) << 16 | uint32_t(200 - piece * 20) << 8 | 90;
    }
    static CRGBColor Color(int piece) {
        const uint32_t tag = ColorTag(piece);
        return CRGBColor(uint8_t(tag >> 16), uint8_t(tag >> 8), uint8_t(tag));
    }

private:
    std::vector<std::unique_ptr<Wexel::Graphics::CDIBBitmap>> m_pictures;
};

// Pieces are numbered row by row from the top left. The corners keep 10 by 10 and the edges take
// the rest: 100 - 20 = 80 wide and 50 - 20 = 30 high. At 15 by 15 the rest would be -5 and becomes
// 0, while corner 8 starts at 15 - 10 = 5.
TEST(ImageGroupBox, LaysTheNinePiecesOutAroundItsSize) {
    CImageGroupBoxGraphics graphics;
    CNinePieces pieces(graphics);
    graphics.SetSize(C2DSize(100, 50));
    const struct {
        int piece;
        C2DRectangle cell;
    } cases[] = {{0, {0, 0, 10, 10}},  {1, {10, 0, 80, 10}},  {2, {90, 0, 10, 10}},
                 {3, {0, 10, 10, 30}}, {4, {10, 10, 80, 30}}, {5, {90, 10, 10, 30}},
                 {6, {0, 40, 10, 10}}, {7, {10, 40, 80, 10}}, {8, {90, 40, 10, 10}}};
    for (const auto &test : cases)
        EXPECT_EQ(test.cell, graphics.GetCell(test.piece)) << "piece " << test.piece;
    EXPECT_FALSE(graphics.IsTransparent()) << "nine plain pictures";
    graphics.SetSize(C2DSize(15, 15));
    EXPECT_EQ(C2DRectangle(10, 0, 0, 10), graphics.GetCell(1)) << "no room for the edges";
    EXPECT_EQ(C2DRectangle(5, 5, 10, 10), graphics.GetCell(8)) << "the corners overlap";
}

TEST(ImageGroupBox, DrawsEachPieceInItsCell) {
    CWidgetHost host;
    auto &box = host.Add(new CGUIImageGroupBox(), C2DPoint(20, 30));
    CNinePieces pieces(box.GetGroupBoxGraphics(), {CImageGroupBoxGraphics::CenterPiece});
    box.SetSize(C2DSize(100, 50));
    GUITest::PumpMessages();
    EXPECT_TRUE(box.GetGroupBoxGraphics().IsTransparent()) << "a missing piece";
    GUITest::CWindowPicture picture(host.Handle(), "ImageGroupBox");
    // Points on the first or last pixel of a cell, such as columns 10 and 89 of the top edge,
    // catch a layout that is one pixel off.
    const struct {
        int piece, x, y;
    } points[] = {{0, 0, 0},   {1, 10, 0}, {1, 89, 9},  {2, 99, 0}, {3, 0, 39},
                  {5, 90, 10}, {6, 0, 49}, {7, 50, 45}, {8, 99, 49}};
    for (const auto &point : points)
        EXPECT_TRUE(GUITest::NearColor(CNinePieces::Color(point.piece), picture.At(20 + point.x, 30 + point.y)))
            << point.x << ", " << point.y;
    EXPECT_TRUE(GUITest::NearColor(CRGBColor(255, 255, 255), picture.At(20 + 50, 30 + 25)))
        << "the centre shows through";
}

TEST(ImageGroupBox, StretchScalesTheEdgesAndTheCentreOnly) {
    CImageGroupBoxGraphics graphics;
    CNinePieces pieces(graphics);
    EXPECT_EQ(int(Wexel::Graphics::CImageGraphics::kFillRepeat), graphics.GetFillMode());
    graphics.SetFillMode(Wexel::Graphics::CImageGraphics::kFillStretch);
    EXPECT_EQ(int(Wexel::Graphics::CImageGraphics::kFillStretch), graphics.GetFillMode());
    graphics.SetSize(C2DSize(60, 60));
    EXPECT_EQ(C2DRectangle(0, 0, 10, 10), graphics.GetCell(0));
    EXPECT_EQ(C2DRectangle(10, 10, 40, 40), graphics.GetCell(4));
}

// The hit test used to ask every piece at the box's point: a repeating top edge answered for a
// point in the bottom-right corner, whatever that corner's mouse mask said.
TEST(ImageGroupBox, AsksThePieceWhoseCellHoldsThePointInItsOwnCoordinates) {
    CImageGroupBoxGraphics graphics;
    CNinePieces pieces(graphics);
    // The corner's mask takes the mouse on its right half only.
    auto corner = Plain(10, 10, CNinePieces::ColorTag(8));
    // Black lets the mouse through and white takes it. At 32 bits per pixel the rows have no
    // padding, so y * 10 + x finds a pixel; the rows are alike, so their order in memory does not
    // matter.
    auto mask = Plain(10, 10, 0x000000);
    auto *pixels = static_cast<uint32_t *>(mask->GetBits());
    for (int y = 0; y < 10; ++y)
        for (int x = 5; x < 10; ++x)
            pixels[y * 10 + x] = 0xFFFFFFFFu;
    // Replaces the picture that the helper gave piece 8, this time with a mask.
    graphics.SetNormalImage(8, *corner, mask.get());
    graphics.SetSize(C2DSize(100, 50));
    // Corner 8 starts at 90, 40, so this point is 2, 5 within the piece, on the black half; 97, 45
    // is 7, 5, on the white half.
    EXPECT_FALSE(graphics.HitTest(C2DPoint(92, 45))) << "the corner's left half";
    EXPECT_TRUE(graphics.HitTest(C2DPoint(97, 45))) << "its right half";
    EXPECT_TRUE(graphics.HitTest(C2DPoint(5, 5)));
    EXPECT_TRUE(graphics.HitTest(C2DPoint(50, 25)));
    EXPECT_FALSE(graphics.HitTest(C2DPoint(100, 20))) << "outside every cell";
}

} // namespace ImageGroupBoxTest
