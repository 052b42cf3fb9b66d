#pragma once

#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Images/ImageGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include <cstdint>
#include <memory>

namespace Wexel::Graphics {
class ISharedBitmap;
}

namespace Wexel::DataModel::GUIWidgets {

// A frame of any size drawn from nine pictures: four corners at their own size, four edges and a
// centre that repeat (or stretch) over the rest. Pieces in reading order, 0 the top-left corner to
// 8 the bottom-right; a piece without a picture is transparent and counts as 0 by 0. The cells
// are laid out again at each SetSize.
class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase {
public:
    static constexpr int PiecesCount = 9;
    static constexpr int CenterPiece = 4;

    CImageGroupBoxGraphics();

    void SetNormalImage(int piece, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask);
    void SetAlphaImage(int piece, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask,
                       uint8_t alpha);
    // Of the edges and the centre: repeat (the default) or stretch; the corners never change.
    void SetFillMode(int fillMode);
    int GetFillMode() const { return m_fillMode; }
    Core::C2DRectangle GetCell(int piece) const { return m_cells[piece]; }

    void Draw(Graphics::IDrawSurface &surface) override;
    // Asks the piece whose cell holds the point, in the piece's own coordinates; where cells
    // overlap (a box smaller than its corners) the piece drawn last, which is on top.
    bool HitTest(const Core::C2DPoint &point) override;
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override;
    void SetSize(const Core::C2DSize &size) override;

private:
    bool IsEmptyPiece(int piece) const;
    void Invalidate() { RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size())); }

    std::unique_ptr<Graphics::CImageGraphics> m_pieces[PiecesCount];
    Core::C2DRectangle m_cells[PiecesCount];
    int m_fillMode = Graphics::CImageGraphics::kFillRepeat;
};

// IMAGE_GROUP_BOX: a nine-piece frame around a group of widgets; no data, no input, no focus.
class CGUIImageGroupBox : public GUI::CLightWidget {
public:
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    CImageGroupBoxGraphics &GetGroupBoxGraphics() { return m_graphics; }
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }

private:
    CImageGroupBoxGraphics m_graphics;
};

} // namespace Wexel::DataModel::GUIWidgets
