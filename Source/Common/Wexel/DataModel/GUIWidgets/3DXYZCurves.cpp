/*
 * Samples two curve viewers in step and sends the points to OpenGL in immediate mode, first as a
 * line and then as a ribbon. DrawContent computes its points afresh each time, so a change needs
 * no more than a notification: the viewers' update events are tied to the base class's
 * child-changed command, and the setters notify when their value really changes.
 */
#include "Wexel/DataModel/GUIWidgets/3DXYZCurves.h"

#include <GL/glew.h>

namespace Wexel::DataModel::GUIWidgets {

namespace {

// About 1/255, to bring a colour byte to OpenGL's 0..1 range: 255 becomes 1 and 51 becomes 0.2.
constexpr float CurveByteToUnit = 0.003921569f;

} // namespace

C3DXYZCurves::C3DXYZCurves(Objects::IConstCaptureCurve &first, Objects::IConstCaptureCurve &second)
    : m_first(first), m_second(second) {
    m_first.GetUpdateEvent().AddListener(GetChildChangedCommand());
    m_second.GetUpdateEvent().AddListener(GetChildChangedCommand());
}

C3DXYZCurves::~C3DXYZCurves() {
    m_second.GetUpdateEvent().RemoveListener(GetChildChangedCommand());
    m_first.GetUpdateEvent().RemoveListener(GetChildChangedCommand());
}

void C3DXYZCurves::SetColor(const Graphics::CRGBColor &color) {
    if (color == m_color)
        return;
    m_color = color;
    NotifyIfVisible();
}

void C3DXYZCurves::SetPointsCount(int count) {
    if (count == m_pointsCount)
        return;
    m_pointsCount = count;
    NotifyIfVisible();
}

void C3DXYZCurves::DrawContent() {
    const int n = m_pointsCount;
    if (n < 2)
        return;
    const Controls::IParamViewerConfig &firstX = m_first.GetXConfig(), &secondX = m_second.GetXConfig();
    // n points span n - 1 steps, so the last sample falls on the end position, up to rounding: 5
    // points over 0..1 lie 0.25 apart. The return above keeps the divisor from being zero.
    const double firstStep = (firstX.GetEndPosition(false) - firstX.GetStartPosition(false)) / (n - 1);
    const double secondStep = (secondX.GetEndPosition(false) - secondX.GetStartPosition(false)) / (n - 1);
    // Calls point (i, P) for each point of the curve, swept anew.
    auto sweep = [&](auto point) {
        double a = firstX.GetStartPosition(false), b = secondX.GetStartPosition(false);
        for (int i = 0; i < n; ++i, a += firstStep, b += secondStep)
            point(i, static_cast<float>(m_first.GetPositionAt(a, false)),
                  static_cast<float>(m_second.GetPositionAt(b, false)), static_cast<float>((a + b) * 0.5));
    };
    const float r = m_color.r * CurveByteToUnit, g = m_color.g * CurveByteToUnit, b = m_color.b * CurveByteToUnit;

    glBegin(GL_LINES);
    glColor4f(r, g, b, GetOpacity());
    // GL_LINES joins vertices in pairs, so an inner point is sent twice, as the end of one segment
    // and the start of the next: 4 points give 6 vertices and 3 segments.
    sweep([&](int i, float x, float y, float z) {
        glVertex3f(x, y, z);
        if (i > 0 && i < n - 1)
            glVertex3f(x, y, z);
    });
    glEnd();

    glBegin(GL_QUADS);
    glColor4f(r, g, b, GetOpacity() * 0.5f);
    const float originX = static_cast<float>(m_first.GetYConfig().GetDefaultPosition(false));
    const float originY = static_cast<float>(m_second.GetYConfig().GetDefaultPosition(false));
    float lastX = 0, lastY = 0, lastZ = 0;
    // The first point is just stored; each later one makes a quad with its predecessor, out from
    // the axis at the old z and back to it at the new one, so n points give n - 1 quads.
    sweep([&](int i, float x, float y, float z) {
        if (i > 0) {
            glVertex3f(originX, originY, lastZ);
            glVertex3f(lastX, lastY, lastZ);
            glVertex3f(x, y, z);
            glVertex3f(originX, originY, z);
        }
        lastX = x, lastY = y, lastZ = z;
    });
    glEnd();
}

} // namespace Wexel::DataModel::GUIWidgets
