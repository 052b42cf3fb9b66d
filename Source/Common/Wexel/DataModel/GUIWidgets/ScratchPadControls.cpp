/*
 * Turns mouse and keyboard input on a two-dimensional pad into changes of three parameter
 * controls. Dragging moves x and y together, the wheel moves z, and keys step any of the three.
 * Changes are made between Capture and Release on an axis, so an edit forms one gesture: a drag
 * lasts from button down to button up, a key step until the key is released. The handlers also
 * hand each event on to their base class, whether or not they used it.
 */
#include "Wexel/DataModel/GUIWidgets/ScratchPadControls.h"

#include "Wexel/DataModel/Controls/ParamControl.h"
#include "Wexel/DataModel/GUIWidgets/KeyScanCode.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {

// 1, or 1 over the fine ratio while the axis is in fine mode.
double PadFineFactor(const Controls::IParamControl &axis) {
    // A fine ratio of 10 gives 0.1; a ratio of 0 or less is ignored, which also avoids dividing by
    // zero.
    return axis.IsFineMode() && axis.GetFineRatio() > 0 ? 1.0 / axis.GetFineRatio() : 1.0;
}

// One position of the axis, or one pixel's worth of its range (finer in fine mode) without
// positions; 0 when the range is 0.
double PadStepSize(const Controls::IParamControl &axis, double pixelRange) {
    const double positions = axis.GetVisiblePositionsCount();
    // Positions take precedence over pixels, and fine mode does not divide them: 5 positions give
    // steps of 0.25. For a continuous axis with a range of 200 and a fine ratio of 10, a fine step
    // is 0.1 / 200 = 0.0005.
    if (positions > 0)
        return 1.0 / (positions - 1);
    if (pixelRange == 0)
        return 0;
    return PadFineFactor(axis) / pixelRange;
}

// Each axis gets a complete capture, reset and release before the next one is touched.
void ResetAxes(const CPadAxes &axes) {
    for (Controls::IParamControl *axis : {&axes.x, &axes.y, &axes.z}) {
        axis->Capture();
        axis->ResetToDefault();
        axis->Release();
    }
}

} // namespace

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget *next, GUI::ILightWidget &widget,
                                                 const CPadAxes &axes)
    : CMouseTarget(next), m_widget(widget), m_axes(axes), m_resetModifier(GUI::ModifierAlt) {}

CScratchPadMouseControl::~CScratchPadMouseControl() = default;

// Covers the two dragged axes only; z gets its fine mode in Wheel, for the length of one wheel
// event.
void CScratchPadMouseControl::SetFineMode(bool fine) {
    m_axes.x.SetFineMode(fine);
    m_axes.y.SetFineMode(fine);
}

bool CScratchPadMouseControl::IsFineMode() const {
    return m_axes.x.IsFineMode() || m_axes.y.IsFineMode();
}

void CScratchPadMouseControl::LeftDown(const GUI::IMouseEvent &event) {
    // A reset click leaves m_dragging unset, so the moves and the button release that follow
    // neither shift nor release the axes.
    if (event.IsModifierDown(m_resetModifier)) {
        ResetAxes(m_axes);
    } else {
        m_dragging = true;
        // The starting positions and the point are remembered because Drag works out each new
        // position from them, not from the previous move.
        m_xStart = m_axes.x.GetNormalizedPosition();
        m_yStart = m_axes.y.GetNormalizedPosition();
        m_reference = m_lastPoint = event.GetPosition();
        SetFineMode(event.IsModifierDown(GUI::ModifierShift));
        // Read back from the axes instead of taken from the Shift key, so it records the mode they
        // really are in.
        m_fineAtLastDrag = IsFineMode();
        m_axes.x.Capture();
        m_axes.y.Capture();
    }
    CMouseTarget::LeftDown(event);
}

