/*
 * Shows a string as text, either read-only or with mouse editing. The editable widget puts its own
 * mouse target in front of the inherited handler: a click or a double click, as m_openOnClick
 * chooses, opens the dialog, and both are then passed on. A right press resets the string and goes
 * no further.
 */
#include "Wexel/DataModel/GUIWidgets/GUIStringViewers.h"

#include "Wexel/GUI/Events/Event.h"

namespace Wexel::DataModel::GUIWidgets {

CGUIStringViewer::CGUIStringViewer(Objects::IConstCaptureString &string, bool transparent)
    : m_viewer(string), m_drawer(m_viewer) {
    m_drawer.SetTransparent(transparent);
    ConnectGraphics();
}

CGUIStringViewer::~CGUIStringViewer() {
    DisconnectGraphics();
}

CGUIStringEditableViewer::CGUIStringEditableViewer(Objects::ICaptureString &string, bool transparent)
    : m_control(string), m_drawer(m_control), m_mouse(&CLightWidget::GetMouseHandler(), *this) {
    m_drawer.SetTransparent(transparent);
    SetFocusOnClick(true);
    ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer() {
    DisconnectGraphics();
}

CGUIStringEditableViewer::CMouseEvents::CMouseEvents(GUI::IMouseTarget *next, CGUIStringEditableViewer &owner)
    : CMouseTarget(next), m_owner(owner) {}

void CGUIStringEditableViewer::CMouseEvents::LeftClick(const GUI::IMouseEvent &event) {
    if (m_owner.m_openOnClick)
        OpenEditor(event);
    CMouseTarget::LeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::LeftDoubleClick(const GUI::IMouseEvent &event) {
    if (!m_owner.m_openOnClick)
        OpenEditor(event);
    CMouseTarget::LeftDoubleClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::RightDown(const GUI::IMouseEvent &) {
    Controls::CStringControl &control = m_owner.m_control;
    control.Capture();
    // Capture and Release bracket the change, making the reset one complete gesture.
    control.SetValue(control.GetInfo().GetDefaultValue());
    control.Release();
}

void CGUIStringEditableViewer::CMouseEvents::OpenEditor(const GUI::IMouseEvent &event) {
    // The earlier dialog is destroyed before the next is constructed; assignment alone would build
    // the new one while the old still existed. The last dialog is kept until then or until the
    // widget goes.
    m_editor.reset();
    m_editor = std::make_unique<CGUISysStringFineEditDialog>(m_owner.m_control.GetControlledObject());
    ShowFineEditWindow(*m_editor, m_owner, event.GetPosition());
}

} // namespace Wexel::DataModel::GUIWidgets
