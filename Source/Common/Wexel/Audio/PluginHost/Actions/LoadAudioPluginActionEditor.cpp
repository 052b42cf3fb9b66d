// The hosted plug-in's editor window of the load-plugin action: shown and hidden with the skin's
// show-editor parameter, placed from its position parameters, kept on the screen, owned by the
// skin's window, and a generic skinned editor for a plug-in without its own.
#include "Wexel/Audio/Plugin/AudioPlugin.h"
#include "Wexel/Audio/Plugin/AudioProcessor.h"
#include "Wexel/Audio/PluginHost/Actions/LoadAudioPluginActionParts.h"
#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"
#include "Wexel/Core/Events/Capture.h"
#include "Wexel/GUI/Native/NativeWindow.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"
#include "Wexel/GUI/Widgets/WidgetWindowRoutines.h"

namespace Wexel::Audio::PluginHost {

// The parameter's value decides when the skin has one; the window itself is asked only without it.
bool CLoadAudioPluginAction::IsEditorShown() const {
    if (m_objects.showEditor)
        return m_objects.showEditor->GetValue() != 0.0;
    return m_editorWindow && m_editorWindow->IsCreated();
}

// Showing without a widget takes the other branch and destroys an existing window. With fromUser
// false the parameter is left as it is, because the call then comes from its own change.
void CLoadAudioPluginAction::ShowEditor(bool show, bool fromUser) {
    if (m_plugin) {
        if (show && m_objects.widget)
            OpenEditor(GetOwnerWindow());
        else if (m_editorWindow)
            m_editorWindow->Destroy();
    }
    if (m_objects.showEditor && fromUser) {
        // The old flag is restored rather than set to true, so a call made while reactions are
        // already off leaves them off. Without the guard, the write below would re-enter
        // ShowEditor through OnShowEditorChanged.
        const bool react = m_reactToShowEditor;
        m_reactToShowEditor = false;
        // With no plug-in the parameter goes back to 0 even when showing was asked for.
        SetCaptured(*m_objects.showEditor, show && m_plugin ? 1.0 : 0.0);
        m_reactToShowEditor = react;
    }
}

void CLoadAudioPluginAction::ShowEditorAndReport(bool show, bool fromUser) {
    ShowEditor(show, fromUser);
    ReportLoadError();
}

void CLoadAudioPluginAction::ToggleEditor() {
    ShowEditorAndReport(!IsEditorShown(), true);
}

// Passes fromUser as false so that the parameter is not written again from its own change.
void CLoadAudioPluginAction::OnShowEditorChanged() {
    if (m_objects.showEditor && m_reactToShowEditor)
        ShowEditor(m_objects.showEditor->GetValue() != 0.0, false);
}

// The window object is made on first use and kept for later openings; its editor and owner are set
// anew each time.
void CLoadAudioPluginAction::OpenEditor(HWND__ *owner) {
    if (!m_plugin)
        return;
    if (!m_editorWindow) {
        m_editorWindow = std::make_unique<CPluginEditorWindow>();
        m_editorWindow->GetCloseEvent().AddListener(m_editorClosed);
        m_editorWindow->GetMoveEvent().AddListener(m_editorMoved);
        m_editorWindow->SetTitlePrefix(m_displayPrefix.c_str());
    }
    m_editorWindow->Show(false);
    // Moves made while the editor is being set must not reach OnEditorMoved, which would overwrite
    // the stored position before ApplyEditorPosition reads it.
    m_editorWindow->GetMoveEvent().RemoveListener(m_editorMoved);
    m_editorWindow->SetEditor(GetEditor(*m_plugin), &m_plugin->GetProductInfo(), owner);
    m_editorWindow->GetMoveEvent().AddListener(m_editorMoved);
    ApplyEditorPosition();
    m_editorWindow->SetTitlePrefix(GetTitlePrefix().GetCString());
    // While the action is not alive the window is prepared but stays hidden; OnAliveChanged places
    // and shows it later.
    if (IsAlive())
        m_editorWindow->Show(true);
}

// Prefers the plug-in's own editor. The generic one needs a skin path, is built on the first
// request and then reused; without a path the result is null.
Plugin::IPluginEditor *CLoadAudioPluginAction::GetEditor(Plugin::IAudioPlugin &plugin) {
    if (Plugin::IPluginEditor *own = plugin.GetEditor())
        return own;
    if (m_genericEditorSkinPath.empty())
        return nullptr;
    if (!m_genericEditor) {
        m_genericEditor = std::make_unique<CGenericEditor>(plugin.GetAudioProcessor().GetParameters());
        Plugin::CGUIConnections &connections = m_genericEditor->connections;
        connections.productInfo = &plugin.GetProductInfo();
        connections.processInfo = plugin.GetAudioProcessor().GetProcessInfo();
        connections.inputParams = &m_genericEditor->params;
        m_genericEditor->gui.Connect(&connections);
        m_genericEditor->gui.SetPresetSkinFile(m_genericEditorSkinPath.c_str());
    }
    return &m_genericEditor->editor;
}

// A missing horizontal parameter means no position, while a missing vertical one does not: only a
// vertical value of NoPosition rules it out.
bool CLoadAudioPluginAction::HasEditorPosition() const {
    if (!m_objects.hPosition || static_cast<int>(m_objects.hPosition->GetValue()) == NoPosition)
        return false;
    return !m_objects.vPosition || static_cast<int>(m_objects.vPosition->GetValue()) != NoPosition;
}

void CLoadAudioPluginAction::ApplyEditorPosition() {
    if (!m_editorWindow || !IsAlive())
        return;
    const Core::C2DPoint current = m_editorWindow->GetPosition();
    Core::C2DPoint position = current;
    // An axis without a parameter keeps the window's current coordinate: at (100, 80) with a
    // horizontal value of 300 and no vertical parameter, the target is (300, 80).
    if (m_positionsConnected && m_objects.hPosition)
        position.x = static_cast<int>(m_objects.hPosition->GetValue());
    if (m_positionsConnected && m_objects.vPosition)
        position.y = static_cast<int>(m_objects.vPosition->GetValue());
    // Fitting is skipped for NoPosition, which is a marker and not a coordinate; fitting could
    // turn it into an ordinary position and defeat the centering below.
    if (HasEditorPosition()) {
        Core::C2DSize size;
        m_editorWindow->GetSize(size);
        position = GUI::FitOnVirtualScreen(Core::C2DRectangle(position, size));
    }
    if (position.x == current.x && position.y == current.y)
        return;
    // The listener is off during the move, so a position read from the parameters is not written
    // back to them.
    m_editorWindow->GetMoveEvent().RemoveListener(m_editorMoved);
    // One unset axis is enough to center the window on both.
    if (position.x == NoPosition || position.y == NoPosition)
        GUI::CenterWindow(*m_editorWindow);
    else
        m_editorWindow->SetPosition(position);
    m_editorWindow->GetMoveEvent().AddListener(m_editorMoved);
}

void CLoadAudioPluginAction::OnEditorPositionChanged() {
    if (m_positionsConnected)
        ApplyEditorPosition();
}

void CLoadAudioPluginAction::OnEditorMoved() {
    if (!m_editorWindow)
        return;
    const Core::C2DPoint position = m_editorWindow->GetPosition();
    // Keeps OnEditorPositionChanged from acting between the two writes, when the parameters hold
    // the new x but still the old y and would pull the window back.
    m_positionsConnected = false;
    if (m_objects.hPosition)
        SetCaptured(*m_objects.hPosition, position.x);
    if (m_objects.vPosition)
        SetCaptured(*m_objects.vPosition, position.y);
    m_positionsConnected = true;
}

// Reactions are off so that the write does not lead through OnShowEditorChanged to destroying a
// window that is already closing. The skin capture around it makes the close one edit gesture.
void CLoadAudioPluginAction::OnEditorClosed() {
    if (!m_objects.showEditor)
        return;
    const bool react = m_reactToShowEditor;
    m_reactToShowEditor = false;
    if (m_skinCapture)
        m_skinCapture->Capture();
    SetCaptured(*m_objects.showEditor, 0.0);
    if (m_skinCapture)
        m_skinCapture->Release();
    m_reactToShowEditor = react;
}

// Acts only when the value becomes nonzero, finishing what OpenEditor left undone for a window
// opened earlier.
void CLoadAudioPluginAction::OnAliveChanged() {
    if (!m_objects.alive || !m_editorWindow || m_objects.alive->GetValue() == 0.0)
        return;
    ApplyEditorPosition();
    if (m_editorWindow->IsCreated())
        m_editorWindow->Show(true);
}

void CLoadAudioPluginAction::OnWidgetOwnerChanged() {
    if (!m_editorWindow || !m_editorWindow->IsCreated())
        return;
    if (HWND__ *owner = GetOwnerWindow()) {
        m_editorWindow->SetOwner(owner);
        m_editorWindow->BringToFront();
    }
}

// Opens the editor first if needed; without a plug-in there may still be no window. The move
// listener stays connected here, so a reported move is stored in the position parameters.
void CLoadAudioPluginAction::CenterEditor() {
    if (!m_editorWindow || !m_editorWindow->IsCreated())
        ShowEditor(true, true);
    if (!m_editorWindow)
        return;
    GUI::CenterWindow(*m_editorWindow);
    m_editorWindow->BringToFront();
}

void CLoadAudioPluginAction::DestroyEditorWindow() {
    if (!m_editorWindow)
        return;
    // Both listeners go first, so that tearing the window down cannot clear the show-editor
    // parameter or store a position. A second call does nothing.
    m_editorWindow->GetCloseEvent().RemoveListener(m_editorClosed);
    m_editorWindow->GetMoveEvent().RemoveListener(m_editorMoved);
    m_editorWindow->Destroy();
    m_editorWindow.reset();
}

} // namespace Wexel::Audio::PluginHost
