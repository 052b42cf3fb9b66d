/*
 * Draws a tree of objects with nested GL matrices and carries change notices up it. A parent
 * listens to its children through one command that runs NotifyIfVisible, so a child's notice stops
 * at a hidden parent.
 */
#include "Wexel/Graphics/OpenGL/3DObject.h"

#include <GL/glew.h>

namespace Wexel::GUI::OpenGL {

C3DObjectBase::C3DObjectBase() : m_childChanged(this, &C3DObjectBase::NotifyIfVisible) {}

C3DObjectBase::~C3DObjectBase() {
    for (I3DObject *child : m_children) {
        // Removed first, so that no notice sent during the child's destruction reaches this
        // parent.
        child->GetChangedEvent().RemoveListener(m_childChanged);
        delete child;
    }
}

void C3DObjectBase::SetVisible(bool visible) {
    if (m_visible == visible)
        return;
    m_visible = visible;
    // Sent directly because NotifyIfVisible would swallow the notice of hiding.
    m_changed.Notify();
}

void C3DObjectBase::SetOpacity(float opacity) {
    if (m_opacity == opacity)
        return;
    m_opacity = opacity;
    NotifyIfVisible();
}

void C3DObjectBase::SetPosition(float x, float y, float z) {
    m_position[0] = x, m_position[1] = y, m_position[2] = z;
    NotifyIfVisible();
}

void C3DObjectBase::GetPosition(float &x, float &y, float &z) const {
    x = m_position[0], y = m_position[1], z = m_position[2];
}

void C3DObjectBase::NotifyIfVisible() {
    if (m_visible)
        m_changed.Notify();
}

void C3DObjectBase::Draw() {
    // Limits the translation to this branch: a child at x 3 under a parent at x 2 lands at 5.
    glPushMatrix();
    glTranslatef(m_position[0], m_position[1], m_position[2]);
    DrawContent();
    for (I3DObject *child : m_children)
        if (child->IsVisible())
            child->Draw();
    glPopMatrix();
}

void C3DObjectBase::AddChild(I3DObject *child) {
    if (!child)
        return;
    child->GetChangedEvent().AddListener(m_childChanged);
    m_children.push_back(child);
    m_changed.Notify();
}

} // namespace Wexel::GUI::OpenGL
