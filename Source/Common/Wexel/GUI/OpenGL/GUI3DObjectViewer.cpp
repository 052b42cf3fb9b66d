#include "Wexel/GUI/OpenGL/GUI3DObjectViewer.h"

#include "Wexel/Graphics/OpenGL/3DObject.h"

namespace Wexel::GUI::OpenGL {

CGUI3DObjectViewer::CGUI3DObjectViewer(I3DObject *root) : m_root(root), m_redraw(this, &CGUI3DObjectViewer::Redraw) {
    m_root->GetChangedEvent().AddListener(m_redraw);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer() {
    // The window, and the context the tree may still use, go before the tree.
    Destroy();
    m_root->GetChangedEvent().RemoveListener(m_redraw);
    delete m_root;
}

void CGUI3DObjectViewer::DrawScene() {
    if (m_root->IsVisible())
        m_root->Draw();
}

} // namespace Wexel::GUI::OpenGL
