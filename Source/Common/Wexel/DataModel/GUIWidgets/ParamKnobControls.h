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

class CPushableWidgetState;

// The mouse gestures of a knob, each one capture, values and one release on the parameter control:
// a vertical (or horizontal) drag measured from where it started, Shift ten times finer (the fine
// ratio) from wherever Shift changed; a wheel notch one position, or one pixel's worth without
// positions; a right press, or a left press with the reset modifier (Alt, or Control), resets; a
// double click opens the fine-edit dialog. Every event then goes on to the next handler. The
// widget, control and state are not owned and outlive the handler.
class CParamKnobMouseControl : public GUI::CMouseTarget {
public:
    CParamKnobMouseControl(GUI::IMouseTarget *next, GUI::ILightWidget &widget, Controls::IParamControl &control,
                           CPushableWidgetState &state);
    ~CParamKnobMouseControl() override;

    // Pixels of movement for the whole range; 0 turns dragging off.
    void SetPixelRange(double pixels) { m_pixelRange = pixels; }
    double GetPixelRange() const { return m_pixelRange; }
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool IsHorizontal() const { return m_horizontal; }
    // A modifier code of the GUI events: Alt (the default) or Control.
    void SetResetModifierKey(int modifier) { m_resetModifier = modifier; }
    int GetResetModifierKey() const { return m_resetModifier; }
    CGUISysParamFineEditDialog *GetFineEditDialog() { return m_dialog.get(); }

    void LeftDown(const GUI::IMouseEvent &event) override;
    void LeftUp(const GUI::IMouseEvent &event) override;
    void LeftDoubleClick(const GUI::IMouseEvent &event) override;
    void RightDown(const GUI::IMouseEvent &event) override;
    void RightUp(const GUI::IMouseEvent &event) override;
    void Drag(const GUI::IMouseEvent &event) override;
    void Wheel(const GUI::IMouseWheelEvent &event) override;

protected:
    Controls::IParamControl &GetControl() { return m_control; }

private:
    double GetFineFactor() const;

    GUI::ILightWidget &m_widget;
    Controls::IParamControl &m_control;
    CPushableWidgetState &m_state;
    bool m_dragging = false;
    bool m_fineAtLastEvent = false;
    int m_resetModifier;
    Core::C2DPoint m_reference;
    Core::C2DPoint m_lastPoint;
    double m_startPosition = 0;
    double m_pixelRange = 60.0;
    bool m_horizontal = false;
    std::unique_ptr<CGUISysParamFineEditDialog> m_dialog;
};

// The keys of a knob: arrows step one position (or one pixel's worth without positions), Page Up
// and Page Down five, "+" and "-" step along the reverse flag, "D" resets, "E" opens the fine-edit
// dialog. A held key is one gesture: its first press captures, the repeats move, its key-up
// releases, character keys included.
class CParamKnobKeyboardControl : public GUI::CKeyboardTarget {
public:
    CParamKnobKeyboardControl(GUI::IKeyboardTarget *next, GUI::ILightWidget &widget, Controls::IParamControl &control);
    ~CParamKnobKeyboardControl() override;

    void SetPixelRange(double pixels) { m_pixelRange = pixels; }
    double GetPixelRange() const { return m_pixelRange; }
    CGUISysParamFineEditDialog *GetFineEditDialog() { return m_dialog.get(); }

    void OnKeyDown(const GUI::IKeyEvent &event) override;
    void OnKeyUp(const GUI::IKeyEvent &event) override;
    bool AcceptsKey(const GUI::IKeyEvent &event) override;

private:
    double GetStep() const;
    void Step(const GUI::IKeyEvent &event, double steps);

    GUI::ILightWidget &m_widget;
    Controls::IParamControl &m_control;
    double m_pixelRange = 60.0;
    // The scan code of the character key whose press captured, until its key-up: a character's
    // key-up comes as a plain key, not as the character.
    int m_capturingScanCode = -1;
    std::unique_ptr<CGUISysParamFineEditDialog> m_dialog;
};

} // namespace Wexel::DataModel::GUIWidgets