void CScratchPadMouseControl::Drag(const GUI::IMouseEvent &event) {
    if (m_dragging) {
        SetFineMode(event.IsModifierDown(GUI::ModifierShift));
        const bool fine = IsFineMode();
        // Fine mode changed: the gesture goes on from where it is, so no value jumps.
        if (fine != m_fineAtLastDrag) {
            m_reference = m_lastPoint;
            m_xStart = m_axes.x.GetNormalizedPosition();
            m_yStart = m_axes.y.GetNormalizedPosition();
        }
        const double fx = fine ? PadFineFactor(m_axes.x) : 1.0;
        const double fy = fine ? PadFineFactor(m_axes.y) : 1.0;
        const Core::C2DPoint point = event.GetPosition();
        // With a range of 200 and a start of 0.25, a move of 50 pixels gives 0.5, or 0.275 in fine
        // mode with a ratio of 10. Measuring from the reference point keeps rounding from piling
        // up over many small moves. A range of 0 leaves the axis still.
        if (m_xPixelRange != 0)
            m_axes.x.SetNormalizedPosition((point.x - m_reference.x) * fx / m_xPixelRange + m_xStart);
        // The difference is taken the other way round from x, because rows count downwards and
        // moving up has to raise the value.
        if (m_yPixelRange != 0)
            m_axes.y.SetNormalizedPosition((m_reference.y - point.y) * fy / m_yPixelRange + m_yStart);
        // Kept for the next event: if fine mode changes there, this point becomes the new
        // reference.
        m_fineAtLastDrag = fine;
        m_lastPoint = point;
    }
    CMouseTarget::Drag(event);
}

void CScratchPadMouseControl::LeftUp(const GUI::IMouseEvent &event) {
    // Only a drag that LeftDown began holds captures to give back; after a reset click there are
    // none.
    if (m_dragging) {
        m_dragging = false;
        m_axes.x.Release();
        m_axes.y.Release();
    }
    SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    CMouseTarget::LeftUp(event);
}

// Resets all three axes but holds their captures until RightUp, so the gesture lasts as long as
// the button is down, unlike ResetAxes, which ends it at once.
void CScratchPadMouseControl::RightDown(const GUI::IMouseEvent &event) {
    for (Controls::IParamControl *axis : {&m_axes.x, &m_axes.y, &m_axes.z}) {
        axis->Capture();
        axis->ResetToDefault();
    }
    CMouseTarget::RightDown(event);
}

void CScratchPadMouseControl::RightUp(const GUI::IMouseEvent &event) {
    m_axes.x.Release();
    m_axes.y.Release();
    m_axes.z.Release();
    CMouseTarget::RightUp(event);
}

void CScratchPadMouseControl::Wheel(const GUI::IMouseWheelEvent &event) {
    Controls::IParamControl &z = m_axes.z;
    const int notches = event.GetWheelSteps();
    // Less than a notch moves nothing, and is no gesture.
    if (notches != 0) {
        z.SetFineMode(event.IsModifierDown(GUI::ModifierShift));
        const double positions = z.GetVisiblePositionsCount();
        double step = 0;
        // One notch is one position, whatever the fine mode: with 5 positions, two notches move by
        // 0.5. Without positions the pixel range sets the step, and if that is 0 too, the step
        // stays 0.
        if (positions > 0)
            step = notches / (positions - 1);
        else if (m_zPixelRange != 0)
            step = notches / m_zPixelRange * PadFineFactor(z);
        // Each wheel event is a full gesture, as there is no later event that would end it; fine
        // mode is switched off again with it.
        z.Capture();
        z.SetNormalizedPosition(z.GetNormalizedPosition() + step);
        z.Release();
        z.SetFineMode(false);
    }
    CMouseTarget::Wheel(event);
}

void CScratchPadMouseControl::LeftDoubleClick(const GUI::IMouseEvent &event) {
    // The dialog edits z, the one axis a drag cannot reach, and is given the clicked point.
    if (m_dialogEnabled)
        OpenFineEditDialog(m_dialog, m_axes.z, m_widget, event.GetPosition());
    CMouseTarget::LeftDoubleClick(event);
}

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget *next, GUI::ILightWidget &widget,
                                                       const CPadAxes &axes)
    : CKeyboardTarget(next), m_widget(widget), m_axes(axes) {}

