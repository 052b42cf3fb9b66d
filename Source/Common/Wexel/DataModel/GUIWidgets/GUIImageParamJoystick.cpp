/*
 * Draws a thumb at the place two parameter values give and turns drags back into values. A change
 * of value, size, margin, hot spot or picture ends in MoveThumb, which recomputes the corner and
 * repaints; a state change repaints in place. The widget listens to its graphics for size and
 * margin changes and passes the resulting travel to the mouse and keyboard handlers.
 */
#include "Wexel/DataModel/GUIWidgets/GUIImageParamJoystick.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {
constexpr int JoystickStatesCount = PushableWidget::Pushed + 1;
constexpr float ThumbHitThreshold = 0.2f;
} // namespace

CImageJoystickGraphics::CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue> &state,
                                               Controls::IParamViewer &x, Controls::IParamViewer &y)
    : m_images(JoystickStatesCount), m_state(state), m_x(x), m_y(y), m_move(this, &CImageJoystickGraphics::MoveThumb),
      m_stateCommand(this, &CImageJoystickGraphics::StateChanged) {
    // MoveThumb repaints the rectangle remembered here as the old one, so it is set before any
    // listener can run.
    m_thumbPosition = GetThumbPosition();
    m_x.GetPositionChangedEvent().AddListener(m_move);
    m_y.GetPositionChangedEvent().AddListener(m_move);
    GetSizeChangedEvent().AddListener(m_move);
    m_state.GetValueChangedEventProvider().AddListener(m_stateCommand);
}

CImageJoystickGraphics::~CImageJoystickGraphics() {
    m_state.GetValueChangedEventProvider().RemoveListener(m_stateCommand);
    GetSizeChangedEvent().RemoveListener(m_move);
    m_y.GetPositionChangedEvent().RemoveListener(m_move);
    m_x.GetPositionChangedEvent().RemoveListener(m_move);
}

void CImageJoystickGraphics::SetNormalImage(int slot, const Graphics::ISharedBitmap &image,
                                            const Graphics::ISharedBitmap *mask) {
    m_images.SetNormalImage(slot, image, mask);
    MoveThumb();
}

void CImageJoystickGraphics::SetAlphaImage(int slot, const Graphics::ISharedBitmap &image,
                                           const Graphics::ISharedBitmap *mask, uint8_t alpha) {
    m_images.SetAlphaImage(slot, image, mask, alpha);
    MoveThumb();
}

void CImageJoystickGraphics::SetHMargin(int margin) {
    if (margin == m_hMargin)
        return;
    m_hMargin = margin;
    // The new margin is stored before the event goes out, because UpdatePixelRanges reads it back
    // through the getter.
    m_marginsChanged.Notify();
    MoveThumb();
}

void CImageJoystickGraphics::SetVMargin(int margin) {
    if (margin == m_vMargin)
        return;
    m_vMargin = margin;
    m_marginsChanged.Notify();
    MoveThumb();
}

void CImageJoystickGraphics::SetThumbHotSpot(const Core::C2DPoint &hotSpot) {
    m_hotSpot = hotSpot;
    MoveThumb();
}

Core::C2DSize CImageJoystickGraphics::GetThumbSize() const {
    // The normal picture sets the size for every state, so the thumb does not shift when another
    // state's picture is drawn.
    return m_images.GetImageSize(PushableWidget::Normal);
}

Core::C2DPoint CImageJoystickGraphics::GetThumbHotSpot() const {
    const Core::C2DSize thumb = GetThumbSize();
    // Each coordinate falls back on its own: a hot spot of (-1, 5) on a 30 by 20 thumb gives (15,
    // 5).
    return Core::C2DPoint(m_hotSpot.x == -1 ? thumb.width / 2 : m_hotSpot.x,
                          m_hotSpot.y == -1 ? thumb.height / 2 : m_hotSpot.y);
}

