#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/GUI/OpenGL/OpenGLWidget.h"

namespace Wexel::GUI::OpenGL {

class I3DObject;

// The OpenGL view of a tree of 3-D objects: owns the root and draws it as its scene while the root
// is visible; any change that reaches the root's changed event redraws the view.
class CGUI3DObjectViewer : public COpenGLWidget {
public:
    // Takes ownership of the root, which must not be null.
    explicit CGUI3DObjectViewer(I3DObject *root);
    ~CGUI3DObjectViewer() override;

    I3DObject &GetRoot() { return *m_root; }

protected:
    void DrawScene() override;

private:
    void Redraw() { InvalidateAll(); }

    I3DObject *m_root;
    Core::TCommand<CGUI3DObjectViewer> m_redraw;
};

} // namespace Wexel::GUI::OpenGL
