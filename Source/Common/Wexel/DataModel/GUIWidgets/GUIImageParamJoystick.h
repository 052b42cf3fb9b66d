#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/PushableWidgetState.h"
#include "Wexel/DataModel/GUIWidgets/ScratchPadControls.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"
#include "Wexel/Graphics/Images/ImageCatalog.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

#include <cstdint>

namespace Wexel::DataModel::GUIWidgets {

// The thumb of the image joystick: one picture per visual state (slot n for state n, 0 disabled to
// 4 pushed), drawn where x (left to right) and y (bottom to top) put its hot spot inside the area
// the margins leave. It draws nothing else and takes the mouse only over the thumb. The state and
// the viewers are not owned and outlive the graphics.
class CImageJoystickGraphics : public Graphics::C2DGraphicsBase {
public:
    CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue> &state, Controls::IParamViewer &x,
                           Controls::IParamViewer &y);
    ~CImageJoystickGraphics() override;

    void SetNormalImage(int slot, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask);
    void SetAlphaImage(int slot, const Graphics::ISharedBitmap &image, const Graphics::ISharedBitmap *mask,
                       uint8_t alpha);
    // Pixels kept free at the left and right, at the top and bottom.
    void SetHMargin(int margin);
    void SetVMargin(int margin);
    int GetHMargin() const { return m_hMargin; }
    int GetVMargin() const { return m_vMargin; }
    Core::IEventProvider &GetMarginsChangedEvent() { return m_marginsChanged; }
    // The point of the thumb that marks the value; a coordinate of -1 is the picture's middle.
    void SetThumbHotSpot(const Core::C2DPoint &hotSpot);
    Core::C2DPoint GetThumbHotSpot() const;
    Core::C2DSize GetThumbSize() const;
    // The top-left corner of the thumb for the current values.
    Core::C2DPoint GetThumbPosition() const;

    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &point) override;
    bool SetOpacity(double opacity) override;
    bool IsTransparent() override { return true; }

private:
    void MoveThumb();
    void StateChanged();

    Core::C2DPoint m_thumbPosition;
    Core::C2DPoint m_hotSpot{-1, -1};
    Graphics::CDynamicImageCatalog m_images;
    Core::TIConstValue<PushableWidget::EStateValue> &m_state;
    Controls::IParamViewer &m_x;
    Controls::IParamViewer &m_y;
    int m_hMargin = 0;
    int m_vMargin = 0;
    Core::TCommand<CImageJoystickGraphics> m_move;
    Core::TCommand<CImageJoystickGraphics> m_stateCommand;
    Core::CEventProvider m_marginsChanged;
    double m_opacity = 1.0;
};

// The image joystick of the skins (XYZ_IMAGE_PARAM_JOYSTICK): a thumb picture whose place shows x
// and y, dragged to edit them, with z on the wheel and "+" and "-": the scratch pad's gestures,
// with a travel that follows the widget's size less its margins, so that the thumb stays under the
// mouse. The parameters are not owned.
class CGUIImageParamJoystick : public GUI::CLightWidget {
public:
    CGUIImageParamJoystick(Objects::ICaptureParam &x, Objects::ICaptureParam &y, Objects::ICaptureParam &z);
    ~CGUIImageParamJoystick() override;

    void EnableFineEditDialog(bool enable);

    Controls::CParamControl &GetXControl() { return m_x; }
    Controls::CParamControl &GetYControl() { return m_y; }
    Controls::CParamControl &GetZControl() { return m_z; }
    CPushableWidgetState &GetPushableState() { return m_state; }
    CImageJoystickGraphics &GetJoystickGraphics() { return m_graphics; }
    CScratchPadMouseControl &GetMouseControl() { return m_mouse; }
    CScratchPadKeyboardControl &GetKeyboardControl() { return m_keyboard; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_keyboard; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_mouse; }

private:
    void UpdatePixelRanges();

    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_z;
    CPushableWidgetState m_state;
    CImageJoystickGraphics m_graphics;
    CScratchPadMouseControl m_mouse;
    CScratchPadKeyboardControl m_keyboard;
    Core::TCommand<CGUIImageParamJoystick> m_ranges;
};

} // namespace Wexel::DataModel::GUIWidgets
