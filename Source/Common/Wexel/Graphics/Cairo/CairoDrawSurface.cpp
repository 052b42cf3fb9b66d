/*
 * Draws through one cairo context that the surface, its path and its source selector share, each
 * with its own reference, so a path built in one is stroked, filled or clipped with by another.
 * Cairo's state has no place for a mask, so the surface holds the current mask pattern: the mask
 * selector or a pattern object sets it, and PaintWithMask uses it. Pattern objects refer back to
 * the surface that made them and select themselves into it. Drawing calls pass the context to
 * cairo unchecked, so they must come before ReleaseContext.
 */
#include "Wexel/Graphics/Cairo/CairoDrawSurface.h"

#include "Wexel/Graphics/Bitmaps/Bitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontDescription.h"

#include <windows.h>

#include <cairo-win32.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace Wexel::Graphics {
namespace {

// Pi / 180: callers give degrees and cairo takes radians, so 90 becomes about 1.5708.
constexpr double kRadiansPerDegree = 0.017453292519943295;

// Compares the text, not the address; a null first id matches nothing.
bool SameId(const char *a, const char *b) { return a && std::strcmp(a, b) == 0; }

} // namespace

// --- path

CairoPath::CairoPath(cairo_t *context) : m_context(cairo_reference(context)) {}
CairoPath::~CairoPath() { cairo_destroy(m_context); }

void CairoPath::MoveTo(double x, double y) { cairo_move_to(m_context, x, y); }
void CairoPath::LineTo(double x, double y) { cairo_line_to(m_context, x, y); }
void CairoPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(m_context, x1, y1, x2, y2, x3, y3);
}
// Sweeps towards increasing angles: from 270 to 90 cairo takes the end as 450 and passes through
// 0. An existing current point is joined to the start of the arc by a line.
void CairoPath::Arc(double xc, double yc, double radius, double angle1, double angle2) {
    cairo_arc(m_context, xc, yc, radius, angle1 * kRadiansPerDegree, angle2 * kRadiansPerDegree);
}
// Sweeps towards decreasing angles, so 270 to 90 passes through 180 instead.
void CairoPath::ArcNegative(double xc, double yc, double radius, double angle1, double angle2) {
    cairo_arc_negative(m_context, xc, yc, radius, angle1 * kRadiansPerDegree, angle2 * kRadiansPerDegree);
}
void CairoPath::Rectangle(double x, double y, double width, double height) {
    cairo_rectangle(m_context, x, y, width, height);
}
// The relative calls need a current point; without one cairo puts the whole context into an error
// state, and later drawing does nothing.
void CairoPath::RelMoveTo(double dx, double dy) { cairo_rel_move_to(m_context, dx, dy); }
void CairoPath::RelLineTo(double dx, double dy) { cairo_rel_line_to(m_context, dx, dy); }
void CairoPath::RelCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
    cairo_rel_curve_to(m_context, dx1, dy1, dx2, dy2, dx3, dy3);
}
// Adds the glyph outlines in the context's current font, starting at the current point, which ends
// up after the last glyph.
void CairoPath::Text(const char *text) { cairo_text_path(m_context, text); }
// Leaves no current point, so an arc that follows is not joined to the earlier figure.
void CairoPath::NewSubPath() { cairo_new_sub_path(m_context); }
void CairoPath::Close() { cairo_close_path(m_context); }
// Stroking, filling and clipping here all keep the path, so it has to be cleared before an
// unrelated figure is begun.
void CairoPath::Clear() { cairo_new_path(m_context); }

// The bounds of the bare path in user space: line width and clip are not counted, and an empty
// path gives all zeros.
CDrawBox CairoPath::GetExtents() {
    CDrawBox box;
    cairo_path_extents(m_context, &box.x1, &box.y1, &box.x2, &box.y2);
    return box;
}

// --- source and mask selection

CairoDrawSurface::CairoSourcePatternSelector::CairoSourcePatternSelector(cairo_t *context)
    : m_context(cairo_reference(context)) {}
CairoDrawSurface::CairoSourcePatternSelector::~CairoSourcePatternSelector() { cairo_destroy(m_context); }

void CairoDrawSurface::CairoSourcePatternSelector::SetRGB(double r, double g, double b) {
    cairo_set_source_rgb(m_context, r, g, b);
}
void CairoDrawSurface::CairoSourcePatternSelector::SetRGBA(double r, double g, double b, double a) {
    cairo_set_source_rgba(m_context, r, g, b, a);
}

