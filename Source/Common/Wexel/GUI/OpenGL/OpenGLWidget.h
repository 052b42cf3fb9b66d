#pragma once

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/GUI/Input/MouseTarget.h"
#include "Wexel/GUI/OpenGL/OpenGLWidgetBase.h"

namespace Wexel::GUI::OpenGL {

// An OpenGL view with a camera: the scene is drawn translated, turned and scaled, under a 45 degree
// perspective. The mouse turns it with a virtual trackball (left drag), pans it (left drag with
// Control, or with both buttons), brings it nearer or farther with the wheel (-10 to 0, finer with
// Shift) and resets it to its default viewpoint (right press). Each gesture is one capture of the
// view's capture, so that properties bound to the camera see capture, changes, release.
class COpenGLWidget : public COpenGLWidgetBase {
public:
    COpenGLWidget();

    float GetTranslationX() const { return m_translation[0]; }
    float GetTranslationY() const { return m_translation[1]; }
    float GetTranslationZ() const { return m_translation[2]; }
    void SetTranslationX(float value) { SetTranslation(0, value); }
    void SetTranslationY(float value) { SetTranslation(1, value); }
    void SetTranslationZ(float value) { SetTranslation(2, value); }
    // Angles in degrees, kept in radians.
    float GetRotationX() const { return ToDegrees(m_rotation[0]); }
    float GetRotationY() const { return ToDegrees(m_rotation[1]); }
    float GetRotationZ() const { return ToDegrees(m_rotation[2]); }
    void SetRotationX(float degrees) { SetRotation(0, degrees); }
    void SetRotationY(float degrees) { SetRotation(1, degrees); }
    void SetRotationZ(float degrees) { SetRotation(2, degrees); }
    // The scale of the scene along each axis; no event.
    float GetXRatio() const { return m_ratio[0]; }
    float GetYRatio() const { return m_ratio[1]; }
    float GetZRatio() const { return m_ratio[2]; }
    void SetXRatio(float ratio) { SetRatio(0, ratio); }
    void SetYRatio(float ratio) { SetRatio(1, ratio); }
    void SetZRatio(float ratio) { SetRatio(2, ratio); }
    // The viewpoint ResetView returns to; stored only.
    void SetDefaultTranslationX(float value) { m_defaultTranslation[0] = value; }
    void SetDefaultTranslationY(float value) { m_defaultTranslation[1] = value; }
    void SetDefaultTranslationZ(float value) { m_defaultTranslation[2] = value; }
    void SetDefaultRotationX(float degrees) { m_defaultRotation[0] = ToRadians(degrees); }
    void SetDefaultRotationY(float degrees) { m_defaultRotation[1] = ToRadians(degrees); }
    void SetDefaultRotationZ(float degrees) { m_defaultRotation[2] = ToRadians(degrees); }
    // Back to the default viewpoint; all six camera events are notified, changed or not.
    void ResetView();

    Core::IEventProvider &GetTranslationXChangedEvent() { return m_translationChanged[0]; }
    Core::IEventProvider &GetTranslationYChangedEvent() { return m_translationChanged[1]; }
    Core::IEventProvider &GetTranslationZChangedEvent() { return m_translationChanged[2]; }
    Core::IEventProvider &GetRotationXChangedEvent() { return m_rotationChanged[0]; }
    Core::IEventProvider &GetRotationYChangedEvent() { return m_rotationChanged[1]; }
    Core::IEventProvider &GetRotationZChangedEvent() { return m_rotationChanged[2]; }
    // The gesture capture of the mouse.
    Core::ICapture &GetCapture() { return m_capture; }

    IMouseTarget &GetMouseTarget() override { return m_viewMouseTarget; }

protected:
    // The scene, drawn inside the camera transform with the model-view matrix current.
    virtual void DrawScene() = 0;

    void ResizeGL() override;
    void PaintGL() override;

private:
    class CViewMouseTarget : public CMouseTarget {
    public:
        explicit CViewMouseTarget(COpenGLWidget &view);
        void LeftDown(const IMouseEvent &event) override;
        void LeftUp(const IMouseEvent &event) override;
        void RightDown(const IMouseEvent &event) override;
        void Drag(const IMouseEvent &event) override;
        void Wheel(const IMouseWheelEvent &event) override;

    private:
        void Pan(const Core::C2DPoint &from, const Core::C2DPoint &to, const double projection[16],
                 const int viewport[4]);
        void Turn(const Core::C2DPoint &from, const Core::C2DPoint &to, const Core::C2DSize &size,
                  const double projection[16], const int viewport[4]);

        COpenGLWidget &m_view;
        bool m_dragging = false;
        Core::C2DPoint m_last;
    };

    static float ToRadians(float degrees);
    static float ToDegrees(float radians);
    void SetTranslation(int axis, float value);
    void SetRotation(int axis, float degrees);
    void SetRatio(int axis, float ratio);
    void NotifyRotationChanged();

    float m_translation[3] = {0, 0, 0};
    float m_rotation[3] = {0, 0, 0};
    float m_ratio[3] = {1, 1, 1};
    float m_defaultTranslation[3] = {0, 0, 0};
    float m_defaultRotation[3] = {0, 0, 0};
    Core::CEventProvider m_translationChanged[3];
    Core::CEventProvider m_rotationChanged[3];
    Core::CCapture m_capture;
    CViewMouseTarget m_viewMouseTarget;
};

} // namespace Wexel::GUI::OpenGL
