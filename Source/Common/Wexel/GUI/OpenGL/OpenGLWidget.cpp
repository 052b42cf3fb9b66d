/*
 * Shows a scene under a perspective camera and lets the mouse turn, pan, zoom and reset it. The
 * view is three translations, three rotations in radians and three scale ratios; setters and
 * gestures change them, ask for a repaint and notify listeners, and PaintGL builds the modelview
 * matrix from them. Gestures read the projection and viewport that ResizeGL set back from the
 * context, so they depend on it having run.
 */
#include "Wexel/GUI/OpenGL/OpenGLWidget.h"

#include "Wexel/Graphics/Geometry/RotationMatrix.h"
#include "Wexel/Graphics/Geometry/ViewGestures.h"
#include "Wexel/GUI/Events/Event.h"

#include <GL/glew.h>
#include <windows.h>

#include <algorithm>

namespace Wexel::GUI::OpenGL {

namespace {

constexpr double RadiansPerDegree = 0.017453292519943295;
// 180 times 1/pi, about 57.29578, so 1.570796 radians gives 90 degrees.
constexpr double DegreesPerRadian = 180.0 * 0.3183098861837907;

} // namespace

COpenGLWidget::COpenGLWidget() : COpenGLWidgetBase(true), m_viewMouseTarget(*this) {}

float COpenGLWidget::ToRadians(float degrees) {
    return static_cast<float>(degrees * RadiansPerDegree);
}

float COpenGLWidget::ToDegrees(float radians) {
    return static_cast<float>(radians * DegreesPerRadian);
}

// The axis must be 0, 1 or 2. An unchanged value returns early, without repaint or event, and the
// new value is stored before listeners run, so they read the current one.
void COpenGLWidget::SetTranslation(int axis, float value) {
    if (m_translation[axis] == value)
        return;
    m_translation[axis] = value;
    InvalidateAll();
    m_translationChanged[axis].Notify();
}

void COpenGLWidget::SetRotation(int axis, float degrees) {
    // Converted before the comparison because the field holds radians: 90 degrees is stored as
    // about 1.5708.
    const float radians = ToRadians(degrees);
    if (m_rotation[axis] == radians)
        return;
    m_rotation[axis] = radians;
    InvalidateAll();
    m_rotationChanged[axis].Notify();
}

// Unlike translation and rotation, a new ratio repaints without notifying anyone.
void COpenGLWidget::SetRatio(int axis, float ratio) {
    if (m_ratio[axis] == ratio)
        return;
    m_ratio[axis] = ratio;
    InvalidateAll();
}

// Both arrays are restored before the first event, so no listener sees a half-reset view. The
// events fire even if nothing changed. The ratios are kept.
void COpenGLWidget::ResetView() {
    std::copy(m_defaultRotation, m_defaultRotation + 3, m_rotation);
    std::copy(m_defaultTranslation, m_defaultTranslation + 3, m_translation);
    InvalidateAll();
    for (Core::CEventProvider &event : m_translationChanged)
        event.Notify();
    NotifyRotationChanged();
}

void COpenGLWidget::NotifyRotationChanged() {
    for (Core::CEventProvider &event : m_rotationChanged)
        event.Notify();
}

void COpenGLWidget::ResizeGL() {
    const Core::C2DSize size = GetClientSize();
    glViewport(0, 0, size.width, size.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A window of no height keeps an aspect of 1 rather than dividing by zero.
    const float aspect = size.height > 0 ? static_cast<float>(size.width) / static_cast<float>(size.height) : 1.0f;
    // An 800 x 600 window gives an aspect of about 1.333. Drag reads this matrix back to turn
    // mouse points into scene positions.
    gluPerspective(45.0, aspect, 0.1f, 100.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    // Leaves the modelview matrix selected, so later matrix calls do not alter the projection.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearDepth(1.0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 0);
    // Smoothed lines and points carry their edge coverage in alpha, so they need this blending to
    // look smooth.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_POLYGON_SMOOTH);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_POINT_SMOOTH_HINT, GL_NICEST);
    glEnable(GL_MULTISAMPLE);
}

void COpenGLWidget::PaintGL() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // OpenGL applies the last multiplied matrix to the vertices first: scale, then rotation, then
    // translation. The scene therefore turns about its own origin wherever it has been moved.
    glTranslatef(m_translation[0], m_translation[1], m_translation[2]);
    float rotation[16];
    Graphics::MakeRotationMatrix(m_rotation[0], m_rotation[1], m_rotation[2], rotation);
    glMultMatrixf(rotation);
    glScalef(m_ratio[0], m_ratio[1], m_ratio[2]);
    DrawScene();
    glPopMatrix();
}

// The qualified call takes the base class's own target, even where GetMouseTarget is overridden.
COpenGLWidget::CViewMouseTarget::CViewMouseTarget(COpenGLWidget &view)
    : CMouseTarget(&view.COpenGLWidgetBase::GetMouseTarget()), m_view(view) {}

void COpenGLWidget::CViewMouseTarget::LeftDown(const IMouseEvent &event) {
    m_view.m_capture.Capture();
    // The first Drag measures its movement from this point.
    m_last = event.GetPosition();
    m_dragging = true;
}

void COpenGLWidget::CViewMouseTarget::LeftUp(const IMouseEvent &) {
    m_dragging = false;
    m_view.m_capture.Release();
}

void COpenGLWidget::CViewMouseTarget::RightDown(const IMouseEvent &) {
    m_view.m_capture.Capture();
    m_view.ResetView();
    m_view.m_capture.Release();
}

void COpenGLWidget::CViewMouseTarget::Drag(const IMouseEvent &event) {
    if (!m_dragging)
        return;
    const Core::C2DPoint position = event.GetPosition();
    const Core::C2DSize size = m_view.GetClientSize();
    if (size.width > 1 && size.height > 1) {
        int viewport[4] = {};
        double projection[16] = {};
        // The glGet calls need a current context. It is released before the gesture runs, and Turn
        // makes it current again for itself.
        m_view.MakeCurrent();
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        m_view.DoneCurrent();
        const bool pan = event.IsModifierDown(ModifierControl) ||
                         (event.IsButtonDown(ButtonLeft) && event.IsButtonDown(ButtonRight));
        if (pan)
            Pan(m_last, position, projection, viewport);
        else
            Turn(m_last, position, size, projection, viewport);
    }
    // Advanced even when the window was too small to use, so the next move covers just its own
    // distance and the view does not jump.
    m_last = position;
}

// Casts a ray through each mouse point, from the near plane (0) to the far plane (1), and meets it
// with the plane at the scene's depth. The distance between the two hits is the shift, so the
// scene keeps pace with the mouse. At depth -5 in a window 600 pixels high, 100 pixels come to
// about 0.69 units.
void COpenGLWidget::CViewMouseTarget::Pan(const Core::C2DPoint &from, const Core::C2DPoint &to,
                                          const double projection[16], const int viewport[4]) {
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const double depth = m_view.m_translation[2];
    auto onPlane = [&](const Core::C2DPoint &point) {
        Graphics::C3DVector front, back;
        gluUnProject(point.x, point.y, 0, identity, projection, viewport, &front.x, &front.y, &front.z);
        gluUnProject(point.x, point.y, 1, identity, projection, viewport, &back.x, &back.y, &back.z);
        return Graphics::GetPointOnDepthPlane(front, back, depth);
    };
    const Graphics::C3DVector before = onPlane(from), after = onPlane(to);
    m_view.SetTranslationX(static_cast<float>(m_view.m_translation[0] + (after.x - before.x)));
    // Subtracted because mouse y grows downwards and OpenGL's window y upwards, and the points
    // were passed in unflipped.
    m_view.SetTranslationY(static_cast<float>(m_view.m_translation[1] - (after.y - before.y)));
}

void COpenGLWidget::CViewMouseTarget::Turn(const Core::C2DPoint &from, const Core::C2DPoint &to,
                                           const Core::C2DSize &size, const double projection[16],
                                           const int viewport[4]) {
    static const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double centreX = 0, centreY = 0, centreZ = 0;
    gluProject(m_view.m_translation[0], m_view.m_translation[1], m_view.m_translation[2], identity, projection,
               viewport, &centreX, &centreY, &centreZ);
    // gluProject measures y from the bottom and the mouse from the top: in a window 600 high, 450
    // becomes 150.
    centreY = size.height - centreY;
    const Graphics::C3DVector before = Graphics::GetTrackballVector(from, centreX, centreY, size.width, size.height);
    const Graphics::C3DVector after = Graphics::GetTrackballVector(to, centreX, centreY, size.width, size.height);
    double angle = 0;
    Graphics::C3DVector axis;
    if (!Graphics::GetTrackballTurn(before, after, angle, axis))
        return;
    // Points into the view's own array, so the angles written below bypass SetRotation; that is
    // why the repaint and the events are triggered by hand at the end.
    float *rotation = m_view.m_rotation;
    float matrix[16];
    m_view.MakeCurrent();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Uses the matrix stack as a calculator. The new turn is multiplied before the old rotation,
    // so it acts about the viewer's axes and not the already turned axes of the scene. The push
    // and pop keep the caller's matrix intact.
    glRotatef(static_cast<float>(angle), static_cast<float>(axis.x), static_cast<float>(axis.y),
              static_cast<float>(axis.z));
    Graphics::MakeRotationMatrix(rotation[0], rotation[1], rotation[2], matrix);
    glMultMatrixf(matrix);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix);
    Graphics::GetRotationMatrixAngles(matrix, rotation[0], rotation[1], rotation[2]);
    glPopMatrix();
    m_view.DoneCurrent();
    m_view.InvalidateAll();
    m_view.NotifyRotationChanged();
}

void COpenGLWidget::CViewMouseTarget::Wheel(const IMouseWheelEvent &event) {
    m_view.m_capture.Capture();
    const float step = event.IsModifierDown(ModifierShift) ? 0.03f : 0.3f;
    // From -5, two positive steps lead to -5.6, or to -5.06 with Shift. The clamp to -10 through 0
    // keeps the scene's origin well inside the far plane at 100.
    const float z = std::clamp(m_view.m_translation[2] - event.GetWheelSteps() * step, -10.0f, 0.0f);
    m_view.SetTranslationZ(z);
    m_view.m_capture.Release();
}

} // namespace Wexel::GUI::OpenGL