void CairoDrawSurface::CairoSourcePatternSelector::SetBitmap(const IBitmap &bitmap, double x, double y, int extend,
                                                             int filter) {
    cairo_surface_t *surface = CreateCairoSurfaceForBitmap(bitmap);
    // Without a surface the previous source stays selected.
    if (!surface)
        return;
    // The negated offset puts the bitmap's point (x, y) at the user origin: with x = 10 and y = 5,
    // pixel (10, 5) is drawn at (0, 0).
    cairo_set_source_surface(m_context, surface, -x, -y);
    cairo_surface_destroy(surface);
    // Filter and extend belong to the pattern that the call above has just made, so they can only
    // be set after it.
    cairo_pattern_t *source = cairo_get_source(m_context);
    cairo_pattern_set_filter(source, static_cast<cairo_filter_t>(filter));
    cairo_pattern_set_extend(source, static_cast<cairo_extend_t>(extend));
}

void CairoDrawSurface::CairoMaskPatternSelector::SetRGB(double r, double g, double b) {
    cairo_pattern_t *pattern = cairo_pattern_create_rgb(r, g, b);
    // The surface takes its own reference, so the local one is dropped next.
    m_surface.SetMaskPattern(pattern);
    cairo_pattern_destroy(pattern);
}

void CairoDrawSurface::CairoMaskPatternSelector::SetRGBA(double r, double g, double b, double a) {
    cairo_pattern_t *pattern = cairo_pattern_create_rgba(r, g, b, a);
    m_surface.SetMaskPattern(pattern);
    cairo_pattern_destroy(pattern);
}

void CairoDrawSurface::CairoMaskPatternSelector::SetBitmap(const IBitmap &bitmap, double x, double y, int extend,
                                                           int filter) {
    cairo_surface_t *surface = CreateCairoSurfaceForBitmap(bitmap);
    if (!surface)
        return;
    cairo_pattern_t *pattern = cairo_pattern_create_for_surface(surface);
    cairo_matrix_t matrix;
    // A pattern matrix maps user space to pattern space, so plain +x and +y give the same
    // placement as the negated offsets of the source selector.
    cairo_matrix_init_translate(&matrix, x, y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, static_cast<cairo_filter_t>(filter));
    cairo_pattern_set_extend(pattern, static_cast<cairo_extend_t>(extend));
    m_surface.SetMaskPattern(pattern);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(surface);
}

// --- surface

CairoDrawSurface::CairoDrawSurface(cairo_t *context)
    : m_context(cairo_reference(context)), m_path(context), m_maskSelector(*this), m_source(context) {}

// The context may already be released by a derived class's detach; ReleaseContext accepts that.
CairoDrawSurface::~CairoDrawSurface() {
    ReleaseContext();
    SetMaskPattern(nullptr);
    delete m_targetBitmap;
}

// Drops only the surface's own reference; the path and the source selector keep theirs until they
// are destroyed.
void CairoDrawSurface::ReleaseContext() {
    if (m_context)
        cairo_destroy(m_context);
    m_context = nullptr;
}

void CairoDrawSurface::SetMaskPattern(cairo_pattern_t *pattern) {
    // The new pattern is referenced before the old one is dropped, so selecting the current mask
    // again cannot free it in between. Null clears the mask.
    if (pattern)
        cairo_pattern_reference(pattern);
    if (m_maskPattern)
        cairo_pattern_destroy(m_maskPattern);
    m_maskPattern = pattern;
}

const void *CairoDrawSurface::GetInterface(const char *interfaceId) const {
    return const_cast<CairoDrawSurface *>(this)->GetInterface(interfaceId);
}

void *CairoDrawSurface::GetInterface(const char *interfaceId) {
    if (SameId(interfaceId, kCairoContextId))
        return m_context;
    // Null once the context is released, or when the target has no device context.
    if (SameId(interfaceId, kDeviceContextId))
        return GetTargetDC(m_context);
    if (SameId(interfaceId, kTargetBitmapId)) {
        // Made on first request and kept: the surface owns it and deletes it in its destructor, so
        // callers must not.
        if (!m_targetBitmap)
            m_targetBitmap = GetTargetBitmap(m_context);
        return m_targetBitmap;
    }
    return nullptr;
}

void CairoDrawSurface::Paint() { cairo_paint(m_context); }
void CairoDrawSurface::PaintWithAlpha(double alpha) { cairo_paint_with_alpha(m_context, alpha); }

// With no mask selected this is a plain paint of the whole clip.
void CairoDrawSurface::PaintWithMask() {
    if (m_maskPattern)
        cairo_mask(m_context, m_maskPattern);
    else
        cairo_paint(m_context);
}

