/*
 * Draws a resizable frame from nine images laid out three by three. SetSize derives nine cells
 * from the image sizes and the whole size, and Draw and HitTest then work from those cells alone.
 * Setting an image only asks for a repaint, so a image of another size changes the layout at the
 * next SetSize. The corners keep their image size, while the edges and the centre take up what is
 * left and follow the fill mode.
 */
#include "Wexel/DataModel/GUIWidgets/GUIImageGroupBox.h"

#include "Wexel/Graphics/Drawing/DrawingRoutines.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <algorithm>

namespace Wexel::DataModel::GUIWidgets {

namespace {

// Pieces are numbered row by row from the top left, so 4 is the centre and 1, 3, 5 and 7 are the
// edges.
bool IsCorner(int piece) {
    return piece == 0 || piece == 2 || piece == 6 || piece == 8;
}

} // namespace

CImageGroupBoxGraphics::CImageGroupBoxGraphics() {
    for (auto &piece : m_pieces)
        piece = std::make_unique<Graphics::CImageGraphics>(true);
    for (int piece = 0; piece < PiecesCount; ++piece)
        if (!IsCorner(piece))
            m_pieces[piece]->SetFillMode(m_fillMode);
}

void CImageGroupBoxGraphics::SetNormalImage(int piece, const Graphics::ISharedBitmap &image,
                                            const Graphics::ISharedBitmap *mask) {
    if (piece < 0 || piece >= PiecesCount)
        return;
    m_pieces[piece]->SetImage(image, mask);
    Invalidate();
}

void CImageGroupBoxGraphics::SetAlphaImage(int piece, const Graphics::ISharedBitmap &image,
                                           const Graphics::ISharedBitmap *mask, uint8_t alpha) {
    if (piece < 0 || piece >= PiecesCount)
        return;
    m_pieces[piece]->SetAlphaImage(image, mask, alpha);
    Invalidate();
}

// The mode is passed on to the edges and the centre even when it is unchanged; only the repaint
// depends on a change.
void CImageGroupBoxGraphics::SetFillMode(int fillMode) {
    const bool changed = fillMode != m_fillMode;
    m_fillMode = fillMode;
    for (int piece = 0; piece < PiecesCount; ++piece)
        if (!IsCorner(piece))
            m_pieces[piece]->SetFillMode(fillMode);
    if (changed)
        Invalidate();
}

bool CImageGroupBoxGraphics::IsEmptyPiece(int piece) const {
    const Core::C2DSize size = m_pieces[piece]->GetImageSize();
    return size.width == 0 || size.height == 0;
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DSize &size) {
    C2DGraphicsBase::SetSize(size);
    Core::C2DSize image[PiecesCount];
    for (int piece = 0; piece < PiecesCount; ++piece) {
        // An image with either side zero counts as 0 by 0, so it takes no room from its
        // neighbours.
        image[piece] = IsEmptyPiece(piece) ? Core::C2DSize() : m_pieces[piece]->GetImageSize();
        m_pieces[piece]->SetSize(image[piece]);
    }
    const int w = Size().width, h = Size().height;
    const Core::C2DSize &tl = image[0], &t = image[1], &tr = image[2], &l = image[3], &r = image[5], &bl = image[6],
                        &b = image[7], &br = image[8];
    // In a width of 100, corners 10 and 15 wide leave a top edge of 75 starting at 10. In a width
    // of 20 they would leave -5, which becomes 0, and the two corners overlap.
    auto length = [](int value) { return std::max(value, 0); };
    m_cells[0] = Core::C2DRectangle(0, 0, tl.width, tl.height);
    m_cells[1] = Core::C2DRectangle(tl.width, 0, length(w - tl.width - tr.width), t.height);
    m_cells[2] = Core::C2DRectangle(w - tr.width, 0, tr.width, tr.height);
    m_cells[3] = Core::C2DRectangle(0, tl.height, l.width, length(h - tl.height - bl.height));
    m_cells[4] = Core::C2DRectangle(l.width, t.height, length(w - l.width - r.width), length(h - t.height - b.height));
    m_cells[5] = Core::C2DRectangle(w - r.width, tr.height, r.width, length(h - tr.height - br.height));
    m_cells[6] = Core::C2DRectangle(0, h - bl.height, bl.width, bl.height);
    m_cells[7] = Core::C2DRectangle(bl.width, h - b.height, length(w - bl.width - br.width), b.height);
    m_cells[8] = Core::C2DRectangle(w - br.width, h - br.height, br.width, br.height);
    for (int piece = 0; piece < PiecesCount; ++piece)
        m_pieces[piece]->SetSize(Core::C2DSize(m_cells[piece].width, m_cells[piece].height));
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface &surface) {
    for (int piece = 0; piece < PiecesCount; ++piece) {
        const Core::C2DRectangle &cell = m_cells[piece];
        surface.SaveState();
        // The cell is in the coordinates of the whole box, so the clip must come before the
        // translation. Saving and restoring around each piece keeps clips and offsets from adding
        // up.
        Graphics::ClipRectangle(surface, cell);
        if (!Graphics::IsClipEmpty(surface)) {
            surface.GetTransform().Translate(cell.x, cell.y);
            m_pieces[piece]->Draw(surface);
        }
        surface.RestoreState();
    }
}

// Goes backwards through the drawing order, so that where cells overlap the piece drawn last
// answers. The first cell holding the point decides, even if its piece reports a miss. Right and
// bottom bounds are exclusive: a cell at 10 of width 75 holds 10 to 84.
bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint &point) {
    for (int piece = PiecesCount - 1; piece >= 0; --piece) {
        const Core::C2DRectangle &cell = m_cells[piece];
        if (point.x >= cell.x && point.x < cell.x + cell.width && point.y >= cell.y && point.y < cell.y + cell.height)
            return m_pieces[piece]->HitTest(Core::C2DPoint(point.x - cell.x, point.y - cell.y));
    }
    return false;
}

