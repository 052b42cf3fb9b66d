/*
 * Forwards drawing, hit tests, opacity and size to a replaceable inner drawable, and keeps two
 * relay commands registered on it so that its redraw and size events reach the wrapper's
 * listeners.
 */
#include "Wexel/SkinEngine/UI/GraphicsWrapper.h"

namespace Wexel::AppEngine {

CGraphicsWrapper::CGraphicsWrapper()
    : m_redrawRelay(this, &CGraphicsWrapper::RelayRedraw), m_sizeRelay(this, &CGraphicsWrapper::RelaySize) {}

CGraphicsWrapper::~CGraphicsWrapper() {
    // Only takes the relays off: the inner drawable must not keep commands that die with the
    // wrapper.
    SetInner(nullptr);
}

Graphics::I2DGraphics *CGraphicsWrapper::SetInner(Graphics::I2DGraphics *inner) {
    Graphics::I2DGraphics *previous = m_inner;
    // The previous drawable must still exist here, so a caller deletes it after this call. The
    // swap itself raises neither event.
    if (previous) {
        previous->GetRedrawEventProvider().RemoveListener(m_redrawRelay);
        previous->GetSizeChangedEvent().RemoveListener(m_sizeRelay);
    }
    m_inner = inner;
    if (inner) {
        inner->GetRedrawEventProvider().AddListener(m_redrawRelay);
        inner->GetSizeChangedEvent().AddListener(m_sizeRelay);
    }
    return previous;
}

void CGraphicsWrapper::Draw(Graphics::IDrawSurface &surface) {
    if (m_inner)
        m_inner->Draw(surface);
}

bool CGraphicsWrapper::HitTest(const Core::C2DPoint &point) {
    return m_inner && m_inner->HitTest(point);
}

bool CGraphicsWrapper::SetOpacity(double opacity) {
    return !m_inner || m_inner->SetOpacity(opacity);
}

void CGraphicsWrapper::GetSize(Core::C2DSize &size) const {
    if (m_inner)
        m_inner->GetSize(size);
    else
        size = Core::C2DSize();
}

void CGraphicsWrapper::SetSize(const Core::C2DSize &size) {
    if (m_inner)
        m_inner->SetSize(size);
}

bool CGraphicsWrapper::IsTransparent() {
    return !m_inner || m_inner->IsTransparent();
}

} // namespace Wexel::AppEngine
