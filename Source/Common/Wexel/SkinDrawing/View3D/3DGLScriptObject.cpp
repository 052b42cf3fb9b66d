#include "Wexel/SkinDrawing/View3D/3DGLScriptObject.h"

#include "Wexel/Core/Events/Command.h"

#include <GL/glew.h>

namespace Wexel::AppEngine {

namespace {

// The depths of the stacks a script may push on and forget to pop.
struct CGLStackDepths {
    GLint modelView = 0;
    GLint projection = 0;
    GLint texture = 0;
    GLint attributes = 0;
    GLint clientAttributes = 0;

    static CGLStackDepths Current() {
        CGLStackDepths depths;
        glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depths.modelView);
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depths.projection);
        glGetIntegerv(GL_TEXTURE_STACK_DEPTH, &depths.texture);
        glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depths.attributes);
        glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depths.clientAttributes);
        return depths;
    }
};

// Back to the depth the drawing had: matrices the script pushed are popped, and those it popped of
// ours are pushed again, so that every pop of ours meets its push.
void MatricesTo(GLenum mode, GLenum depthName, GLint depth) {
    glMatrixMode(mode);
    GLint current = 0;
    glGetIntegerv(depthName, &current);
    for (; current > depth; --current)
        glPopMatrix();
    for (; current < depth; ++current)
        glPushMatrix();
}

// Ends what a script that failed or misbehaved left open.
void RestoreAfterScript(const CGLStackDepths &before) {
    // Outside glBegin this only sets an error, cleared below; inside it, it closes the primitive.
    glEnd();
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    if (list != 0)
        glEndList();
    GLint depth = 0;
    glGetIntegerv(GL_CLIENT_ATTRIB_STACK_DEPTH, &depth);
    for (; depth > before.clientAttributes; --depth)
        glPopClientAttrib();
    glGetIntegerv(GL_ATTRIB_STACK_DEPTH, &depth);
    for (; depth > before.attributes; --depth)
        glPopAttrib();
    MatricesTo(GL_TEXTURE, GL_TEXTURE_STACK_DEPTH, before.texture);
    MatricesTo(GL_PROJECTION, GL_PROJECTION_STACK_DEPTH, before.projection);
    MatricesTo(GL_MODELVIEW, GL_MODELVIEW_STACK_DEPTH, before.modelView);
    // Each error flag of the implementation is read once; a bound keeps a broken driver from
    // holding the paint.
    for (int flags = 0; flags < 16 && glGetError() != GL_NO_ERROR; ++flags) {
    }
}

} // namespace

void C3DGLScriptObject::DrawContent() {
    if (!m_renderScript)
        return;
    const CGLStackDepths before = CGLStackDepths::Current();
    // The script's state changes stay its own: every matrix and attribute comes back after it.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_ALL_ATTRIB_BITS);
    for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
        glMatrixMode(mode);
        glPushMatrix();
    }
    m_renderScript->Execute();
    RestoreAfterScript({before.modelView + 1, before.projection + 1, before.texture + 1, before.attributes + 1,
                        before.clientAttributes + 1});
    for (GLenum mode : {GL_PROJECTION, GL_TEXTURE, GL_MODELVIEW}) {
        glMatrixMode(mode);
        glPopMatrix();
    }
    glPopClientAttrib();
    glPopAttrib();
}

} // namespace Wexel::AppEngine
