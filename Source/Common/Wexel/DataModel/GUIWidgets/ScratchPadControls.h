#pragma once

#include "Wexel/DataModel/GUIWidgets/GUISysParamFineEditDialog.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"
#include "Wexel/GUI/Input/KeyboardTarget.h"
#include "Wexel/GUI/Input/MouseTarget.h"

#include <memory>

namespace Wexel::GUI {
class ILightWidget;
}
namespace Wexel::DataModel::Controls {
class IParamControl;
}

namespace Wexel::DataModel::GUIWidgets {

// The three axes a pad edits: x and y with the mouse's movement and the arrows, z with the wheel
// and "+" and "-". Not owned; they outlive the handlers.
struct CPadAxes {
    Controls::IParamControl &x;
    Controls::IParamControl &y;
    Controls::IParamControl &z;
};

// The mouse gestures of the scratch pad and the image joystick, each one capture, values and one
// release on the axes it moves: a left drag moves x with the horizontal and y with the vertical
// movement, measured from where it started (Shift ten times finer, from wherever Shift changed); a
// wheel notch moves z by one position, or by one pixel's worth without positions; a right press,
// or a left press with the reset modifier, resets the three; a double click opens z's fine-edit
// dialog. Every event then goes on to the next handler.
class CScratchPadMouseControl : public GUI::CMouseTarget {
public:
    CScratchPadMouseControl(GUI::IMouseTarget *next, GUI::ILightWidget &widget, const CPadAxes &axes);
    ~CScratchPadMouseControl() override;

    // Pixels of movement (for z: wheel notches) for the whole range; 0 turns the axis off.
    void SetXPixelRange(double pixels) { m_xPixelRange = pixels; }
    void SetYPixelRange(double pixels) { m_yPixelRange = pixels; }
    void SetZPixelRange(double pixels) { m_zPixelRange = pixels; }
    double GetXPixelRange() const { return m_xPixelRange; }
    double GetYPixelRange() const { return m_yPixelRange; }
    double GetZPixelRange() const { return m_zPixelRange; }
    // A modifier code of the GUI events: Alt (the default) or Control.
    void SetResetModifierKey(int modifier) { m_resetModifier = modifier; }
    int GetResetModifierKey() const { return m_resetModifier; }
    void EnableFineEditDialog(bool enable) { m_dialogEnabled = enable; }
    bool IsFineEditDialogEnabled() const { return m_dialogEnabled; }
    CGUISysParamFineEditDialog *GetFineEditDialog() { return m_dialog.get(); }

    void LeftDown(const GUI::IMouseEvent &event) override;
    void LeftUp(const GUI::IMouseEvent &event) override;
    void LeftDoubleClick(const GUI::IMouseEvent &event) override;
    void RightDown(const GUI::IMouseEvent &event) override;
    void RightUp(const GUI::IMouseEvent &event) override;
    void Drag(const GUI::IMouseEvent &event) override;
    void Wheel(const GUI::IMouseWheelEvent &event) override;

private:
    void SetFineMode(bool fine);
    bool IsFineMode() const;

    GUI::ILightWidget &m_widget;
    CPadAxes m_axes;
    bool m_dragging = false;
    bool m_fineAtLastDrag = false;
    int m_resetModifier;
    Core::C2DPoint m_reference;
    Core::C2DPoint m_lastPoint;
    double m_xStart = 0;
    double m_yStart = 0;
    double m_xPixelRange = 40.0;
    double m_yPixelRange = 40.0;
    double m_zPixelRange = 40.0;
    bool m_dialogEnabled = true;
    std::unique_ptr<CGUISysParamFineEditDialog> m_dialog;
};

// The keys of the scratch pad and the image joystick: the arrows step x and y by one position (or
// one pixel's worth without positions), Page Up and Page Down step y by five, "+" and "-" step z
// along its reverse flag, "D" resets the three, "E" opens z's fine-edit dialog at the widget's
// centre. A held key is one gesture: its first press captures, the repeats move, its key-up
// releases, character keys included.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget {
public:
    CScratchPadKeyboardControl(GUI::IKeyboardTarget *next, GUI::ILightWidget &widget, const CPadAxes &axes);
    ~CScratchPadKeyboardControl() override;

    void SetXPixelRange(double pixels) { m_xPixelRange = pixels; }
    void SetYPixelRange(double pixels) { m_yPixelRange = pixels; }
    void SetZPixelRange(double pixels) { m_zPixelRange = pixels; }
    void EnableFineEditDialog(bool enable) { m_dialogEnabled = enable; }
    CGUISysParamFineEditDialog *GetFineEditDialog() { return m_dialog.get(); }

    void OnKeyDown(const GUI::IKeyEvent &event) override;
    void OnKeyUp(const GUI::IKeyEvent &event) override;
    bool AcceptsKey(const GUI::IKeyEvent &event) override;

private:
    void Step(const GUI::IKeyEvent &event, Controls::IParamControl &axis, double pixelRange, double steps);
    void SetFineMode(bool fine);

    GUI::ILightWidget &m_widget;
    CPadAxes m_axes;
    double m_xPixelRange = 40.0;
    double m_yPixelRange = 40.0;
    double m_zPixelRange = 40.0;
    bool m_dialogEnabled = true;
    // The scan code of the character key whose press captured, until its key-up: a character's
    // key-up comes as a plain key, not as the character.
    int m_capturingScanCode = -1;
    std::unique_ptr<CGUISysParamFineEditDialog> m_dialog;
};

} // namespace Wexel::DataModel::GUIWidgets
