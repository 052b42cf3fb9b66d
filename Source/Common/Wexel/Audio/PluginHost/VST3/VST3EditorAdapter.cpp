#include "Wexel/Audio/PluginHost/VST3/VST3EditorAdapter.h"

namespace Wexel::Audio::VST3Host {

using Steinberg::kPlatformTypeHWND;
using Steinberg::kResultOk;

bool IsVST3ViewUsable(Steinberg::IPlugView *view) {
    return view && view->isPlatformTypeSupported(kPlatformTypeHWND) == kResultOk;
}

CVST3EditorAdapter::CVST3EditorAdapter(Steinberg::IPlugView *view) : m_view(view) {
    if (m_view) {
        m_view->addRef();
        m_view->setFrame(this);
    }
}

CVST3EditorAdapter::~CVST3EditorAdapter() {
    Detach();
}

void CVST3EditorAdapter::SetSize(const Core::C2DSize &size) {
    if (size == m_size)
        return;
    m_size = size;
    m_sizeChanged.Notify();
}

void CVST3EditorAdapter::ReadViewSize() {
    Steinberg::ViewRect rect = {};
    if (m_view->getSize(&rect) == kResultOk)
        SetSize(Core::C2DSize(rect.getWidth(), rect.getHeight()));
}

// The size is asked once the view is attached only: a plug-in asked before may build an editor of its
// own to answer, and under Wine the native memory of that editor stays with the host's process,
// megabytes at every opening.
bool CVST3EditorAdapter::Open(void *parentWindow) {
    if (!IsVST3ViewUsable(m_view))
        return false;
    m_parentWindow = parentWindow;
    const bool attached = m_view->attached(parentWindow, kPlatformTypeHWND) == kResultOk;
    ReadViewSize();
    return attached;
}

void CVST3EditorAdapter::Close() {
    if (m_parentWindow && m_view) {
        m_view->removed();
        m_parentWindow = nullptr;
    }
    SetSize(Core::C2DSize(0, 0));
}

Steinberg::tresult PLUGIN_API CVST3EditorAdapter::resizeView(Steinberg::IPlugView *view, Steinberg::ViewRect *newSize) {
    if (!view || view != m_view || !newSize)
        return Steinberg::kInvalidArgument;
    SetSize(Core::C2DSize(newSize->getWidth(), newSize->getHeight()));
    return kResultOk;
}

void CVST3EditorAdapter::Detach() {
    Close();
    if (m_view)
        m_view->release();
    m_view = nullptr;
}

} // namespace Wexel::Audio::VST3Host
