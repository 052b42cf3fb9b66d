#pragma once

#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/ScratchPadControls.h"
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

// The scratch pad of the skins (XYZ_PARAM_SCRATCH_PAD): an invisible light widget over which the
// user edits up to three parameters at once, x and y by dragging, z with the wheel, each gesture
// one capture, values and one release through the axis' parameter control. It draws nothing but
// takes the mouse over its whole rectangle: a skin places it over pictures that show the values.
// The parameters are not owned.
class CParamScratchPad : public GUI::CLightWidget {
public:
    CParamScratchPad(Objects::ICaptureParam &x, Objects::ICaptureParam &y, Objects::ICaptureParam &z);
    ~CParamScratchPad() override;

    // The travel of each axis for the mouse and the keys, in pixels (for z, wheel notches).
    void SetXPixelRange(int pixels);
    void SetYPixelRange(int pixels);
    void SetZPixelRange(int pixels);
    int GetXPixelRange() const;
    int GetYPixelRange() const;
    int GetZPixelRange() const;
    void EnableFineEditDialog(bool enable);

    Controls::CParamControl &GetXControl() { return m_x; }
    Controls::CParamControl &GetYControl() { return m_y; }
    Controls::CParamControl &GetZControl() { return m_z; }
    CScratchPadMouseControl &GetMouseControl() { return m_mouse; }
    CScratchPadKeyboardControl &GetKeyboardControl() { return m_keyboard; }

    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IKeyboardTarget &GetKeyboardHandler() override { return m_keyboard; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_mouse; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_z;
    Graphics::C2DEmptyGraphics m_graphics;
    CScratchPadMouseControl m_mouse;
    CScratchPadKeyboardControl m_keyboard;
};

} // namespace Wexel::DataModel::GUIWidgets
