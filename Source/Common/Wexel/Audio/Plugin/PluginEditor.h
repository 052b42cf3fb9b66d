#pragma once

#include "Wexel/Graphics/Drawable/2DSize.h"

namespace Wexel::Audio::Plugin {

class IPluginGUI;

// An editor as the framework's hosts drive it, for framework products and hosted plug-ins alike:
// opened in a parent window, closed, given idle time, with its size.
class IPluginEditor : public virtual Graphics::IConst2DSize {
public:
    // Opens the editor in the parent (a native window handle); true when it opened.
    virtual bool Open(void *parentWindow) = 0;
    virtual void Close() = 0;
    // Idle time on the host's GUI thread, for editors that need it.
    virtual void Idle() = 0;
};

// Presents a plug-in GUI as an editor. The GUI is not owned and must outlive the editor object.
class CPluginEditor : public IPluginEditor {
public:
    explicit CPluginEditor(IPluginGUI &gui) : m_gui(gui) {}
    CPluginEditor(const CPluginEditor &) = delete;
    CPluginEditor &operator=(const CPluginEditor &) = delete;

    // Opens the GUI, then shows it; the result is the open's.
    bool Open(void *parentWindow) override;
    void Close() override;
    void Idle() override {}
    void GetSize(Core::C2DSize &size) const override;
    Core::IEventProvider &GetSizeChangedEvent() override;

private:
    IPluginGUI &m_gui;
};

} // namespace Wexel::Audio::Plugin
