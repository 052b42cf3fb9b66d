/*
 * Lets a layout tree position, show and size a light widget through its cell. The cell remembers
 * whether the widget itself is wanted, and the widget is visible only when the layout displays the
 * cell too.
 */
#include "Wexel/GUI/LightWidgets/LightWidgetLayoutCell.h"

#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include <algorithm>

namespace Wexel::GUI {

namespace {

Core::C2DSize SizeOfLightWidgetGraphics(ILightWidget &widget) {
    Core::C2DSize size;
    widget.GetGraphics().GetSize(size);
    return size;
}

} // namespace

// The widget must not be null: its graphics' size is read even before the base class is built.
CLightWidgetLayoutCell::CLightWidgetLayoutCell(ILightWidget *widget, int hMargin, int vMargin, int spacing,
                                               int layoutType)
    : CGroupLayoutCell(SizeOfLightWidgetGraphics(*widget), hMargin, vMargin, spacing, layoutType), m_widget(widget),
      m_widgetShown(widget->IsShown()) {
    SetAutoSize(false);
}

void CLightWidgetLayoutCell::SetWidgetShown(bool shown) {
    // Kept apart from the layout's own state, so that a widget wanted while its cell is not
    // displayed appears at a later Place.
    m_widgetShown = shown;
    m_widget->Show(shown && IsDisplayed());
}

void CLightWidgetLayoutCell::SetExplicitSize(const Core::C2DSize &size) {
    CGroupLayoutCell::SetExplicitSize(size);
    m_explicitSizeGiven = true;
}

void CLightWidgetLayoutCell::UpdateSize() {
    if (!m_explicitSizeGiven)
        SetExplicitSize(SizeOfLightWidgetGraphics(*m_widget));
    CGroupLayoutCell::UpdateSize();
}

void CLightWidgetLayoutCell::Place(const Core::C2DPoint &origin, const Core::C2DPoint &position) {
    StorePosition(position);
    const Core::C2DPoint point(origin.x + m_offset.x, origin.y + m_offset.y);
    m_widget->Show(IsDisplayed() && m_widgetShown);
    m_widget->SetPosition(point);
    // A layout short of room may give a negative size; the graphics get 0 instead.
    m_widget->GetGraphics().SetSize(Core::C2DSize(std::max(m_size.width, 0), std::max(m_size.height, 0)));
    // The children are positioned relative to the widget.
    CGroupLayoutCell::Place(Core::C2DPoint(-m_offset.x, -m_offset.y), m_position);
    // The base class was given the shifted origin for the children; the cell itself keeps the one
    // its caller gave.
    m_origin = origin;
}

} // namespace Wexel::GUI
