/*
 * Keeps a text widget showing the value of a model string and can size a layout cell to the text.
 * FollowTextSize only records the cell and axes, so it must precede Connect for the first text to
 * be measured: Connect updates at once, and later updates come through the value-changed listener.
 */
#include "Wexel/SkinEngine/UI/StringTextLightWidget.h"

#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/GUI/Layout/LayoutCell.h"

#include <memory>

namespace Wexel::AppEngine {

CStringTextLightWidget::CStringTextLightWidget() : CTextLightWidget(true) {}

CStringTextLightWidget::~CStringTextLightWidget() {
    if (m_string)
        m_string->GetValueChangedEventProvider().RemoveListener(m_onStringChanged);
}

void CStringTextLightWidget::FollowTextSize(Layout::ILayoutCell *cell, bool width, bool height) {
    m_cell = cell;
    m_followWidth = width;
    m_followHeight = height;
}

void CStringTextLightWidget::Connect(DataModel::Objects::IConstCaptureString &string) {
    // One string is followed at a time; without this removal the previous one would go on
    // triggering updates.
    if (m_string)
        m_string->GetValueChangedEventProvider().RemoveListener(m_onStringChanged);
    m_string = &string;
    m_string->GetValueChangedEventProvider().AddListener(m_onStringChanged);
    OnStringChanged();
}

void CStringTextLightWidget::OnStringChanged() {
    GetTextValue().SetValue(m_string->GetValue());
    if (!m_cell || !(m_followWidth || m_followHeight))
        return;
    // Texts change seldom: a small surface to measure on is made for each change.
    Graphics::CDIBBitmap bitmap(Core::C2DSize(2, 2), 32);
    const std::unique_ptr<Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    Graphics::CTextDrawer &drawer = GetTextDrawer();
    const Core::C2DSize measured = drawer.MeasureText(surface.get());
    Core::C2DSize size;
    // Starting from the drawer's present size keeps an axis that is not followed: with only the
    // width followed, 100 by 20 and a text measuring 64 by 14 give 64 by 20.
    drawer.GetSize(size);
    if (m_followWidth)
        size.width = measured.width;
    if (m_followHeight)
        size.height = measured.height;
    drawer.SetSize(size);
    if (m_followWidth)
        m_cell->SetWidth(size);
    if (m_followHeight)
        m_cell->SetHeight(size);
}

} // namespace Wexel::AppEngine