// The preserve variants keep the path, so one figure can be filled and then stroked without
// building it again.
void CairoDrawSurface::StrokePath() { cairo_stroke_preserve(m_context); }
void CairoDrawSurface::FillPath() { cairo_fill_preserve(m_context); }
void CairoDrawSurface::ClipWithPath() { cairo_clip_preserve(m_context); }

void CairoDrawSurface::WriteText(const char *text) {
    // GDI may have drawn into a win32 target since cairo last touched it.
    cairo_surface_t *target = cairo_get_target(m_context);
    if (target) {
        const cairo_surface_type_t type = cairo_surface_get_type(target);
        if (type == CAIRO_SURFACE_TYPE_WIN32 || type == CAIRO_SURFACE_TYPE_WIN32_PRINTING)
            cairo_surface_flush(target);
    }
    // Text starts at the current point and moves it past the last glyph, so successive calls
    // continue the line.
    cairo_show_text(m_context, text);
}

// Saves cairo's state only: the mask pattern is a member of the surface and is not brought back by
// RestoreState.
void CairoDrawSurface::SaveState() { cairo_save(m_context); }
void CairoDrawSurface::RestoreState() { cairo_restore(m_context); }
// Drawing goes to a temporary surface until PopGroup returns it as a pattern.
void CairoDrawSurface::PushGroup() { cairo_push_group(m_context); }
IDrawPattern *CairoDrawSurface::PopGroup() { return MakePattern(cairo_pop_group(m_context), false); }
void CairoDrawSurface::ShowPage() { cairo_show_page(m_context); }

// Completes cairo's pending drawing, which is needed before GDI or direct pixel access touches the
// same target.
void CairoDrawSurface::Flush() {
    if (cairo_surface_t *target = cairo_get_target(m_context))
        cairo_surface_flush(target);
}

// The reverse of Flush: tells cairo that the target was changed from outside, so that it drops
// what it has cached of it.
void CairoDrawSurface::MarkDirty() {
    if (cairo_surface_t *target = cairo_get_target(m_context))
        cairo_surface_mark_dirty(target);
}

// --- settings

void CairoDrawSurface::SetAntialias(int antialias) {
    // The integer settings are cast unchanged, so their values must be those of cairo's enums.
    cairo_set_antialias(m_context, static_cast<cairo_antialias_t>(antialias));
}
void CairoDrawSurface::SetOperator(int op) { cairo_set_operator(m_context, static_cast<cairo_operator_t>(op)); }
void CairoDrawSurface::SetFillRule(int fillRule) {
    cairo_set_fill_rule(m_context, static_cast<cairo_fill_rule_t>(fillRule));
}
void CairoDrawSurface::SetTolerance(double tolerance) { cairo_set_tolerance(m_context, tolerance); }
// Measured in user space at the time of the stroke, so a scale set after this call still affects
// it.
void CairoDrawSurface::SetLineWidth(double width) { cairo_set_line_width(m_context, width); }
void CairoDrawSurface::SetLineCap(int lineCap) {
    cairo_set_line_cap(m_context, static_cast<cairo_line_cap_t>(lineCap));
}
void CairoDrawSurface::SetLineJoin(int lineJoin) {
    cairo_set_line_join(m_context, static_cast<cairo_line_join_t>(lineJoin));
}
// Lengths alternate between on and off: {4, 2} draws 4 and skips 2. A count of 0 gives solid
// lines.
void CairoDrawSurface::SetDash(const double *dashes, int count, double offset) {
    cairo_set_dash(m_context, dashes, count, offset);
}

// --- transform

void CairoDrawSurface::Translate(double tx, double ty) { cairo_translate(m_context, tx, ty); }
void CairoDrawSurface::Scale(double sx, double sy) { cairo_scale(m_context, sx, sy); }

void CairoDrawSurface::Rotate(double angle) {
    // fmod keeps the sign: -450 gives -90, which the next step turns into 270, so negative quarter
    // turns reach the exact cases too.
    double a = std::fmod(angle, 360.0);
    if (!(a >= 0))
        a += 360;
    if (a == 0)
        return;
    // Quarter turns as exact matrices: text and images turned by them keep whole pixels.
    cairo_matrix_t matrix;
    // Through sine and cosine a quarter turn would leave about 6e-17 where 0 belongs. This matrix
    // takes (1, 0) to (0, 1).
    if (a == 90)
        cairo_matrix_init(&matrix, 0, 1, -1, 0, 0, 0);
    else if (a == 180)
        cairo_matrix_init(&matrix, -1, 0, 0, -1, 0, 0);
    else if (a == 270)
        cairo_matrix_init(&matrix, 0, -1, 1, 0, 0, 0);
    else
        cairo_matrix_init_rotate(&matrix, a * kRadiansPerDegree);
    cairo_transform(m_context, &matrix);
}

