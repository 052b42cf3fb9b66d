#pragma once

#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"

namespace Wexel::Core {
class ICommand;
}

namespace Wexel::AppEngine {

// The drawable of a script canvas: every paint runs the render script with the paint's surface as
// the current drawing surface, which the script reaches through "Wx::Graphics". What the script
// got of that surface dies with the paint. The script belongs to the skin model; Disconnect
// forgets it, and the canvas then draws nothing.
class CScriptCanvasGraphics : public Graphics::C2DGraphicsBase, public virtual Core::IDisconnect {
public:
    CScriptCanvasGraphics(Core::ICommand *renderScript, bool mouseSensitive);

    // The script fades its own drawing: the widget's opacity is not composed over it.
    void SetScriptHandlesOpacity(bool handles) { m_scriptHandlesOpacity = handles; }

    void Draw(Graphics::IDrawSurface &surface) override;
    bool HitTest(const Core::C2DPoint &) override { return m_mouseSensitive; }
    bool SetOpacity(double) override { return m_scriptHandlesOpacity; }
    bool IsTransparent() override { return true; }
    void Disconnect() override { m_renderScript = nullptr; }

private:
    bool m_scriptHandlesOpacity = false;
    Core::ICommand *m_renderScript;
    bool m_mouseSensitive;
};

} // namespace Wexel::AppEngine
