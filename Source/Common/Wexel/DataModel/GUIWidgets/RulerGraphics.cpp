/*
 * Draws the value labels of an axis along a horizontal or vertical ruler. Draw walks the axis
 * positions outward from the origin, turns each into a value and then a text, measures that text
 * and places its box with LabelStartOf, which builds on PlaceOf. One label parameter and one text
 * drawer are reused for all labels, so each must be drawn before the next value is set. Changes of
 * the axis configuration or of a setting request a redraw of the whole area.
 */
#include "Wexel/DataModel/GUIWidgets/RulerGraphics.h"

#include "Wexel/DataModel/GUIWidgets/AxisPositions.h"
#include "Wexel/DataModel/GUIWidgets/GraphPixels.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

namespace Wexel::DataModel::GUIWidgets {

CGUIRulerGraphics::CGUIRulerGraphics(Controls::IParamViewerConfig &config) : m_config(config) {
    m_labelDrawer.SetTransparent(true);
    m_labelDrawer.SetAutoSize(true);
    m_config.GetChangedEvent().AddListener(m_redraw);
}

CGUIRulerGraphics::~CGUIRulerGraphics() {
    // The redraw command is a member, while the configuration is not owned and may go on sending
    // changes.
    m_config.GetChangedEvent().RemoveListener(m_redraw);
}

void CGUIRulerGraphics::RedrawAll() {
    RequestRedraw(Core::C2DRectangle(Core::C2DPoint(), Size()));
}

void CGUIRulerGraphics::SetVertical(int vertical) {
    if (vertical == m_vertical)
        return;
    m_vertical = vertical;
    RedrawAll();
}

void CGUIRulerGraphics::SetMargin(int margin) {
    if (margin == m_margin)
        return;
    m_margin = margin;
    RedrawAll();
}

void CGUIRulerGraphics::SetCenterLabels(bool center) {
    if (center == m_centerLabels)
        return;
    m_centerLabels = center;
    RedrawAll();
}

void CGUIRulerGraphics::SetTextColor(const Graphics::CRGBColor &color) {
    if (color == m_labelDrawer.GetTextColor())
        return;
    m_labelDrawer.SetTextColor(color);
    RedrawAll();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont &font) {
    m_labelDrawer.SetFont(font);
    RedrawAll();
}

void CGUIRulerGraphics::FitHeightToText() {
    m_labelDrawer.SetAutoWidthAndHeight(false, false);
    // Draw switches automatic width and height off and sizes the boxes by hand, so automatic
    // sizing is turned back on before the label is measured.
    m_labelDrawer.SetAutoSize(true);
    const int height = LabelSize().height;
    // A height of 0 would make the ruler vanish, so the present size is kept then.
    if (height != 0)
        SetSize(Core::C2DSize(Size().width, height));
}

Core::C2DSize CGUIRulerGraphics::LabelSize() const {
    Core::C2DSize size;
    m_labelDrawer.GetSize(size);
    return size;
}

int32_t CGUIRulerGraphics::PlaceOf(double position) const {
    const Core::C2DSize size = Size();
    // The last pixel is size - 1, hence the extra 1. A width of 200 with margin 10 gives a span of
    // 179: position 0 lands on 10 and position 1 on 189, ten short of the last pixel, 199. Adding
    // 0.5 rounds to the nearest pixel.
    const int span = (m_vertical ? size.height : size.width) - 2 * m_margin - 1;
    const int32_t offset = TruncatePixel(position * span + 0.5);
    // Position 0 of a vertical ruler sits on the last row, as position 1 sits on the first.
    return m_vertical ? size.height - 1 - offset - m_margin : offset + m_margin;
}

int32_t CGUIRulerGraphics::LabelStartOf(double position, int labelExtent) const {
    const Core::C2DSize size = Size();
    const int extent = m_vertical ? size.height : size.width;
    int32_t start = PlaceOf(position);
    if (m_centerLabels)
        start -= labelExtent / 2;
    // With an extent of 200 and no margin, a centred label of 30 at position 1 goes from 199 to
    // 184, would end at 214, and is moved back to 170. The check against 0 comes last, so a label
    // longer than the ruler starts at 0 and overruns the far end.
    if (start + labelExtent > extent)
        start = extent - labelExtent;
    return start < 0 ? 0 : start;
}

void CGUIRulerGraphics::SetLabelValue(double position) {
    m_label.SetValue(m_config.PositionToValue(position));
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface &surface) {
    const Core::C2DSize size = Size();
    const double count = AxisLinesCount(m_config, size.width);
    // Also keeps count - 1 above zero for the division that gives the step.
    if (count <= 1)
        return;
    // Copied on every draw, so the labels follow the unit and text conversion the axis parameter
    // has now.
    m_label.GetInfoRecord().CopyFrom(m_config.GetParamInfo());
    // Each label box is as wide as its text and as high as the ruler, or the other way round,
    // measured on the surface drawn into: measuring on a surface of its own would make one per
    // label.
    m_labelDrawer.SetAutoWidthAndHeight(false, false);
    auto drawLabel = [&](double position) {
        SetLabelValue(position);
        // The text has to match the new value before it is measured, or the box would fit the
        // previous label.
        m_labelText.Update();
        const Core::C2DSize text = m_labelDrawer.MeasureText(&surface);
        m_labelDrawer.SetSize(m_vertical ? Core::C2DSize(size.width, text.height)
                                         : Core::C2DSize(text.width, size.height));
        const int32_t start = LabelStartOf(position, m_vertical ? text.height : text.width);
        // Saved and restored around each label, so that the translations do not add up from one to
        // the next.
        surface.SaveState();
        if (m_vertical)
            surface.GetTransform().Translate(0, start);
        else
            surface.GetTransform().Translate(start, 0);
        m_labelDrawer.Draw(surface);
        surface.RestoreState();
    };
    // A count of 11 gives a step of 0.1. The origin's label is drawn once here, and the two loops
    // continue from it in either direction.
    const double step = 1 / (count - 1), origin = AxisOrigin(m_config);
    drawLabel(origin);
    // The half step of slack keeps the end label when repeated addition drifts slightly past 1;
    // with a step of 0.1 the limit is 1.05. The downward loop does the same below 0.
    for (double t = origin + step * AxisFirstStep(origin, step, 1); t <= 1 + step / 2; t += step)
        drawLabel(t);
    for (double t = origin - step * AxisFirstStep(origin, step, -1); t >= -step / 2; t -= step)
        drawLabel(t);
}

} // namespace Wexel::DataModel::GUIWidgets
