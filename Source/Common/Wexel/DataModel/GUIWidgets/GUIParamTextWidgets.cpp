/*
 * Shows a parameter as text, either read-only or as an editable control. The editable one draws
 * through a graphics object that wraps a text drawer: the drawer's redraw requests and size
 * changes are relayed outwards, while the pushable state selects which of the stored colours the
 * drawer uses. System colours supply the initial text and background.
 */
#include "Wexel/DataModel/GUIWidgets/GUIParamTextWidgets.h"

#include "Wexel/GUI/Native/HandleFunctions.h"

namespace Wexel::DataModel::GUIWidgets {

namespace {
// The toolkit's system colour indexes.
constexpr int WindowTextColor = 0;
constexpr int WindowColor = 3;
} // namespace

CGUIParamTextWidget::CGUIParamTextWidget(Objects::IConstCaptureParam &param) : m_viewer(param), m_drawer(m_viewer) {
    m_drawer.SetBackgroundColor(GUI::GetSystemColor(WindowColor));
    m_drawer.SetTextColor(GUI::GetSystemColor(WindowTextColor));
    ConnectGraphics();
    SetFocusOnClick(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget() {
    DisconnectGraphics();
}

CTextControlGraphics::CTextControlGraphics(Core::TIConstValue<const char *> &text, CPushableWidgetState &state)
    : m_drawer(text), m_state(state), m_redraw(this, &CTextControlGraphics::RelayRedraw),
      m_stateChanged(this, &CTextControlGraphics::UpdateColor),
      m_sizeChanged(this, &CTextControlGraphics::FollowDrawerSize) {
    m_drawer.GetRedrawEventProvider().AddListener(m_redraw);
    m_drawer.GetSizeChangedEvent().AddListener(m_sizeChanged);
    m_state.GetValueChangedEventProvider().AddListener(m_stateChanged);
    // Events tell only of later changes, so the drawer's present size and the colour for the
    // present state are taken over once here.
    FollowDrawerSize();
    UpdateColor();
}

CTextControlGraphics::~CTextControlGraphics() {
    // The state belongs to the widget and outlives this object, so its listener must be removed
    // before m_stateChanged is destroyed.
    m_state.GetValueChangedEventProvider().RemoveListener(m_stateChanged);
    m_drawer.GetSizeChangedEvent().RemoveListener(m_sizeChanged);
    m_drawer.GetRedrawEventProvider().RemoveListener(m_redraw);
}

void CTextControlGraphics::SetTextColor(int state, const Graphics::CRGBColor &color) {
    // The state is an index into m_colors, so one outside 0 to Pushed is ignored, as is a colour
    // already set.
    if (state < 0 || state > PushableWidget::Pushed || m_colors[state] == color)
        return;
    m_colors[state] = color;
    UpdateColor();
}

Graphics::CRGBColor CTextControlGraphics::GetTextColor(int state) const {
    return state >= 0 && state <= PushableWidget::Pushed ? m_colors[state] : Graphics::CRGBColor(0, 0, 0);
}

void CTextControlGraphics::UpdateColor() {
    // Only the current state's colour reaches the drawer; a colour set for another state waits in
    // m_colors until that state comes.
    m_drawer.SetTextColor(m_colors[m_state.GetValue()]);
}

void CTextControlGraphics::FollowDrawerSize() {
    Core::C2DSize size;
    m_drawer.GetSize(size);
    // The base version is called by name because this class's own SetSize would send the size back
    // to the drawer that has just reported it.
    C2DGraphicsBase::SetSize(size);
}

void CTextControlGraphics::SetSize(const Core::C2DSize &size) {
    m_drawer.SetSize(size);
    C2DGraphicsBase::SetSize(size);
}

// The same parameter is bound twice: m_viewer supplies the text to draw, while the mouse handler
// edits through the inherited m_control.
CGUIParamTextControl::CGUIParamTextControl(Objects::ICaptureParam &param, bool transparent)
    : CParamEditWidget(param), m_viewer(param), m_graphics(m_viewer, m_state),
      m_mouse(&CLightWidget::GetMouseHandler(), *this, m_control, m_state) {
    SetFocusOnClick(true);
    ConnectGraphics();
    Graphics::CTextDrawer &drawer = m_graphics.GetTextDrawer();
    drawer.SetTransparent(transparent);
    drawer.SetBackgroundColor(GUI::GetSystemColor(WindowColor));
    drawer.SetTextColor(GUI::GetSystemColor(WindowTextColor));
}

CGUIParamTextControl::~CGUIParamTextControl() {
    DisconnectGraphics();
}

} // namespace Wexel::DataModel::GUIWidgets
