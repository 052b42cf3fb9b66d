#pragma once

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace Wexel::Graphics {

// 2-D cairo drawing shown in an OpenGL window. The cairo build has no OpenGL back end, so each paint
// draws into an image surface, which is then uploaded as a texture and drawn over the viewport,
// pixel for pixel from the top left, composed over what the window holds by its alpha. Made,
// used and destroyed with the window's rendering context current. Counts its live objects.
class CGLCairoOverlay {
public:
    CGLCairoOverlay();
    CGLCairoOverlay(const CGLCairoOverlay &) = delete;
    CGLCairoOverlay &operator=(const CGLCairoOverlay &) = delete;
    ~CGLCairoOverlay();

    // A context over the overlay's image of the size, cleared to transparent; null when cairo
    // cannot make it. The caller destroys it before Present.
    cairo_t *CreateContext(int width, int height);
    // Draws the image over a viewport of the size.
    void Present(int viewportWidth, int viewportHeight);

    static int GetLiveCount();

private:
    cairo_surface_t *m_image = nullptr;
    unsigned int m_texture = 0;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
};

} // namespace Wexel::Graphics
