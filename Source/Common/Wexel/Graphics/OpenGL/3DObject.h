#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"

#include <vector>

namespace Wexel::GUI::OpenGL {

// An object of the 3-D object tree an OpenGL view draws: visible or hidden, drawn with an opacity at
// a position, with children it owns. Its changed event tells the view to draw again.
class I3DObject {
public:
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // The alpha of the object's drawing.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual void SetPosition(float x, float y, float z) = 0;
    virtual void GetPosition(float &x, float &y, float &z) const = 0;
    // Draws the object and its visible children with the current GL matrix; the caller checks the
    // object's own visibility.
    virtual void Draw() = 0;
    // The object takes ownership of the child.
    virtual void AddChild(I3DObject *child) = 0;
    virtual Core::IEventProvider &GetChangedEvent() = 0;
    virtual ~I3DObject() = default;
};

// The common part of the 3-D objects: visibility, opacity, position, the owned children drawn after
// the object's own content in the order they were added, and a changed event that a visible object
// passes on from its children, so that a change anywhere in a visible branch reaches the view.
class C3DObjectBase : public virtual I3DObject {
public:
    C3DObjectBase();
    C3DObjectBase(const C3DObjectBase &) = delete;
    C3DObjectBase &operator=(const C3DObjectBase &) = delete;
    ~C3DObjectBase() override;

    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    void SetPosition(float x, float y, float z) override;
    void GetPosition(float &x, float &y, float &z) const override;
    void Draw() override;
    void AddChild(I3DObject *child) override;
    Core::IEventProvider &GetChangedEvent() override { return m_changed; }

protected:
    // The object's own geometry, in its local coordinates.
    virtual void DrawContent() = 0;
    // Notifies the changed event when the object is visible.
    void NotifyIfVisible();
    // What a change of the object's data runs: the same as a change of a child.
    Core::ICommand &GetChildChangedCommand() { return m_childChanged; }

private:
    Core::TCommand<C3DObjectBase> m_childChanged;
    float m_opacity = 1.0f;
    bool m_visible = true;
    float m_position[3] = {0, 0, 0};
    Core::CEventProvider m_changed;
    std::vector<I3DObject *> m_children;
};

// The container of the tree: the root of a view and the groups inside it; draws nothing itself.
class C3DCompositeObject : public C3DObjectBase {
protected:
    void DrawContent() override {}
};

} // namespace Wexel::GUI::OpenGL
