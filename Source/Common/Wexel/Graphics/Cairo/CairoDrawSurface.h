#pragma once

#include "Wexel/Graphics/Surface/DrawSurface.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_pattern cairo_pattern_t;

namespace Wexel::Graphics {

class IFontDescription;

// The drawing path of a cairo context; holds a reference of its own on the context.
class CairoPath : public IDrawPath {
public:
    explicit CairoPath(cairo_t *context);
    CairoPath(const CairoPath &) = delete;
    CairoPath &operator=(const CairoPath &) = delete;
    ~CairoPath() override;

    void MoveTo(double x, double y) override;
    void LineTo(double x, double y) override;
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) override;
    void Arc(double xc, double yc, double radius, double angle1, double angle2) override;
    void ArcNegative(double xc, double yc, double radius, double angle1, double angle2) override;
    void Rectangle(double x, double y, double width, double height) override;
    void RelMoveTo(double dx, double dy) override;
    void RelLineTo(double dx, double dy) override;
    void RelCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) override;
    void Text(const char *text) override;
    void NewSubPath() override;
    void Close() override;
    void Clear() override;
    CDrawBox GetExtents() override;

private:
    cairo_t *m_context;
};

// The drawing surface over a cairo context: almost every operation is one cairo call. It holds
// three references on its context (its own, its path's and its source selector's); the creator
// keeps and releases its own.
class CairoDrawSurface : public virtual IDrawSurface,
                         public virtual IDrawSettings,
                         public virtual IDrawTransform,
                         public virtual IDrawClipping,
                         public virtual IDrawFont,
                         public virtual IDrawPatternFactory {
public:
    // Sets the context's source directly.
    class CairoSourcePatternSelector : public IDrawPatternSelect {
    public:
        explicit CairoSourcePatternSelector(cairo_t *context);
        CairoSourcePatternSelector(const CairoSourcePatternSelector &) = delete;
        CairoSourcePatternSelector &operator=(const CairoSourcePatternSelector &) = delete;
        ~CairoSourcePatternSelector() override;

        void SetRGB(double r, double g, double b) override;
        void SetRGBA(double r, double g, double b, double a) override;
        // A bitmap that gives no cairo surface leaves the source unchanged.
        void SetBitmap(const IBitmap &bitmap, double x, double y, int extend, int filter) override;

    private:
        cairo_t *m_context;
    };

    // Replaces the surface's mask pattern.
    class CairoMaskPatternSelector : public IDrawPatternSelect {
    public:
        explicit CairoMaskPatternSelector(CairoDrawSurface &surface) : m_surface(surface) {}

        void SetRGB(double r, double g, double b) override;
        void SetRGBA(double r, double g, double b, double a) override;
        void SetBitmap(const IBitmap &bitmap, double x, double y, int extend, int filter) override;

    private:
        CairoDrawSurface &m_surface;
    };

    explicit CairoDrawSurface(cairo_t *context);
    CairoDrawSurface(const CairoDrawSurface &) = delete;
    CairoDrawSurface &operator=(const CairoDrawSurface &) = delete;
    ~CairoDrawSurface() override;

    // The native objects: the cairo context, the target's device context, a bitmap over the
    // target (see DrawSurface.h); null for any other identifier.
    const void *GetInterface(const char *interfaceId) const override;
    void *GetInterface(const char *interfaceId) override;

    IDrawSettings &GetSettings() override { return *this; }
    IDrawPath &GetPath() override { return m_path; }
    IDrawPatternSelect &GetSource() override { return m_source; }
    IDrawPatternSelect &GetMask() override { return m_maskSelector; }
    IDrawTransform &GetTransform() override { return *this; }
    IDrawClipping &GetClipping() override { return *this; }
    IDrawFont &GetFont() override { return *this; }
    IDrawPatternFactory &GetPatterns() override { return *this; }
    void Paint() override;
    void PaintWithAlpha(double alpha) override;
    void PaintWithMask() override;
    void StrokePath() override;
    void FillPath() override;
    void ClipWithPath() override;
    void WriteText(const char *text) override;
    void SaveState() override;
    void RestoreState() override;
    void PushGroup() override;
    IDrawPattern *PopGroup() override;
    void ShowPage() override;
    void Flush() override;
    void MarkDirty() override;

    void SetAntialias(int antialias) override;
    void SetOperator(int op) override;
    void SetFillRule(int fillRule) override;
    void SetTolerance(double tolerance) override;
    void SetLineWidth(double width) override;
    void SetLineCap(int lineCap) override;
    void SetLineJoin(int lineJoin) override;
    void SetDash(const double *dashes, int count, double offset) override;

    void Translate(double tx, double ty) override;
    void Scale(double sx, double sy) override;
    void Rotate(double angle) override;

    CDrawRectangle GetClipExtents() override;
    void ReservedClipping() override {}
    bool IsInClip(double x, double y) override;

    CDrawRectangle GetTextExtents(const char *text, int mode) override;
    CDrawSize GetTextSize(const char *text, int mode) override;
    void SelectFontFace(const char *family, int slant, int weight) override;
    void SetFontSize(double size) override;
    void SetNativeFont(HFONT__ *font) override;
    void SetFont(IFont *font) override;

    IDrawPattern *NewRGB(double r, double g, double b) override;
    IDrawPattern *NewRGBA(double r, double g, double b, double a) override;
    IDrawPattern *NewBitmapPattern(const IBitmap &bitmap, double x, double y) override;
    IGradientDrawPattern *NewLinearGradient(double x0, double y0, double x1, double y1) override;
    IGradientDrawPattern *NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                            double radius1) override;

    cairo_t *GetContext() const { return m_context; }
    // The mask pattern becomes pattern (a reference is added; null clears it).
    void SetMaskPattern(cairo_pattern_t *pattern);

protected:
    // Releases the surface's own reference on its context (the adapted surface's Detach); drawing
    // through the surface itself is then over.
    void ReleaseContext();

private:
    // Selects a GDI font (or, without one, the description's toy face) with the description's
    // antialiasing.
    void ApplyFont(HFONT__ *font, const IFontDescription &description);
    // Wraps a new pattern (one local reference, released here in every case).
    IDrawPattern *MakePattern(cairo_pattern_t *pattern, bool gradient);

    cairo_t *m_context;
    CairoPath m_path;
    cairo_pattern_t *m_maskPattern = nullptr;
    IBitmap *m_targetBitmap = nullptr;
    CairoMaskPatternSelector m_maskSelector;
    CairoSourcePatternSelector m_source;
};

// A pattern made by a surface; deleted before that surface.
class CairoPattern : public virtual IDrawPattern {
public:
    CairoPattern(CairoDrawSurface &owner, cairo_pattern_t *pattern);
    CairoPattern(const CairoPattern &) = delete;
    CairoPattern &operator=(const CairoPattern &) = delete;
    ~CairoPattern() override;

    void SelectAsSource() override;
    void SelectAsMask() override;
    void SetExtend(int extend) override;
    void SetFilter(int filter) override;

protected:
    CairoDrawSurface &m_owner;
    cairo_pattern_t *m_pattern;
};

// Linear and radial gradients.
class CairoGradientPattern : public CairoPattern, public IGradientDrawPattern {
public:
    using CairoPattern::CairoPattern;

    void AddColorStopRGB(double offset, double r, double g, double b) override;
    void AddColorStopRGBA(double offset, double r, double g, double b, double a) override;
};

} // namespace Wexel::Graphics
