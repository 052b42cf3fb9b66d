#pragma once

#include "Wexel/GUI/Widgets/Widget.h"

#include <string>

struct HDC__;
struct HGLRC__;

namespace Wexel::GUI::OpenGL {

// A native child widget drawn with OpenGL: its window has a device context of its own and a WGL
// rendering context that lives from the window's creation to its destruction. The window's create,
// destroy, size and paint messages become calls made with the context current, and no context is
// current outside them or a MakeCurrent / DoneCurrent pair, so that several views share the GUI
// thread. When multisampling is wanted, the view switches to a format of 4 samples, else of 2, by
// making its window once more; without one it keeps its ordinary double-buffered format. GUI thread
// only.
class COpenGLWidgetBase : public CWidget {
public:
    explicit COpenGLWidgetBase(bool multisampling);
    ~COpenGLWidgetBase() override;

    // Brackets GL calls made outside the message handlers.
    void MakeCurrent();
    void DoneCurrent();
    HGLRC__ *GetContext() const { return m_context; }
    // The context's GL_VENDOR, GL_RENDERER and GL_VERSION; empty before the window exists.
    const char *GetVendor() const { return m_vendor.c_str(); }
    const char *GetRenderer() const { return m_renderer.c_str(); }
    const char *GetVersion() const { return m_version.c_str(); }
    // The samples of the window's format: 4, 2, or 0 for the ordinary format.
    int GetSamples() const { return m_samples; }

    // False when no window or no rendering context could be made; the view then has no window.
    bool CreateInParent(IWidget &parent) override;
    // The view paints itself.
    Graphics::I2DGraphics *GetContentGraphics() override { return nullptr; }
    void DispatchNativeEvent(const INativeEvent &event) override;

protected:
    // Once after the window and its context exist, with the context current.
    virtual void OnContextCreated() {}
    // At the window's destruction with the context current, before the context is deleted.
    virtual void OnContextDestroying() {}
    // At every size change, with the context current.
    virtual void ResizeGL() = 0;
    // At every paint, with the context current.
    virtual void PaintGL() = 0;
    // After PaintGL and before the buffers are swapped; the client rectangle at (0, 0).
    virtual void PaintOverlay(const Core::C2DRectangle &client) { (void)client; }
    // The ordinary pixel format for the window's device context; 0 when there is none.
    virtual int ChoosePixelFormatFor(HDC__ *dc);
    // A multisampled format of the given samples through wglChoosePixelFormatARB; false when the
    // driver has none.
    virtual bool ChooseMultisampledFormat(HDC__ *dc, int samples, int &format);

private:
    bool CreateViewWindow(IWidget &parent);
    void OnCreateMessage(const INativeEvent &event);
    void OnDestroyMessage();
    void OnPaintMessage(const INativeEvent &event);
    void ReadContextStrings();
    // Switches to a multisampled format when the driver offers one; false when the re-made
    // window could not be created.
    bool SwitchToMultisampling(IWidget &parent, HDC__ *&dc);

    HGLRC__ *m_context = nullptr;
    // -1: ChoosePixelFormatFor picks the format at the window's creation.
    int m_pixelFormat = -1;
    HDC__ *m_currentDC = nullptr;
    std::string m_vendor;
    std::string m_renderer;
    std::string m_version;
    const bool m_multisampling;
    int m_samples = 0;
};

} // namespace Wexel::GUI::OpenGL
