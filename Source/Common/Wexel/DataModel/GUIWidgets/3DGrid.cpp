/*
 * Draws grid lines in the three planes that meet at the point of the current x, y and z values.
 * Each DrawContent reads the viewers afresh into CGridAxis objects, whose Walk calls back with the
 * line positions of its axis. Every position gives two lines, one along each of the other two
 * axes. Listeners added in the constructor turn changes of the parameters into redraws.
 */
#include "Wexel/DataModel/GUIWidgets/3DGrid.h"

#include <GL/glew.h>

namespace Wexel::DataModel::GUIWidgets {

namespace {

constexpr int ContinuousGridPositions = 11;
// Scales a colour byte to OpenGL's unit range: 255 becomes about 1.
constexpr float ByteToUnit = 0.003921569f;

// An axis of the grid: its ends and the current value's position, and the step between lines.
struct CGridAxis {
    float start = 0, end = 0, origin = 0;
    double step = 0;
    int count = 0;

    explicit CGridAxis(const Controls::CParamViewer &viewer) {
        count = viewer.GetZoomedPositionsCount();
        if (count == -1)
            count = ContinuousGridPositions;
        const double fine = viewer.GetVisiblePositionsCount();
        // With 11 positions and a visible count not above 1 the step is 0.1.
        step = fine > 1 ? 1.0 / (fine - 1) : 1.0 / (count - 1);
        start = static_cast<float>(viewer.GetStartPosition(false));
        end = static_cast<float>(viewer.GetEndPosition(false));
        origin = static_cast<float>(viewer.GetValuePosition(false));
    }

    // Every line position from the origin up to the end, then below it down to the start.
    template <class Line> void Walk(Line line) const {
        // The quarter step absorbs rounding from the repeated additions. With origin 0.5, step 0.1
        // and end 1, a sum slightly above 1 still passes the limit of 1.025, while 1.1 does not.
        for (double at = origin; at < end + step / 4; at += step)
            line(static_cast<float>(at));
        // Begins one step below the origin, whose line the first loop has already given.
        for (double at = origin - step; at > start - step / 4; at -= step)
            line(static_cast<float>(at));
    }
};

} // namespace

C3DGrid::C3DGrid(Objects::IConstCaptureParam &x, Objects::IConstCaptureParam &y, Objects::IConstCaptureParam &z)
    : m_x(x), m_y(y), m_z(z) {
    for (Controls::CParamViewer *viewer : {&m_x, &m_y, &m_z}) {
        viewer->GetChangedEvent().AddListener(GetChildChangedCommand());
        // The lines are anchored at the current values: a value that moves them redraws too.
        viewer->GetPositionChangedEvent().AddListener(GetChildChangedCommand());
    }
}

C3DGrid::~C3DGrid() {
    for (Controls::CParamViewer *viewer : {&m_x, &m_y, &m_z}) {
        viewer->GetChangedEvent().RemoveListener(GetChildChangedCommand());
        viewer->GetPositionChangedEvent().RemoveListener(GetChildChangedCommand());
    }
}

void C3DGrid::SetColor(const Graphics::CRGBColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    NotifyIfVisible();
}

void C3DGrid::DrawContent() {
    const CGridAxis x(m_x), y(m_y), z(m_z);
    // Must precede the walks: a count of 0 can give a step of -1, and Walk's first loop would then
    // move away from its end.
    if (x.count <= 1 || y.count <= 1 || z.count <= 1)
        return;
    glColor4f(m_color.r * ByteToUnit, m_color.g * ByteToUnit, m_color.b * ByteToUnit, GetOpacity());
    glBegin(GL_LINES);
    // One line runs along y at the current z, the other along z at the current y.
    x.Walk([&](float at) {
        glVertex3f(at, y.start, z.origin);
        glVertex3f(at, y.end, z.origin);
        glVertex3f(at, y.origin, z.start);
        glVertex3f(at, y.origin, z.end);
    });
    y.Walk([&](float at) {
        glVertex3f(x.start, at, z.origin);
        glVertex3f(x.end, at, z.origin);
        glVertex3f(x.origin, at, z.start);
        glVertex3f(x.origin, at, z.end);
    });
    z.Walk([&](float at) {
        glVertex3f(x.origin, y.start, at);
        glVertex3f(x.origin, y.end, at);
        glVertex3f(x.start, y.origin, at);
        glVertex3f(x.end, y.origin, at);
    });
    glEnd();
}

} // namespace Wexel::DataModel::GUIWidgets
