/*
 * Builds the ready-made light widgets and ties each one's drawable to the widget for exactly as
 * long as the drawable lives.
 */
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"

#include <windows.h>

namespace Wexel::GUI::LightWidgets {

namespace {
Graphics::CRGBColor SystemColor(int index) {
    const COLORREF color = GetSysColor(index);
    return Graphics::CRGBColor(GetRValue(color), GetGValue(color), GetBValue(color));
}
} // namespace

CTextLightWidget::CTextLightWidget(bool transparent) : m_text(""), m_drawer(m_text) {
    m_drawer.SetTransparent(transparent);
    m_drawer.SetBackgroundColor(SystemColor(COLOR_WINDOW));
    m_drawer.SetTextColor(SystemColor(COLOR_WINDOWTEXT));
    // Called in the constructor's body, when the drawer that GetGraphics returns has been built
    // and set up.
    ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget() {
    // Must happen here: the drawer is destroyed before the base class's destructor runs.
    DisconnectGraphics();
}

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics *drawable, bool owned)
    : m_drawable(drawable, owned ? 1 : 0) {
    ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget() {
    DisconnectGraphics();
}

CBitmapLightWidget::CBitmapLightWidget() : m_image(true) {
    ConnectGraphics();
}

CBitmapLightWidget::~CBitmapLightWidget() {
    DisconnectGraphics();
}

} // namespace Wexel::GUI::LightWidgets
