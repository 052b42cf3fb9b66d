#pragma once

#include "Wexel/GUI/Layout/GroupLayoutCell.h"

namespace Wexel::GUI {

class ILightWidget;

// Ties a windowless light widget to a layout tree: placing the cell moves, shows and hides the
// widget and sizes its graphics; the cell's children are positioned relative to the widget. Like
// the native widget's cell it keeps the widget's size unless told otherwise, and does not own it.
class CLightWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
    CLightWidgetLayoutCell(ILightWidget *widget, int hMargin, int vMargin, int spacing, int layoutType);

    virtual void SetWidgetShown(bool shown);
    virtual bool IsWidgetShown() const { return m_widgetShown; }
    ILightWidget *GetWidget() const { return m_widget; }

    void SetExplicitSize(const Core::C2DSize &size) override;
    void UpdateSize() override;
    void Place(const Core::C2DPoint &origin, const Core::C2DPoint &position) override;

private:
    ILightWidget *m_widget;
    bool m_explicitSizeGiven = false;
    bool m_widgetShown;
};

} // namespace Wexel::GUI
