/*
 * Passes drawing calls from scripts on to the surface they share. Apart from bitmaps, the objects
 * here hold one CScriptSurface in common and ask it for the live surface first; once that has
 * ended, the script exception is raised and the call does nothing more. A context builds its parts
 * up front over the same surface. Patterns made by the factory enter themselves in the surface's
 * list, so the surface can delete them at its end even while a script still holds their handles.
 */
#include "Wexel/SkinDrawing/Bindings/GraphicsScriptObjects.h"

#include "Wexel/Graphics/Bitmaps/Bitmap.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

namespace Wexel::AngelScriptEngine {

CScriptBitmap::CScriptBitmap(Graphics::IBitmap *bitmap) : m_bitmap(bitmap) {}

// Defined here, where IBitmap is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
CScriptBitmap::~CScriptBitmap() = default;

int CScriptBitmap::GetWidth() const {
    Core::C2DSize size;
    return m_bitmap->GetSize(size).width;
}

int CScriptBitmap::GetHeight() const {
    Core::C2DSize size;
    return m_bitmap->GetSize(size).height;
}

// Takes ownership of pattern; gradient is null or the same object seen through its gradient
// interface. The surface's list stores a bare pointer without adding a count, so the destructor
// must take the pattern off again.
CScriptPattern::CScriptPattern(ScriptSurfacePtr surface, Graphics::IDrawPattern *pattern,
                               Graphics::IGradientDrawPattern *gradient)
    : CScriptSurfaceObject(std::move(surface)), m_pattern(pattern), m_gradient(gradient) {
    GetScriptSurface().AddPattern(*this);
}

CScriptPattern::~CScriptPattern() {
    DeletePattern();
}

// Runs from the destructor and from CScriptSurface::End, so it may run twice: the second time the
// erase finds nothing and the pointers are already null. It uses GetScriptSurface, not Live, so
// letting go of a pattern after the paint raises no exception.
void CScriptPattern::DeletePattern() {
    GetScriptSurface().RemovePattern(*this);
    // Cleared before the reset because it points to the object being deleted.
    m_gradient = nullptr;
    m_pattern.reset();
}

// Hides the base class's Live, so the calls below need both a live surface and an undeleted
// pattern. The base check comes first because it raises the exception.
Graphics::IDrawPattern *CScriptPattern::Live() const {
    if (!CScriptSurfaceObject::Live())
        return nullptr;
    return m_pattern.get();
}

void CScriptPattern::SelectAsSource() {
    if (Graphics::IDrawPattern *pattern = Live())
        pattern->SelectAsSource();
}

void CScriptPattern::SelectAsMask() {
    if (Graphics::IDrawPattern *pattern = Live())
        pattern->SelectAsMask();
}

void CScriptPattern::SetExtend(int extend) {
    if (Graphics::IDrawPattern *pattern = Live())
        pattern->SetExtend(extend);
}

void CScriptPattern::SetFilter(int filter) {
    if (Graphics::IDrawPattern *pattern = Live())
        pattern->SetFilter(filter);
}

// A pattern from NewRGB or NewRGBA has no gradient: with a live surface the call then does nothing
// and raises no exception.
void CScriptPattern::AddColorStopRGB(double offset, double r, double g, double b) {
    if (Live() && m_gradient)
        m_gradient->AddColorStopRGB(offset, r, g, b);
}

void CScriptPattern::AddColorStopRGBA(double offset, double r, double g, double b, double a) {
    if (Live() && m_gradient)
        m_gradient->AddColorStopRGBA(offset, r, g, b, a);
}

void CScriptDrawSettings::SetLineWidth(double width) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetSettings().SetLineWidth(width);
}

void CScriptDrawPath::MoveTo(double x, double y) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().MoveTo(x, y);
}

void CScriptDrawPath::LineTo(double x, double y) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().LineTo(x, y);
}

void CScriptDrawPath::CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().CurveTo(x1, y1, x2, y2, x3, y3);
}

void CScriptDrawPath::Arc(double xc, double yc, double radius, double angle1, double angle2) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().Arc(xc, yc, radius, angle1, angle2);
}

void CScriptDrawPath::ArcNegative(double xc, double yc, double radius, double angle1, double angle2) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().ArcNegative(xc, yc, radius, angle1, angle2);
}

void CScriptDrawPath::Rectangle(double x, double y, double width, double height) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().Rectangle(x, y, width, height);
}

void CScriptDrawPath::Text(const std::string &text) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().Text(text.c_str());
}

void CScriptDrawPath::NewSubPath() {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().NewSubPath();
}

void CScriptDrawPath::Close() {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().Close();
}

void CScriptDrawPath::Clear() {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetPath().Clear();
}

void CScriptDrawTransform::Translate(double x, double y) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetTransform().Translate(x, y);
}

void CScriptDrawTransform::Scale(double sx, double sy) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetTransform().Scale(sx, sy);
}

void CScriptDrawTransform::Rotate(double degrees) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetTransform().Rotate(degrees);
}