// The call stands left of the && so that every piece gets the opacity even after one has returned
// false.
bool CImageGroupBoxGraphics::SetOpacity(double opacity) {
    bool all = true;
    for (auto &piece : m_pieces)
        all = piece->SetOpacity(opacity) && all;
    return all;
}

// Reports whether something behind the box may show through: a transparent piece is enough, and so
// is a gap left by a missing one.
bool CImageGroupBoxGraphics::IsTransparent() {
    for (auto &piece : m_pieces)
        if (piece->IsTransparent())
            return true;
    int empty = 0;
    for (int piece = 0; piece < PiecesCount; ++piece)
        empty += IsEmptyPiece(piece) ? 1 : 0;
    if (empty == PiecesCount)
        return true;
    // With no other image the centre cell covers the whole box, so the missing pieces leave no
    // gap.
    if (empty == PiecesCount - 1 && !IsEmptyPiece(CenterPiece))
        return false;
    // Passing means that every row and every column agrees within itself, hence all nine pieces
    // agree. As they are not all empty, none is missing. With only piece 0 empty, the first
    // comparison already finds a difference.
    for (int line = 0; line < 3; ++line) {
        const bool rowStart = IsEmptyPiece(line * 3), columnStart = IsEmptyPiece(line);
        for (int i = 1; i < 3; ++i)
            if (IsEmptyPiece(line * 3 + i) != rowStart || IsEmptyPiece(i * 3 + line) != columnStart)
                return true;
    }
    return false;
}

CGUIImageGroupBox::CGUIImageGroupBox() {
    ConnectGraphics();
    SetFocusOnClick(false);
}

// The graphics are disconnected in the destructor's body, which runs before any member is
// destroyed.
CGUIImageGroupBox::~CGUIImageGroupBox() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
