#pragma once

#include "Platform/VST2/Effect.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Graphics/Drawable/2DSize.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

#include <atomic>

namespace Wexel::Audio::VSTHost {

// The editor of a hosted VST 2 plug-in, opened in a native window of the host side. Its size is
// asked once the editor is open, and read back from the plug-in at every idle while it is open
// until the plug-in shows that it reports its size changes itself (it asks whether the host can do
// "sizeWindow", or asks for a new size).
class CVSTEditorAdapter : public virtual Plugin::IPluginEditor {
public:
    explicit CVSTEditorAdapter(VST2::Effect *effect) : m_effect(effect) {}
    CVSTEditorAdapter(const CVSTEditorAdapter &) = delete;
    CVSTEditorAdapter &operator=(const CVSTEditorAdapter &) = delete;
    // Closes an open editor; an exception the plug-in throws meanwhile ends there.
    ~CVSTEditorAdapter() override;

    void GetSize(Core::C2DSize &size) const override { size = m_size; }
    Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChanged; }
    // Closes an open editor first; always true, as the plug-in's answer tells nothing reliable.
    bool Open(void *parentWindow) override;
    void Close() override;
    void Idle() override;

    // From the host callback.
    void SetSize(int width, int height);
    void StopPolling() { m_pollSize.store(false); }
    bool IsPolling() const { return m_pollSize.load(); }
    bool IsOpen() const { return m_parent != nullptr; }

private:
    void ReadSize();

    std::atomic<bool> m_pollSize{true};
    VST2::Effect *m_effect;
    Core::CEventProvider m_sizeChanged;
    Core::C2DSize m_size{0, 0};
    void *m_parent = nullptr;
};

} // namespace Wexel::Audio::VSTHost
