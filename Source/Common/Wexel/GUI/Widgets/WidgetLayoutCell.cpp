/*
 * Carries a layout result over to a native widget. UpdateSize settles m_size, either from a fixed
 * size or from what the children need, and Place then writes it to the window, so sizes must be
 * updated before placing. The widget is visible only when both the cell's display state and the
 * widget's own flag agree.
 */
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"

#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <algorithm>

namespace Wexel::GUI {

namespace {

Core::C2DSize SizeOfNativeWidget(const IWidget &widget) {
    Core::C2DSize size;
    widget.GetSize(size);
    return size;
}

} // namespace

CWidgetLayoutCell::CWidgetLayoutCell(IWidget *widget, int hMargin, int vMargin, int spacing, int layoutType)
    : CGroupLayoutCell(SizeOfNativeWidget(*widget), hMargin, vMargin, spacing, layoutType), m_widget(widget),
      m_widgetShown(widget->IsShown()) {
    SetAutoSize(false);
}

void CWidgetLayoutCell::SetWidgetShown(bool shown) {
    m_widgetShown = shown;
    m_widget->Show(shown && IsDisplayed());
}

void CWidgetLayoutCell::SetExplicitSize(const Core::C2DSize &size) {
    CGroupLayoutCell::SetExplicitSize(size);
    m_explicitSizeGiven = true;
}

void CWidgetLayoutCell::UpdateSize() {
    // The call goes through the override that sets m_explicitSizeGiven, so the native size is
    // adopted once and later updates keep it.
    if (!m_explicitSizeGiven)
        SetExplicitSize(SizeOfNativeWidget(*m_widget));
    if (!m_dirty.IsDirty())
        return;
    CGroupLayoutCell::UpdateSize();
    if (!m_autoWidth && !m_autoHeight)
        return;
    // An automatic dimension adds the window's frame beyond its client area to what the children
    // need.
    const Core::C2DSize window = SizeOfNativeWidget(*m_widget);
    const Core::C2DRectangle client = m_widget->GetClientRectangle();
    Core::C2DSize size = m_size;
    if (m_autoWidth)
        size.width += window.width - (client.x + client.width);
    if (m_autoHeight)
        size.height += window.height - (client.y + client.height);
    SetSize(size);
    m_dirty.ClearDirty();
}

void CWidgetLayoutCell::Place(const Core::C2DPoint &origin, const Core::C2DPoint &position) {
    StorePosition(position);
    m_widget->Show(IsDisplayed() && m_widgetShown);
    Core::C2DPoint point = origin;
    if (m_widget->GetHandle() && m_positionReference) {
        const Core::C2DPoint reference = m_positionReference->GetPositionInHost();
        point.x += reference.x;
        point.y += reference.y;
    }
    // The parent's client offset is taken off because a child window is moved in client
    // coordinates: with a client area starting at x 2, 10 becomes 8.
    if (IWidget *parent = m_widget->GetParentWidget()) {
        const Core::C2DRectangle parentClient = parent->GetClientRectangle();
        point.x -= parentClient.x;
        point.y -= parentClient.y;
    }
    point += m_offset;
    m_widget->SetPosition(point);
    // A cell squeezed to -5 gives a width of 0.
    m_widget->SetSize(Core::C2DSize(std::max(m_size.width, 0), std::max(m_size.height, 0)));
    // The children are placed in the widget's client coordinates.
    CGroupLayoutCell::Place(Core::C2DPoint(-m_offset.x, -m_offset.y), m_position);
    // The base call was given the negated offset as its origin; the cell itself remembers the
    // caller's.
    m_origin = origin;
}

} // namespace Wexel::GUI
