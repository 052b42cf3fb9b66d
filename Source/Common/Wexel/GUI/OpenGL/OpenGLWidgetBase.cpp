/*
 * Runs a child window's WGL context through its native messages. CreateInParent makes the window,
 * and the WM_CREATE handled during that call sets the pixel format and creates the context, which
 * CreateInParent then finds in m_context. It reads the driver strings, may remake the window for
 * multisampling, and only then calls OnContextCreated. m_pixelFormat carries a chosen format into
 * the second WM_CREATE, since a window's pixel format can be set only once. The size, paint and
 * destroy handlers each bind the context to the window's device context and leave none current.
 */
#include "Wexel/GUI/OpenGL/OpenGLWidgetBase.h"

#include "Wexel/GUI/Events/Event.h"

#include <GL/glew.h>
#include <GL/wglew.h>
#include <windows.h>

#include <cstring>

namespace Wexel::GUI::OpenGL {

namespace {

PIXELFORMATDESCRIPTOR ViewPixelFormatDescriptor() {
    PIXELFORMATDESCRIPTOR descriptor = {};
    descriptor.nSize = sizeof descriptor;
    descriptor.nVersion = 1;
    descriptor.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    descriptor.iPixelType = PFD_TYPE_RGBA;
    descriptor.cColorBits = 32;
    descriptor.cDepthBits = 32;
    return descriptor;
}

// A GL string of the current context; empty when there is none.
std::string ContextString(GLenum name) {
    const auto *text = reinterpret_cast<const char *>(glGetString(name));
    return text ? text : "";
}

// Matches whole names in a space-separated list. Looking for "GL_EXT_texture" in "GL_EXT_texture3D
// GL_EXT_texture", the hit at 0 is followed by '3' and rejected; the search goes on from 1 and
// accepts the hit at 17, which ends at the string's end.
bool HasExtension(const std::string &extensions, const char *name) {
    const size_t length = std::strlen(name);
    for (size_t at = extensions.find(name); at != std::string::npos; at = extensions.find(name, at + 1)) {
        const bool starts = at == 0 || extensions[at - 1] == ' ';
        const bool ends = at + length == extensions.size() || extensions[at + length] == ' ';
        if (starts && ends)
            return true;
    }
    return false;
}

} // namespace

COpenGLWidgetBase::COpenGLWidgetBase(bool multisampling) : m_multisampling(multisampling) {}

COpenGLWidgetBase::~COpenGLWidgetBase() {
    // The window goes before the members its destruction uses.
    Destroy();
}

// The device context is kept in m_currentDC for DoneCurrent to release, so pairs must not nest. A
// size or paint message handled between the two calls leaves no context current.
void COpenGLWidgetBase::MakeCurrent() {
    m_currentDC = GetDC(m_handle);
    wglMakeCurrent(m_currentDC, m_context);
}

void COpenGLWidgetBase::DoneCurrent() {
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(m_handle, m_currentDC);
    m_currentDC = nullptr;
}

bool COpenGLWidgetBase::CreateInParent(IWidget &parent) {
    // A view created again starts from the ordinary format, not from the multisampled one of an
    // earlier creation.
    m_pixelFormat = -1;
    m_samples = 0;
    if (!CreateViewWindow(parent))
        return false;
    HDC dc = GetDC(m_handle);
    const bool current = m_context && wglMakeCurrent(dc, m_context);
    if (!current) {
        // No format or no context: a view that cannot draw is no view.
        ReleaseDC(m_handle, dc);
        Destroy();
        return false;
    }
    ReadContextStrings();
    // On failure the switch has already released the device context and destroyed the window, so
    // nothing is left to undo here.
    if (m_multisampling && !SwitchToMultisampling(parent, dc))
        return false;
    if (m_context && dc)
        OnContextCreated();
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(m_handle, dc);
    return true;
}

bool COpenGLWidgetBase::CreateViewWindow(IWidget &parent) {
    // CS_OWNDC gives the window one private device context for its whole life, so each GetDC
    // returns the one whose pixel format was set.
    return CreateChildWindow(parent, true, false, CS_OWNDC);
}

void COpenGLWidgetBase::ReadContextStrings() {
    m_vendor = ContextString(GL_VENDOR);
    m_renderer = ContextString(GL_RENDERER);
    m_version = ContextString(GL_VERSION);
}

// Needs the first context current, because the extension string and the WGL entry point are asked
// of it. The caller's dc is replaced by that of the new window, or is null after a failure.
// Returning true with the window untouched means that the ordinary format stays.
bool COpenGLWidgetBase::SwitchToMultisampling(IWidget &parent, HDC &dc) {
    if (!HasExtension(ContextString(GL_EXTENSIONS), "GL_ARB_multisample") ||
        !wglGetProcAddress("wglChoosePixelFormatARB"))
        return true;
    for (int samples : {4, 2}) {
        int format = 0;
        if (!ChooseMultisampledFormat(dc, samples, format))
            continue;
        // With the context deleted and m_context null, the WM_DESTROY handler returns at once.
        // OnContextDestroying is thus not called for a context that OnContextCreated never saw.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(m_context);
        m_context = nullptr;
        ReleaseDC(m_handle, dc);
        dc = nullptr;
        Destroy();
        // Set before the window is made, because its WM_CREATE handler reads the format and
        // chooses one itself only at -1.
        m_pixelFormat = format;
        m_samples = samples;
        if (!CreateViewWindow(parent) || !m_context) {
            Destroy();
            m_samples = 0;
            return false;
        }
        dc = GetDC(m_handle);
        wglMakeCurrent(dc, m_context);
        return true;
    }
    return true;
}

int COpenGLWidgetBase::ChoosePixelFormatFor(HDC dc) {
    const PIXELFORMATDESCRIPTOR descriptor = ViewPixelFormatDescriptor();
    return ChoosePixelFormat(dc, &descriptor);
}

bool COpenGLWidgetBase::ChooseMultisampledFormat(HDC dc, int samples, int &format) {
    auto choose = reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(
        reinterpret_cast<void *>(wglGetProcAddress("wglChoosePixelFormatARB")));
    if (!choose)
        return false;
    // Pairs of attribute and value, closed by a single 0. The colour, alpha and depth sizes are
    // minimums, so the driver may return a format with more.
    const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB,
                              1,
                              WGL_SUPPORT_OPENGL_ARB,
                              1,
                              WGL_ACCELERATION_ARB,
                              WGL_FULL_ACCELERATION_ARB,
                              WGL_COLOR_BITS_ARB,
                              24,
                              WGL_ALPHA_BITS_ARB,
                              8,
                              WGL_DEPTH_BITS_ARB,
                              16,
                              WGL_STENCIL_BITS_ARB,
                              0,
                              WGL_DOUBLE_BUFFER_ARB,
                              1,
                              WGL_SAMPLE_BUFFERS_ARB,
                              1,
                              WGL_SAMPLES_ARB,
                              samples,
                              0};
    const float noFloatAttributes[] = {0, 0};
    UINT count = 0;
    // The call can succeed with no matching format, so the count must be checked before format is
    // used.
    return choose(dc, attributes, noFloatAttributes, 1, &format, &count) && count > 0;
}

