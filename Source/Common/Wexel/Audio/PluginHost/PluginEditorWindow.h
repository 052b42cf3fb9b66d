#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/GUI/Windows/Window.h"

#include <string>

namespace Wexel::Audio::DSP {
class IConstFilterProductInfo;
}
namespace Wexel::Audio::Plugin {
class IPluginEditor;
}

namespace Wexel::Audio::PluginHost {

// The top-level window in which a hosted plug-in shows its own editor: it opens the editor in its
// native window when it is created, follows the editor's size, gives it idle time every 50 ms,
// closes it when the window goes, and is titled with a prefix and the plug-in's name ("Loading..."
// while the editor opens). The editor is not owned. GUI thread only.
class CPluginEditorWindow : public GUI::CFrameWindow {
public:
    static constexpr int IdlePeriod = 50;

    CPluginEditorWindow();
    CPluginEditorWindow(const CPluginEditorWindow &) = delete;
    CPluginEditorWindow &operator=(const CPluginEditorWindow &) = delete;
    ~CPluginEditorWindow() override;

    // Closes what was shown and destroys its window; then, for an editor, creates the window under
    // the owner and opens the editor in it. The result is the window's creation's, false for none.
    bool SetEditor(Plugin::IPluginEditor *editor, const DSP::IConstFilterProductInfo *info, HWND__ *owner);
    Plugin::IPluginEditor *GetEditor() const { return m_editor; }
    // Retitles the window when the prefix changes.
    void SetTitlePrefix(const char *prefix);
    // Closes the editor, then destroys the window.
    void Destroy() override;

private:
    // Sizes the window so that its client area holds the editor.
    void FitToEditor();
    void Idle();
    void OnDestroyed();
    void CloseEditor();
    void StopIdle();

    Plugin::IPluginEditor *m_editor = nullptr;
    Core::TCommand<CPluginEditorWindow> m_resize{this, &CPluginEditorWindow::FitToEditor};
    Core::TCommand<CPluginEditorWindow> m_destroyed{this, &CPluginEditorWindow::OnDestroyed};
    // Owned by the timer provider while registered.
    Core::ICommand *m_idle = nullptr;
    std::string m_titlePrefix;
    std::string m_pluginName;
};

} // namespace Wexel::Audio::PluginHost