CScratchPadKeyboardControl::~CScratchPadKeyboardControl() = default;

// Includes z, unlike the mouse version, because keys step that axis as well.
void CScratchPadKeyboardControl::SetFineMode(bool fine) {
    m_axes.x.SetFineMode(fine);
    m_axes.y.SetFineMode(fine);
    m_axes.z.SetFineMode(fine);
}

void CScratchPadKeyboardControl::Step(const GUI::IKeyEvent &event, Controls::IParamControl &axis, double pixelRange,
                                      double steps) {
    // A character key has no key code, so its scan code is stored to recognise its release later.
    // This must come before Capture: once the axis is captured, repeats of the held key leave the
    // stored code alone.
    if (!axis.IsCaptured() && event.GetKeyCode() == GUI::KeyNone)
        m_capturingScanCode = ScanCodeOf(event);
    axis.Capture();
    // The sign of steps gives the direction and its size may exceed 1, since repeat counts and the
    // large step factor are multiplied in.
    axis.SetNormalizedPosition(axis.GetNormalizedPosition() + PadStepSize(axis, pixelRange) * steps);
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent &event) {
    SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    const double repeats = event.GetRepeatCount();
    // On a reversed z axis '+' lowers the normalized position and '-' raises it.
    const double zAlong = m_axes.z.IsReverse() ? -repeats : repeats;
    // Taken from y because only the page keys use it and they move y: 3 repeats with a factor of
    // 10 make 30 steps.
    const double large = m_axes.y.GetLargeStepFactor();
    switch (event.GetKeyCode()) {
    case GUI::KeyNone:
        switch (event.GetCharacter()) {
        case '+':
            Step(event, m_axes.z, m_zPixelRange, zAlong);
            break;
        case '-':
            Step(event, m_axes.z, m_zPixelRange, -zAlong);
            break;
        case 'D':
        case 'd':
            // A reset is a whole gesture of its own on each axis.
            ResetAxes(m_axes);
            break;
        case 'E':
        case 'e':
            if (m_dialogEnabled) {
                Core::C2DSize size;
                m_widget.GetGraphics().GetSize(size);
                // A key press has no mouse point, so the middle of the widget is used: (100, 50)
                // for a size of 200 x 100.
                OpenFineEditDialog(m_dialog, m_axes.z, m_widget, Core::C2DPoint(size.width / 2, size.height / 2));
            }
            break;
        default:
            break;
        }
        break;
    case GUI::KeyUp:
        Step(event, m_axes.y, m_yPixelRange, repeats);
        break;
    case GUI::KeyDown:
        Step(event, m_axes.y, m_yPixelRange, -repeats);
        break;
    case GUI::KeyLeft:
        Step(event, m_axes.x, m_xPixelRange, -repeats);
        break;
    case GUI::KeyRight:
        Step(event, m_axes.x, m_xPixelRange, repeats);
        break;
    case GUI::KeyPageUp:
        Step(event, m_axes.y, m_yPixelRange, repeats * large);
        break;
    case GUI::KeyPageDown:
        Step(event, m_axes.y, m_yPixelRange, -repeats * large);
        break;
    default:
        break;
    }
    CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent &event) {
    // The key is tested before the stored scan code is cleared, since the test needs that code.
    // All three axes are released, whichever one the key had moved.
    if (AcceptsKey(event)) {
        m_capturingScanCode = -1;
        m_axes.x.Release();
        m_axes.y.Release();
        m_axes.z.Release();
    }
    SetFineMode(event.IsModifierDown(GUI::ModifierShift));
    CKeyboardTarget::OnKeyUp(event);
}

// The stored scan code lets the release of '+' or '-' count as that of a step key; -1 stands for
// none held. Other keys are left to the base class to decide.
bool CScratchPadKeyboardControl::AcceptsKey(const GUI::IKeyEvent &event) {
    return IsStepKey(event, m_capturingScanCode) || CKeyboardTarget::AcceptsKey(event);
}

} // namespace Wexel::DataModel::GUIWidgets
