#pragma once

#include "Platform/VST3/PlugView.h"
#include "Platform/VST3/UnknownImpl.h"
#include "Wexel/Audio/Plugin/PluginEditor.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Graphics/Geometry/2DGeometry.h"

namespace Wexel::Audio::VST3Host {

// A hosted plug-in's view as a framework editor, opened in a native parent window, and the frame
// the plug-in asks for another size: the editor's size follows the view's, asked once it is
// attached. Used on the GUI thread.
class CVST3EditorAdapter : public Steinberg::TUnknownImpl<Steinberg::IPlugFrame>, public virtual Plugin::IPluginEditor {
public:
    // Holds a reference to the view and becomes its frame.
    explicit CVST3EditorAdapter(Steinberg::IPlugView *view);

    bool Open(void *parentWindow) override;
    void Close() override;
    // A VST3 view runs on its own.
    void Idle() override {}
    void GetSize(Core::C2DSize &size) const override { size = m_size; }
    Core::IEventProvider &GetSizeChangedEvent() override { return m_sizeChanged; }

    Steinberg::tresult PLUGIN_API resizeView(Steinberg::IPlugView *view, Steinberg::ViewRect *newSize) override;

    // Closes the editor and releases the view; the adapter's teardown calls it before the
    // plug-in goes.
    void Detach();

protected:
    ~CVST3EditorAdapter() override;

private:
    void SetSize(const Core::C2DSize &size);
    void ReadViewSize();

    Steinberg::IPlugView *m_view;
    Core::CEventProvider m_sizeChanged;
    Core::C2DSize m_size{0, 0};
    void *m_parentWindow = nullptr;
};

// True when the view can show in a native window.
bool IsVST3ViewUsable(Steinberg::IPlugView *view);

} // namespace Wexel::Audio::VST3Host