// --- clipping

CDrawRectangle CairoDrawSurface::GetClipExtents() {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    cairo_clip_extents(m_context, &x1, &y1, &x2, &y2);
    // Cairo reports two corners: 10 and 110 become x = 10 and width = 100.
    return CDrawRectangle{x1, y1, x2 - x1, y2 - y1};
}

bool CairoDrawSurface::IsInClip(double x, double y) { return cairo_in_clip(m_context, x, y) != 0; }

// --- fonts

CDrawRectangle CairoDrawSurface::GetTextExtents(const char *text, int mode) {
    cairo_text_extents_t extents;
    cairo_text_extents(m_context, text, &extents);
    CDrawRectangle result;
    // Ink may begin left of the origin. A bearing of -2 with an advance of 30 gives x = -2 and
    // width = 32; a bearing of 3 gives x = 0 and width = 30.
    result.x = std::min(extents.x_bearing, 0.0);
    result.width = std::max(-extents.x_bearing, 0.0) + extents.x_advance;
    result.y = extents.y_bearing;
    result.height = extents.height;
    // The line box replaces the ink height with the font's: ascent 12 and descent 4 give y = -12
    // and height = 16, whatever the text.
    if (mode == kTextExtentsLineBox) {
        cairo_font_extents_t font;
        cairo_scaled_font_extents(cairo_get_scaled_font(m_context), &font);
        result.y = -font.ascent;
        result.height = font.ascent + font.descent;
    }
    return result;
}

CDrawSize CairoDrawSurface::GetTextSize(const char *text, int mode) {
    // Only the size is returned: ink left of the origin is counted in the width, but its offset is
    // lost.
    const CDrawRectangle extents = static_cast<IDrawFont &>(*this).GetTextExtents(text, mode);
    return CDrawSize{extents.width, extents.height};
}

void CairoDrawSurface::SelectFontFace(const char *family, int slant, int weight) {
    cairo_select_font_face(m_context, family, static_cast<cairo_font_slant_t>(slant),
                           static_cast<cairo_font_weight_t>(weight));
}

void CairoDrawSurface::SetFontSize(double size) { cairo_set_font_size(m_context, size); }

void CairoDrawSurface::SetNativeFont(HFONT__ *font) {
    // Null goes back to cairo's default face; the font size stays as it was.
    if (!font) {
        cairo_set_font_face(m_context, nullptr);
        return;
    }
    CFontDescription description;
    FillDescriptionFromFont(font, description);
    ApplyFont(font, description);
}

void CairoDrawSurface::SetFont(IFont *font) {
    if (!font)
        static_cast<IDrawFont &>(*this).SetNativeFont(nullptr);
    else
        ApplyFont(font->GetHandle(), font->GetDescription());
}

void CairoDrawSurface::ApplyFont(HFONT__ *font, const IFontDescription &description) {
    cairo_font_options_t *options = cairo_font_options_create();
    // Starting from the context's current options keeps the ones that the quality does not decide.
    cairo_get_font_options(m_context, options);
    // Any other quality leaves the antialiasing already in force.
    switch (description.GetQuality()) {
    case 0:
    case 2:
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_SUBPIXEL);
        break;
    case 1:
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        break;
    case 3:
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
        break;
    }
    cairo_set_font_options(m_context, options);
    cairo_font_options_destroy(options);

    // With no GDI font, cairo looks the face up by name and the size is left alone. It knows only
    // normal and bold here, so a weight of 400 is normal and 500 already bold.
    if (!font) {
        SelectFontFace(description.GetFaceName(), description.IsItalic() ? kFontSlantItalic : kFontSlantNormal,
                       description.GetWeight() > 400 ? kFontWeightBold : kFontWeightNormal);
        return;
    }
    // The face is made from the GDI font's description, not from its handle: cairo would keep the
    // handle selected in a device context of its own, where GDI refuses to delete it (the font's
    // owner would leak a GDI font per change), and would draw with it after its owner let it go.
    LOGFONTW logFont;
    // On failure the earlier face and size remain, though the antialiasing above has been applied.
    if (!GetObjectW(font, sizeof(logFont), &logFont))
        return;
    cairo_font_face_t *face = cairo_win32_font_face_create_for_logfontw(&logFont);
    if (!face)
        return;
    cairo_set_font_face(m_context, face);
    cairo_font_face_destroy(face);
    // The face carries no size for the context, so the height in pixels is set separately,
    // measured for the target's device context.
    SetFontSize(GetFontPixelHeight(font, static_cast<HDC>(GetInterface(kDeviceContextId))));
}

