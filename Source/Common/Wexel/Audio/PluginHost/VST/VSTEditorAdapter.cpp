#include "Wexel/Audio/PluginHost/VST/VSTEditorAdapter.h"

#include "Platform/VST2/EditorRect.h"
#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/PluginHost/PluginCallGuard.h"

namespace Wexel::Audio::VSTHost {

CVSTEditorAdapter::~CVSTEditorAdapter() {
    PluginHost::GuardPluginCall([this] { Close(); });
}

void CVSTEditorAdapter::SetSize(int width, int height) {
    if (m_size.width == width && m_size.height == height)
        return;
    m_size.width = width;
    m_size.height = height;
    m_sizeChanged.Notify();
}

void CVSTEditorAdapter::ReadSize() {
    VST2::EditorRect *rect = nullptr;
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::EditGetRect, 0, 0, &rect, 0.0f);
    if (rect)
        SetSize(rect->right - rect->left, rect->bottom - rect->top);
}

// The size is asked once the editor is open only: a plug-in asked before may build an editor of its
// own to answer, and under Wine the native memory of that editor stays with the host's process,
// megabytes at every opening.
bool CVSTEditorAdapter::Open(void *parentWindow) {
    Close();
    m_parent = parentWindow;
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::EditOpen, 0, 0, parentWindow, 0.0f);
    ReadSize();
    return true;
}

void CVSTEditorAdapter::Close() {
    if (m_parent) {
        m_effect->dispatcher(m_effect, VST2::EffectOpcode::EditClose, 0, 0, nullptr, 0.0f);
        m_parent = nullptr;
    }
    SetSize(0, 0);
}

void CVSTEditorAdapter::Idle() {
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::Idle, 0, 0, nullptr, 0.0f);
    m_effect->dispatcher(m_effect, VST2::EffectOpcode::EditIdle, 0, 0, nullptr, 0.0f);
    if (m_pollSize.load() && IsOpen())
        ReadSize();
}

} // namespace Wexel::Audio::VSTHost
