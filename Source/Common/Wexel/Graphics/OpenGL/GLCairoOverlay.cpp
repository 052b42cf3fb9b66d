/*
 * Keeps a cairo image and an OpenGL texture together so that 2-D drawing can be laid over a
 * rendered scene. CreateContext hands out a cleared context over the image; after the caller has
 * drawn and destroyed it, Present copies the image into the texture and draws one blended quad.
 * Image and texture are kept between paints and remade only when the size they need changes.
 * Present saves the GL state it alters and puts it back, so it can follow other drawing.
 */
#include "Wexel/Graphics/OpenGL/GLCairoOverlay.h"

#include "Wexel/Graphics/Cairo/CairoContexts.h"

#include <GL/glew.h>
#include <cairo.h>

#include <atomic>

namespace Wexel::Graphics {

namespace {

// Atomic, so overlays made and destroyed on different threads keep the count right.
std::atomic<int> g_liveOverlays{0};

// OpenGL 1.1 textures have sides of powers of two.
int TextureSide(int size) {
    // Rounds up: 300 gives 512, 256 stays 256.
    int side = 1;
    while (side < size)
        side *= 2;
    return side;
}

} // namespace

CGLCairoOverlay::CGLCairoOverlay() {
    InitializeCairo();
    glGenTextures(1, &m_texture);
    ++g_liveOverlays;
}

CGLCairoOverlay::~CGLCairoOverlay() {
    glDeleteTextures(1, &m_texture);
    if (m_image)
        cairo_surface_destroy(m_image);
    --g_liveOverlays;
}

int CGLCairoOverlay::GetLiveCount() {
    return g_liveOverlays;
}

cairo_t *CGLCairoOverlay::CreateContext(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    if (!m_image || cairo_image_surface_get_width(m_image) != width ||
        cairo_image_surface_get_height(m_image) != height) {
        if (m_image)
            cairo_surface_destroy(m_image);
        m_image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    // On failure cairo returns a surface in an error state, not null, so the status has to be
    // asked for.
    if (cairo_surface_status(m_image) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_t *context = cairo_create(m_image);
    if (cairo_status(context) != CAIRO_STATUS_SUCCESS) {
        cairo_destroy(context);
        return nullptr;
    }
    // The clear operator overwrites what the last paint left in a reused image. Save and restore
    // keep it from the caller, who gets the default operator back.
    cairo_save(context);
    cairo_set_operator(context, CAIRO_OPERATOR_CLEAR);
    cairo_paint(context);
    cairo_restore(context);
    return context;
}

void CGLCairoOverlay::Present(int viewportWidth, int viewportHeight) {
    if (!m_image || cairo_surface_status(m_image) != CAIRO_STATUS_SUCCESS)
        return;
    // Pending drawing must reach the image's memory before its bytes are read below.
    cairo_surface_flush(m_image);
    const int width = cairo_image_surface_get_width(m_image), height = cairo_image_surface_get_height(m_image);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_VIEWPORT_BIT | GL_POLYGON_BIT |
                 GL_CURRENT_BIT);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glBindTexture(GL_TEXTURE_2D, m_texture);
    // The default minifying filter expects mipmaps, which this texture lacks; without this line
    // the texture would be incomplete and not be shown.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Going from 300 x 200 to 400 x 250 keeps the 512 x 256 texture; only the part in use is
    // uploaded again.
    if (TextureSide(width) != m_textureWidth || TextureSide(height) != m_textureHeight) {
        m_textureWidth = TextureSide(width);
        m_textureHeight = TextureSide(height);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, m_textureWidth, m_textureHeight, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    // cairo's rows are premultiplied B, G, R, A bytes, top row first.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // OpenGL counts the row length in pixels, cairo's stride is in bytes, 4 to a pixel.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, cairo_image_surface_get_stride(m_image) / 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                    cairo_image_surface_get_data(m_image));

    glViewport(0, 0, viewportWidth, viewportHeight);
    // glPushAttrib does not save matrices, so both are pushed and popped by hand.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // One unit per pixel with y growing downwards, as in cairo.
    glOrtho(0, viewportWidth, viewportHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    // The colours are already multiplied by alpha, so the source factor is one; GL_SRC_ALPHA would
    // darken soft edges.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    // The picture fills only part of the texture: a width of 300 in 512 ends at about 0.586.
    const float right = static_cast<float>(width) / m_textureWidth;
    const float bottom = static_cast<float>(height) / m_textureHeight;
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(0, 0);
    glTexCoord2f(right, 0);
    glVertex2i(width, 0);
    glTexCoord2f(right, bottom);
    glVertex2i(width, height);
    glTexCoord2f(0, bottom);
    glVertex2i(0, height);
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopClientAttrib();
    glPopAttrib();
}

} // namespace Wexel::Graphics
