#pragma once

#include "Wexel/GUI/Layout/GroupLayoutCell.h"

namespace Wexel::GUI {

class IWidget;
class IWidgetBase;

// Ties a native widget (a child window) to a layout tree: placing the cell moves, sizes, shows and
// hides the widget, and the cell's children are laid out inside the widget's client area. The cell
// keeps the widget's size unless an owner switches automatic width or height on (the window's
// frame is then added to what the children need) or sets another explicit size. The widget is not
// owned. Hiding is two-fold: SetDisplay(false) takes the cell out of its parent's layout, while
// SetWidgetShown(false) hides the widget and keeps its place.
class CWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
    CWidgetLayoutCell(IWidget *widget, int hMargin, int vMargin, int spacing, int layoutType);

    virtual void SetWidgetShown(bool shown);
    virtual bool IsWidgetShown() const { return m_widgetShown; }
    // The widget whose position in the native host is added to this widget's: the widget that
    // encloses it where its own parent window is not the host.
    void SetPositionReference(IWidgetBase *reference) { m_positionReference = reference; }
    IWidget *GetWidget() const { return m_widget; }

    void SetExplicitSize(const Core::C2DSize &size) override;
    void UpdateSize() override;
    void Place(const Core::C2DPoint &origin, const Core::C2DPoint &position) override;

private:
    IWidget *m_widget;
    IWidgetBase *m_positionReference = nullptr;
    bool m_explicitSizeGiven = false;
    bool m_widgetShown;
};

} // namespace Wexel::GUI
