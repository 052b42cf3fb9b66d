#pragma once

#include "Wexel/Audio/Plugin/PluginGUI.h"

namespace Wexel::Audio::Plugin {

class CDisplayReaders;

// The instance's editor as the instance hands it to a host's page or a hosting editor: every call
// goes to the editor, which counts as one reader of the instance's outputs while it is open and
// shown. An editor opened only to learn its size, and never shown, reads nothing. Neither the
// editor nor the readers are owned.
class CCountedPluginGUI : public IPluginGUI {
public:
    CCountedPluginGUI(IPluginGUI &gui, CDisplayReaders &readers) : m_gui(gui), m_readers(readers) {}
    CCountedPluginGUI(const CCountedPluginGUI &) = delete;
    CCountedPluginGUI &operator=(const CCountedPluginGUI &) = delete;
    // Still counted when open and shown: the count goes.
    ~CCountedPluginGUI() override;

    void Connect(IPluginGUIConnections *connections) override { m_gui.Connect(connections); }
    bool Open(void *parentWindow) override;
    void Close() override;
    void Show(bool show) override;
    void SetRect(int left, int top, int right, int bottom) override { m_gui.SetRect(left, top, right, bottom); }
    void GetSize(int &width, int &height) const override { m_gui.GetSize(width, height); }
    const char *GetTitle() const override { return m_gui.GetTitle(); }
    Core::IEventProvider &GetStatusEvent() override { return m_gui.GetStatusEvent(); }
    Core::IEventProvider &GetSizeChangedEvent() override { return m_gui.GetSizeChangedEvent(); }
    Core::IEventProvider &GetChangedEvent() override { return m_gui.GetChangedEvent(); }
    void BeginStateChange() override { m_gui.BeginStateChange(); }
    void EndStateChange() override { m_gui.EndStateChange(); }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override { return m_gui.SerializeTo(stream); }
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        return m_gui.DeSerializeFrom(stream);
    }

private:
    void UpdateCount();

    IPluginGUI &m_gui;
    CDisplayReaders &m_readers;
    bool m_open = false;
    bool m_shown = false;
    bool m_counted = false;
};

} // namespace Wexel::Audio::Plugin
