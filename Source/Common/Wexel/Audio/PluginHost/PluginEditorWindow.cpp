/*
 * Shows a plug-in's editor inside a frame window, sized to the editor and driven by an idle timer.
 * SetEditor replaces the old editor, creates the window, opens the new editor in it and starts the
 * timer. Closing keeps m_editor set, so Close can reach the same editor again from Destroy, the
 * destroy event and the destructor.
 */
#include "Wexel/Audio/PluginHost/PluginEditorWindow.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

#include <windows.h>

namespace Wexel::Audio::PluginHost {

CPluginEditorWindow::CPluginEditorWindow() {
    GetDestroyEvent().AddListener(m_destroyed);
}

CPluginEditorWindow::~CPluginEditorWindow() {
    if (m_editor) {
        m_editor->GetSizeChangedEvent().RemoveListener(m_resize);
        m_editor->Close();
    }
    StopIdle();
    GetDestroyEvent().RemoveListener(m_destroyed);
}

void CPluginEditorWindow::CloseEditor() {
    if (m_editor)
        m_editor->Close();
}

void CPluginEditorWindow::StopIdle() {
    if (m_idle)
        GetTimerProvider().RemoveTimer(m_idle, true);
    // Cleared so that a second call, as from the destructor after OnDestroyed, does nothing.
    m_idle = nullptr;
}

void CPluginEditorWindow::OnDestroyed() {
    CloseEditor();
    StopIdle();
}

void CPluginEditorWindow::Destroy() {
    // The editor is closed first, while the window it was opened in still exists.
    CloseEditor();
    GUI::CFrameWindow::Destroy();
}

bool CPluginEditorWindow::SetEditor(Plugin::IPluginEditor *editor, const DSP::IConstFilterProductInfo *info,
                                    HWND__ *owner) {
    if (m_editor) {
        m_editor->GetSizeChangedEvent().RemoveListener(m_resize);
        m_editor->Close();
        Destroy();
        m_editor = nullptr;
    }
    m_editor = editor;
    if (!m_editor)
        return false;
    // Added before Open, so a size change announced during opening is not missed.
    m_editor->GetSizeChangedEvent().AddListener(m_resize);
    SetTitle("Loading...");
    const bool created = Create(owner);
    if (created) {
        // A failed Open only skips the fitting: the timer still starts and the result still tells
        // whether the window was created.
        if (m_editor->Open(GetHandle()))
            FitToEditor();
        m_idle = new Core::TCommand<CPluginEditorWindow>(this, &CPluginEditorWindow::Idle);
        GetTimerProvider().AddTimer(IdlePeriod, m_idle);
    }
    const char *name = info ? info->GetName() : nullptr;
    m_pluginName = name ? name : "Plug-In";
    SetTitle((m_titlePrefix + m_pluginName).c_str());
    return created;
}

void CPluginEditorWindow::SetTitlePrefix(const char *prefix) {
    const std::string text = prefix ? prefix : "";
    if (text == m_titlePrefix)
        return;
    m_titlePrefix = text;
    SetTitle((m_titlePrefix + m_pluginName).c_str());
}

void CPluginEditorWindow::Idle() {
    if (m_editor)
        m_editor->Idle();
}

void CPluginEditorWindow::FitToEditor() {
    HWND window = GetHandle();
    if (!m_editor || !window)
        return;
    Core::C2DSize size;
    m_editor->GetSize(size);
    if (size.width <= 0 || size.height <= 0)
        return;
    RECT frame = {0, 0, size.width, size.height};
    // Grows the client size by the frame, for a window without a menu. A 400 by 300 editor whose
    // frame becomes (-8, -31, 408, 308) needs a window of 416 by 339.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    SetSize(Core::C2DSize(frame.right - frame.left, frame.bottom - frame.top));
}

} // namespace Wexel::Audio::PluginHost