Core::C2DPoint CImageJoystickGraphics::GetThumbPosition() const {
    const Core::C2DSize &size = Size();
    const Core::C2DPoint hotSpot = GetThumbHotSpot();
    // With a width of 200, a margin of 10 and x at 0.25, 180 * 0.25 + 0.5 is cut to 45; a hot spot
    // at 15 puts the left edge at 45 + 10 - 15 = 40. The y axis is turned over because pixels
    // count downwards: position 1 gives 0, the top margin.
    const int x = static_cast<int>((size.width - 2 * m_hMargin) * m_x.GetNormalizedPosition() + 0.5);
    const int y = static_cast<int>((size.height - 2 * m_vMargin) * (1 - m_y.GetNormalizedPosition()) + 0.5);
    return Core::C2DPoint(x + m_hMargin - hotSpot.x, y + m_vMargin - hotSpot.y);
}

// Where the thumb was and where it is are repainted.
void CImageJoystickGraphics::MoveThumb() {
    const Core::C2DPoint position = GetThumbPosition();
    const Core::C2DSize thumb = GetThumbSize();
    RequestRedraw(Core::C2DRectangle(m_thumbPosition, thumb));
    RequestRedraw(Core::C2DRectangle(position, thumb));
    m_thumbPosition = position;
}

void CImageJoystickGraphics::StateChanged() {
    // The values are unchanged here, so the thumb keeps its place and one rectangle is enough.
    RequestRedraw(Core::C2DRectangle(m_thumbPosition, GetThumbSize()));
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface &surface) {
    m_images.Draw(m_state.GetValue(), surface, GetThumbPosition(), m_opacity);
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint &point) {
    return m_images.HitTest(m_state.GetValue(), point, ThumbHitThreshold, GetThumbPosition());
}

bool CImageJoystickGraphics::SetOpacity(double opacity) {
    m_opacity = opacity;
    return true;
}

CGUIImageParamJoystick::CGUIImageParamJoystick(Objects::ICaptureParam &x, Objects::ICaptureParam &y,
                                               Objects::ICaptureParam &z)
    : m_x(x), m_y(y), m_z(z), m_state(*this), m_graphics(m_state, m_x, m_y),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, CPadAxes{m_x, m_y, m_z}),
      m_keyboard(&CLightWidget::GetKeyboardHandler(), *this, CPadAxes{m_x, m_y, m_z}),
      m_ranges(this, &CGUIImageParamJoystick::UpdatePixelRanges) {
    ConnectGraphics();
    m_graphics.GetSizeChangedEvent().AddListener(m_ranges);
    m_graphics.GetMarginsChangedEvent().AddListener(m_ranges);
    SetAutoFocus(true);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick() {
    // m_ranges is the last member and is destroyed before m_graphics, so it must be unhooked while
    // both still exist.
    m_graphics.GetMarginsChangedEvent().RemoveListener(m_ranges);
    m_graphics.GetSizeChangedEvent().RemoveListener(m_ranges);
    DisconnectGraphics();
}

void CGUIImageParamJoystick::EnableFineEditDialog(bool enable) {
    m_mouse.EnableFineEditDialog(enable);
    m_keyboard.EnableFineEditDialog(enable);
}

// A drag over the thumb's whole travel moves x or y over its whole range.
void CGUIImageParamJoystick::UpdatePixelRanges() {
    Core::C2DSize size;
    m_graphics.GetSize(size);
    // A width of 200 with a margin of 10 gives 180, the same span GetThumbPosition multiplies by
    // the normalized position, so drag and picture use one scale.
    const double x = size.width - 2 * m_graphics.GetHMargin();
    const double y = size.height - 2 * m_graphics.GetVMargin();
    m_mouse.SetXPixelRange(x);
    m_keyboard.SetXPixelRange(x);
    m_mouse.SetYPixelRange(y);
    m_keyboard.SetYPixelRange(y);
}

} // namespace Wexel::DataModel::GUIWidgets
