#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/CaptureText.h"
#include "Wexel/Graphics/Drawers/TextDrawer.h"
#include "Wexel/Graphics/Images/ImageGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::GUI::LightWidgets {

// Ready-made light widgets that show a content drawable and take no input of their own.

// A text in the system's window colours; its size follows the text when the drawer sizes itself.
class CTextLightWidget : public CLightWidget {
public:
    explicit CTextLightWidget(bool transparent);
    ~CTextLightWidget() override;

    Graphics::I2DGraphics &GetGraphics() override { return m_drawer; }
    DataModel::CCaptureText &GetTextValue() { return m_text; }
    Graphics::CTextDrawer &GetTextDrawer() { return m_drawer; }

private:
    DataModel::CCaptureText m_text;
    Graphics::CTextDrawer m_drawer;
};

// Any drawable, owned or borrowed.
class CGraphicsLightWidget : public CLightWidget {
public:
    CGraphicsLightWidget(Graphics::I2DGraphics *drawable, bool owned);
    ~CGraphicsLightWidget() override;

    Graphics::I2DGraphics &GetGraphics() override { return *m_drawable; }

private:
    Core::TOwnership<Graphics::I2DGraphics> m_drawable;
};

// An image; before one is set it is transparent and takes no mouse.
class CBitmapLightWidget : public CLightWidget {
public:
    CBitmapLightWidget();
    ~CBitmapLightWidget() override;

    Graphics::I2DGraphics &GetGraphics() override { return m_image; }
    Graphics::CImageGraphics &GetImageGraphics() { return m_image; }

private:
    Graphics::CImageGraphics m_image;
};

} // namespace Wexel::GUI::LightWidgets
