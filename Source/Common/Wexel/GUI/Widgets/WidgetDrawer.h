#pragma once

#include "Wexel/Core/Events/Command.h"

#include <memory>

struct HDC__;

namespace Wexel::Core {
struct C2DPoint;
}

namespace Wexel::Graphics {
class CDIBBitmap;
}

namespace Wexel::GUI {

class CWidgetBase;

// Draws one native widget into a device context and applies the widget's opacity when its content
// cannot: the widget is then drawn into a 32-bit bitmap kept between paints (freed when the size
// changes or the opacity returns to 1) and painted with the opacity as alpha.
class CWidgetDrawer {
public:
    explicit CWidgetDrawer(CWidgetBase &widget);
    CWidgetDrawer(const CWidgetDrawer &) = delete;
    CWidgetDrawer &operator=(const CWidgetDrawer &) = delete;
    virtual ~CWidgetDrawer();

    // False when the widget is not visible or the device context could not be restored.
    virtual bool Draw(HDC__ *dc);
    // Whether the window takes the mouse at the point (screen coordinates).
    virtual bool HitTest(const Core::C2DPoint &point);

    bool HasBitmap() const { return m_bitmap != nullptr; }

private:
    void OnOpacityChanged();

    CWidgetBase &m_widget;
    std::unique_ptr<Graphics::CDIBBitmap> m_bitmap;
    Core::TCommand<CWidgetDrawer> m_opacityCommand;
};

} // namespace Wexel::GUI
