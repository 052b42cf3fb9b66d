#pragma once

#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/Graphics/OpenGL/3DObject.h"

namespace Wexel::Core {
class ICommand;
}

namespace Wexel::AppEngine {

// A 3-D object drawn by a skin script with the "OpenGL" script namespace, inside the view's paint
// with the view's context current. Whatever state the script leaves (open primitives or display
// lists, pushed matrices and attributes, errors) is undone after it, so that the view and the
// objects drawn next see the state they expect. The script belongs to the skin model; Disconnect
// forgets it, and the object then draws only its children.
class C3DGLScriptObject : public GUI::OpenGL::C3DObjectBase, public virtual Core::IDisconnect {
public:
    explicit C3DGLScriptObject(Core::ICommand *renderScript) : m_renderScript(renderScript) {}

    void Disconnect() override { m_renderScript = nullptr; }
    // Asks the view to draw again (while the object is visible).
    void RequestRedraw() { NotifyIfVisible(); }

protected:
    void DrawContent() override;

private:
    Core::ICommand *m_renderScript;
};

} // namespace Wexel::AppEngine
