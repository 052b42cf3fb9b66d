/*
 * Draws a function of two variables as a mesh of coloured quads in OpenGL's immediate mode. The
 * viewer supplies the axis positions and the height at each point, and the gradient turns that
 * height into a colour. The setters and the viewer's update event lead to a redraw, and
 * DrawContent samples the surface anew each time. It works column by column, keeping the previous
 * column in m_columnZ and m_columnColors.
 */
#include "Wexel/DataModel/GUIWidgets/3DColorSurface.h"

#include <GL/glew.h>

#include <algorithm>

namespace Wexel::DataModel::GUIWidgets {

namespace {

constexpr int ContinuousSurfacePositions = 128;

// The number of positions of an axis, and the step between two of them.
void GetSurfaceAxisSteps(const Controls::IParamViewerConfig &config, int &count, double &step) {
    count = config.GetZoomedPositionsCount();
    if (count == -1)
        count = ContinuousSurfacePositions;
    const double fine = config.GetVisiblePositionsCount();
    // Five visible positions give a step of 0.25; a continuous axis whose visible count is not
    // above 1 gets 1/127. A count of 1 can divide by zero here, but DrawContent returns on such an
    // axis before it uses the step.
    step = fine > 1 ? 1.0 / (fine - 1) : 1.0 / (count - 1);
}

GLenum SurfacePolygonMode(int style) {
    switch (style) {
    case 0:
        return GL_POINT;
    case 1:
        return GL_LINE;
    default:
        return GL_FILL;
    }
}

} // namespace

C3DColorSurface::C3DColorSurface(Objects::IConstCaptureSurface &surface) : m_viewer(surface) {
    m_gradient.SetLowColor(m_low.r, m_low.g, m_low.b);
    m_gradient.SetHighColor(m_high.r, m_high.g, m_high.b);
    m_viewer.GetUpdateEvent().AddListener(GetChildChangedCommand());
}

C3DColorSurface::~C3DColorSurface() {
    m_viewer.GetUpdateEvent().RemoveListener(GetChildChangedCommand());
}

void C3DColorSurface::SetLowColor(const Graphics::CRGBColor &color) {
    if (color == m_low)
        return;
    m_low = color;
    m_gradient.SetLowColor(color.r, color.g, color.b);
    NotifyIfVisible();
}

void C3DColorSurface::SetHighColor(const Graphics::CRGBColor &color) {
    if (color == m_high)
        return;
    m_high = color;
    m_gradient.SetHighColor(color.r, color.g, color.b);
    NotifyIfVisible();
}

void C3DColorSurface::SetDrawStyle(int style) {
    if (style == m_drawStyle)
        return;
    m_drawStyle = style;
    NotifyIfVisible();
}

void C3DColorSurface::DrawContent() {
    int nx = 0, ny = 0;
    double dx = 0, dy = 0;
    GetSurfaceAxisSteps(m_viewer.GetXConfig(), nx, dx);
    GetSurfaceAxisSteps(m_viewer.GetYConfig(), ny, dy);
    if (nx < 2 || ny < 2)
        return;
    const double opacity = GetOpacity();
    auto evaluate = [&](double x, double y, double &z, double *color) {
        // The height stays unclamped and only the colour is limited: a z of 1.2 is drawn at 1.2
        // with the colour of 1.
        z = m_viewer.GetPositionAt(x, y, false);
        m_gradient.GetGLColorAt(std::clamp(z, 0.0, 1.0), color);
    };
    auto vertex = [&](double x, double y, double z, const double *color) {
        glColor4d(color[0], color[1], color[2], opacity);
        glVertex3d(x, y, z);
    };
    // Has to come before glBegin, because OpenGL refuses a mode change between glBegin and glEnd.
    glPolygonMode(GL_FRONT_AND_BACK, SurfacePolygonMode(m_drawStyle));
    glBegin(GL_QUADS);
    m_columnZ.resize(ny);
    m_columnColors.resize(static_cast<size_t>(ny) * 3);
    const double x0 = m_viewer.GetXConfig().GetStartPosition(false);
    const double y0 = m_viewer.GetYConfig().GetStartPosition(false);
    double y = y0;
    // Samples the left edge of the first strip, so that the loop below evaluates only right edges.
    // A grid of 128 by 128 then takes 16384 evaluations, where four per quad would take 64516.
    for (int k = 0; k < ny; ++k, y += dy)
        evaluate(x0, y, m_columnZ[k], &m_columnColors[k * 3]);
    double x = x0;
    for (int column = 0; column < nx - 1; ++column) {
        const double next = x + dx;
        y = y0;
        double z = 0, color[3] = {0, 0, 0};
        evaluate(next, y0, z, color);
        for (int k = 0; k < ny - 1; ++k) {
            const double y1 = y + dy;
            double z1 = 0, color1[3] = {0, 0, 0};
            evaluate(next, y1, z1, color1);
            vertex(x, y, m_columnZ[k], &m_columnColors[k * 3]);
            vertex(next, y, z, color);
            vertex(next, y1, z1, color1);
            vertex(x, y1, m_columnZ[k + 1], &m_columnColors[(k + 1) * 3]);
            // Quad k was the last to need slot k of the old column, so the slot takes the new
            // column's corner for the next strip. Slot k + 1 must keep its old value until the
            // next quad has used it.
            m_columnZ[k] = z;
            std::copy(color, color + 3, &m_columnColors[k * 3]);
            z = z1;
            std::copy(color1, color1 + 3, color);
            y = y1;
        }
        // The loop fills ny - 1 slots; the last corner is still in z and color and goes into the
        // final slot.
        m_columnZ[ny - 1] = z;
        std::copy(color, color + 3, &m_columnColors[(ny - 1) * 3]);
        x = next;
    }
    glEnd();
}

} // namespace Wexel::DataModel::GUIWidgets