// --- patterns

IDrawPattern *CairoDrawSurface::MakePattern(cairo_pattern_t *pattern, bool gradient) {
    if (!pattern)
        return nullptr;
    IDrawPattern *result = nullptr;
    // Cairo reports a failed creation through the pattern's status rather than a null pointer.
    if (cairo_pattern_status(pattern) == CAIRO_STATUS_SUCCESS) {
        if (gradient)
            result = new (std::nothrow) CairoGradientPattern(*this, pattern);
        else
            result = new (std::nothrow) CairoPattern(*this, pattern);
    }
    // Uses up the caller's reference on each path past the null check: a wrapper holds its own,
    // and without one this frees the pattern.
    cairo_pattern_destroy(pattern);
    return result;
}

IDrawPattern *CairoDrawSurface::NewRGB(double r, double g, double b) {
    return MakePattern(cairo_pattern_create_rgb(r, g, b), false);
}

IDrawPattern *CairoDrawSurface::NewRGBA(double r, double g, double b, double a) {
    return MakePattern(cairo_pattern_create_rgba(r, g, b, a), false);
}

IDrawPattern *CairoDrawSurface::NewBitmapPattern(const IBitmap &bitmap, double x, double y) {
    cairo_surface_t *surface = CreateCairoSurfaceForBitmap(bitmap);
    if (!surface)
        return nullptr;
    cairo_pattern_t *pattern = cairo_pattern_create_for_surface(surface);
    // The pattern keeps the surface alive from here.
    cairo_surface_destroy(surface);
    cairo_matrix_t matrix;
    // Opposite in sign to the selectors' placement: user point (x, y) maps to the bitmap's (0, 0),
    // so x and y say where the bitmap is put.
    cairo_matrix_init_translate(&matrix, -x, -y);
    cairo_pattern_set_matrix(pattern, &matrix);
    return MakePattern(pattern, false);
}

IGradientDrawPattern *CairoDrawSurface::NewLinearGradient(double x0, double y0, double x1, double y1) {
    // The true flag makes MakePattern build the gradient class, which this cast needs; a null
    // result passes through as null.
    return dynamic_cast<IGradientDrawPattern *>(MakePattern(cairo_pattern_create_linear(x0, y0, x1, y1), true));
}

// Colours run from the first circle to the second.
IGradientDrawPattern *CairoDrawSurface::NewRadialGradient(double cx0, double cy0, double radius0, double cx1,
                                                          double cy1, double radius1) {
    return dynamic_cast<IGradientDrawPattern *>(
        MakePattern(cairo_pattern_create_radial(cx0, cy0, radius0, cx1, cy1, radius1), true));
}

CairoPattern::CairoPattern(CairoDrawSurface &owner, cairo_pattern_t *pattern)
    : m_owner(owner), m_pattern(cairo_pattern_reference(pattern)) {}
CairoPattern::~CairoPattern() { cairo_pattern_destroy(m_pattern); }

// Cairo takes its own reference, so the pattern object may be deleted while its pattern is still
// the source.
void CairoPattern::SelectAsSource() { cairo_set_source(m_owner.GetContext(), m_pattern); }
void CairoPattern::SelectAsMask() { m_owner.SetMaskPattern(m_pattern); }
// Changes the shared cairo pattern itself, so it also affects a pattern already selected as source
// or mask.
void CairoPattern::SetExtend(int extend) { cairo_pattern_set_extend(m_pattern, static_cast<cairo_extend_t>(extend)); }
void CairoPattern::SetFilter(int filter) { cairo_pattern_set_filter(m_pattern, static_cast<cairo_filter_t>(filter)); }

// Offsets run from 0 at the start of the gradient to 1 at its end. A gradient with no stops paints
// as transparent, so stops are added before drawing.
void CairoGradientPattern::AddColorStopRGB(double offset, double r, double g, double b) {
    cairo_pattern_add_color_stop_rgb(m_pattern, offset, r, g, b);
}
void CairoGradientPattern::AddColorStopRGBA(double offset, double r, double g, double b, double a) {
    cairo_pattern_add_color_stop_rgba(m_pattern, offset, r, g, b, a);
}

} // namespace Wexel::Graphics