void COpenGLWidgetBase::DispatchNativeEvent(const INativeEvent &event) {
    switch (event.GetMessageId()) {
    case WM_CREATE:
        OnCreateMessage(event);
        return;
    case WM_DESTROY:
        // The context goes first, while the window can still give a device context to bind it to.
        OnDestroyMessage();
        CWidget::DispatchNativeEvent(event);
        return;
    case WM_SIZE: {
        // Handlers run by the base class may delete this widget; m_context may be read only if it
        // survived.
        const Core::CDeletionWatch::CScope alive(m_deletionWatch);
        CWidget::DispatchNativeEvent(event);
        if (alive.IsDeleted())
            return;
        if (m_context) {
            HDC dc = GetDC(m_handle);
            if (wglMakeCurrent(dc, m_context))
                ResizeGL();
            wglMakeCurrent(nullptr, nullptr);
            ReleaseDC(m_handle, dc);
        }
        return;
    }
    case WM_PAINT:
        OnPaintMessage(event);
        return;
    default:
        CWidget::DispatchNativeEvent(event);
    }
}

void COpenGLWidgetBase::OnCreateMessage(const INativeEvent &event) {
    CWidget::DispatchNativeEvent(event);
    // A result of -1 refuses the window, so no context is made for it.
    if (event.GetResult() == -1)
        return;
    HDC dc = GetDC(m_handle);
    if (m_pixelFormat == -1)
        m_pixelFormat = ChoosePixelFormatFor(dc);
    const PIXELFORMATDESCRIPTOR descriptor = ViewPixelFormatDescriptor();
    // A format of 0 means none was found. The index alone selects the format, so the ordinary
    // descriptor also serves for a multisampled one.
    if (m_pixelFormat > 0 && SetPixelFormat(dc, m_pixelFormat, &descriptor))
        m_context = wglCreateContext(dc);
    ReleaseDC(m_handle, dc);
    // Creation goes on even without a context; CreateInParent notices the null m_context and
    // destroys the window.
    event.SetResult(0);
}

void COpenGLWidgetBase::OnDestroyMessage() {
    if (!m_context)
        return;
    HDC dc = GetDC(m_handle);
    if (wglMakeCurrent(dc, m_context))
        OnContextDestroying();
    wglMakeCurrent(nullptr, nullptr);
    ReleaseDC(m_handle, dc);
    wglDeleteContext(m_context);
    m_context = nullptr;
}

void COpenGLWidgetBase::OnPaintMessage(const INativeEvent &event) {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint run even without a context: they validate the window, which would
    // otherwise keep receiving WM_PAINT.
    HDC dc = BeginPaint(m_handle, &paint);
    if (m_context && wglMakeCurrent(dc, m_context)) {
        PaintGL();
        PaintOverlay(Core::C2DRectangle(Core::C2DPoint(), GetClientSize()));
        SwapBuffers(dc);
    }
    wglMakeCurrent(nullptr, nullptr);
    EndPaint(m_handle, &paint);
    event.SetResult(0);
}

} // namespace Wexel::GUI::OpenGL