// One class serves both parts: the context builds its source with m_mask false and its mask with
// m_mask true, and each call picks the target from that flag.
void CScriptPatternSelect::SetRGB(double r, double g, double b) {
    if (Graphics::IDrawSurface *surface = Live())
        (m_mask ? surface->GetMask() : surface->GetSource()).SetRGB(r, g, b);
}

void CScriptPatternSelect::SetRGBA(double r, double g, double b, double a) {
    if (Graphics::IDrawSurface *surface = Live())
        (m_mask ? surface->GetMask() : surface->GetSource()).SetRGBA(r, g, b, a);
}

void CScriptPatternSelect::SetBitmap(const CScriptBitmap &bitmap, double x, double y, int extend, int filter) {
    if (Graphics::IDrawSurface *surface = Live())
        (m_mask ? surface->GetMask() : surface->GetSource()).SetBitmap(bitmap.GetBitmap(), x, y, extend, filter);
}

// Returns a pattern with a count of 1 that belongs to the caller; null stays null. The pattern
// shares the CScriptSurface, which therefore outlives the context while a script keeps the
// pattern.
CScriptPattern *CScriptPatternFactory::Wrap(Graphics::IDrawPattern *pattern, Graphics::IGradientDrawPattern *gradient) {
    return pattern ? new CScriptPattern(GetSurfacePtr(), pattern, gradient) : nullptr;
}

CScriptPattern *CScriptPatternFactory::NewRGB(double r, double g, double b) {
    Graphics::IDrawSurface *surface = Live();
    return surface ? Wrap(surface->GetPatterns().NewRGB(r, g, b), nullptr) : nullptr;
}

CScriptPattern *CScriptPatternFactory::NewRGBA(double r, double g, double b, double a) {
    Graphics::IDrawSurface *surface = Live();
    return surface ? Wrap(surface->GetPatterns().NewRGBA(r, g, b, a), nullptr) : nullptr;
}

CScriptPattern *CScriptPatternFactory::NewLinearGradient(double x0, double y0, double x1, double y1) {
    Graphics::IDrawSurface *surface = Live();
    if (!surface)
        return nullptr;
    Graphics::IGradientDrawPattern *gradient = surface->GetPatterns().NewLinearGradient(x0, y0, x1, y1);
    // The same pointer goes in twice: first as the pattern to own, then as the typed view that the
    // colour stops need.
    return Wrap(gradient, gradient);
}

CScriptPattern *CScriptPatternFactory::NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                                         double radius1) {
    Graphics::IDrawSurface *surface = Live();
    if (!surface)
        return nullptr;
    Graphics::IGradientDrawPattern *gradient =
        surface->GetPatterns().NewRadialGradient(cx0, cy0, radius0, cx1, cy1, radius1);
    return Wrap(gradient, gradient);
}

void CScriptDrawFont::SelectFontFace(const std::string &family, int slant, int weight) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetFont().SelectFontFace(family.c_str(), slant, weight);
}

void CScriptDrawFont::SetFontSize(double size) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->GetFont().SetFontSize(size);
}

// The shared pointer is copied, not moved, into the base because the initialisers after it still
// read it. Each part starts with a count of 1, which its PartPtr gives back.
CScriptContext::CScriptContext(ScriptSurfacePtr surface)
    : CScriptSurfaceObject(surface), m_settings(new CScriptDrawSettings(surface)), m_path(new CScriptDrawPath(surface)),
      m_source(new CScriptPatternSelect(surface, false)), m_mask(new CScriptPatternSelect(surface, true)),
      m_transform(new CScriptDrawTransform(surface)), m_font(new CScriptDrawFont(surface)),
      m_patterns(new CScriptPatternFactory(surface)) {}

CScriptContext::~CScriptContext() = default;

void CScriptContext::Paint() {
    if (Graphics::IDrawSurface *surface = Live())
        surface->Paint();
}

void CScriptContext::PaintWithAlpha(double alpha) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->PaintWithAlpha(alpha);
}

void CScriptContext::PaintWithMask() {
    if (Graphics::IDrawSurface *surface = Live())
        surface->PaintWithMask();
}

void CScriptContext::StrokePath() {
    if (Graphics::IDrawSurface *surface = Live())
        surface->StrokePath();
}

void CScriptContext::FillPath() {
    if (Graphics::IDrawSurface *surface = Live())
        surface->FillPath();
}

void CScriptContext::ClipWithPath() {
    if (Graphics::IDrawSurface *surface = Live())
        surface->ClipWithPath();
}

// Goes through CScriptSurface so that the save is counted: End undoes the ones left open, and
// Restore refuses one too many.
void CScriptContext::SaveState() {
    GetScriptSurface().Save();
}

void CScriptContext::RestoreState() {
    GetScriptSurface().Restore();
}

void CScriptContext::WriteText(const std::string &text) {
    if (Graphics::IDrawSurface *surface = Live())
        surface->WriteText(text.c_str());
}

} // namespace Wexel::AngelScriptEngine
