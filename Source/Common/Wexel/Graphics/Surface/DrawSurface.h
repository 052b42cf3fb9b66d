#pragma once

#include "Wexel/Core/Runtime/DynamicObject.h"

struct HFONT__;

namespace Wexel::Graphics {

class IBitmap;
class IFont;

// The drawing interface every piece of 2-D drawing goes through, with its facets (settings, path,
// source and mask selection, transform, clipping, font, pattern creation). Coordinates are user
// space doubles, angles degrees; antialias modes, operators, fill rules, line caps and joins are
// cairo's numbers passed through as int.

// Position and size.
struct CDrawRectangle {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct CDrawSize {
    double width = 0;
    double height = 0;
};

// Two corners.
struct CDrawBox {
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;
};

enum PatternExtend { kExtendNone = 0, kExtendRepeat = 1, kExtendReflect = 2, kExtendPad = 3 };
enum PatternFilter {
    kFilterFast = 0,
    kFilterGood = 1,
    kFilterBest = 2,
    kFilterNearest = 3,
    kFilterBilinear = 4,
    kFilterGaussian = 5
};
// cairo's oblique (2) passes through unchanged.
enum FontSlant { kFontSlantNormal = 0, kFontSlantItalic = 1 };
enum FontWeight { kFontWeightNormal = 0, kFontWeightBold = 1 };

// Mode of IDrawFont::GetTextExtents: the ink's height, or the font's line box (ascent plus
// descent), which gives every text of one font the same height and baseline.
enum TextExtentsMode { kTextExtentsInk = 0, kTextExtentsLineBox = 1 };

// Identifiers of the native objects that a drawing context answers through GetInterface.
// The cairo context (cairo_t), borrowed.
inline constexpr const char *kCairoContextId = "{EFF15238-B378-4259-BF2A-958202B7F8A2}";
// The device context (HDC) the context's target draws into; null when there is none.
inline constexpr const char *kDeviceContextId = "{C2CE2AC1-241E-42EF-8AE6-A24463B7B392}";
// An IBitmap over the context's target, made on the first request and owned by the surface.
inline constexpr const char *kTargetBitmapId = "{B7124001-4058-4C35-8760-A88EF7DA49C8}";

class IDrawSettings {
public:
    virtual void SetAntialias(int antialias) = 0;
    virtual void SetOperator(int op) = 0;
    virtual void SetFillRule(int fillRule) = 0;
    virtual void SetTolerance(double tolerance) = 0;
    virtual void SetLineWidth(double width) = 0;
    virtual void SetLineCap(int lineCap) = 0;
    virtual void SetLineJoin(int lineJoin) = 0;
    virtual void SetDash(const double *dashes, int count, double offset) = 0;
    virtual ~IDrawSettings() = default;
};

// The current path. Stroking, filling and clipping keep it: a new shape starts with Clear.
class IDrawPath {
public:
    virtual void MoveTo(double x, double y) = 0;
    virtual void LineTo(double x, double y) = 0;
    virtual void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3) = 0;
    virtual void Arc(double xc, double yc, double radius, double angle1, double angle2) = 0;
    virtual void ArcNegative(double xc, double yc, double radius, double angle1, double angle2) = 0;
    virtual void Rectangle(double x, double y, double width, double height) = 0;
    virtual void RelMoveTo(double dx, double dy) = 0;
    virtual void RelLineTo(double dx, double dy) = 0;
    virtual void RelCurveTo(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) = 0;
    // Adds the outlines of the UTF-8 text at the current point.
    virtual void Text(const char *text) = 0;
    virtual void NewSubPath() = 0;
    virtual void Close() = 0;
    virtual void Clear() = 0;
    virtual CDrawBox GetExtents() = 0;
    virtual ~IDrawPath() = default;
};

class IDrawTransform {
public:
    virtual void Translate(double tx, double ty) = 0;
    virtual void Scale(double sx, double sy) = 0;
    // Clockwise on the screen (y grows downward); quarter turns are exact.
    virtual void Rotate(double angle) = 0;
    virtual ~IDrawTransform() = default;
};

class IDrawClipping {
public:
    virtual CDrawRectangle GetClipExtents() = 0;
    // Keeps the slot that places IsInClip third; it has no effect.
    virtual void ReservedClipping() = 0;
    virtual bool IsInClip(double x, double y) = 0;
    virtual ~IDrawClipping() = default;
};

class IDrawFont {
public:
    // See TextExtentsMode; the width always includes the advance.
    virtual CDrawRectangle GetTextExtents(const char *text, int mode) = 0;
    virtual CDrawSize GetTextSize(const char *text, int mode) = 0;
    virtual void SelectFontFace(const char *family, int slant, int weight) = 0;
    // In user-space units (pixels while no scale is applied).
    virtual void SetFontSize(double size) = 0;
    // A GDI font; null restores the default font face.
    virtual void SetNativeFont(HFONT__ *font) = 0;
    // A framework font; null restores the default font face.
    virtual void SetFont(IFont *font) = 0;
    virtual ~IDrawFont() = default;
};

class IDrawPattern {
public:
    virtual void SelectAsSource() = 0;
    virtual void SelectAsMask() = 0;
    virtual void SetExtend(int extend) = 0;
    virtual void SetFilter(int filter) = 0;
    virtual ~IDrawPattern() = default;
};

class IGradientDrawPattern : public virtual IDrawPattern {
public:
    virtual void AddColorStopRGB(double offset, double r, double g, double b) = 0;
    virtual void AddColorStopRGBA(double offset, double r, double g, double b, double a) = 0;
};

// Every pattern made here is owned by the caller and deleted before the surface that made it.
class IDrawPatternFactory {
public:
    virtual IDrawPattern *NewRGB(double r, double g, double b) = 0;
    virtual IDrawPattern *NewRGBA(double r, double g, double b, double a) = 0;
    // The bitmap's origin placed at (x, y).
    virtual IDrawPattern *NewBitmapPattern(const IBitmap &bitmap, double x, double y) = 0;
    virtual IGradientDrawPattern *NewLinearGradient(double x0, double y0, double x1, double y1) = 0;
    virtual IGradientDrawPattern *NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1,
                                                    double radius1) = 0;
    virtual ~IDrawPatternFactory() = default;
};

// Selects the source or the mask.
class IDrawPatternSelect {
public:
    virtual void SetRGB(double r, double g, double b) = 0;
    virtual void SetRGBA(double r, double g, double b, double a) = 0;
    // Shows the bitmap's point (x, y) at the user-space origin.
    virtual void SetBitmap(const IBitmap &bitmap, double x, double y, int extend, int filter) = 0;
    virtual ~IDrawPatternSelect() = default;
};

// A drawing surface is deleted through IDynamicObject's teardown. The facets live as long as the
// surface.
class IDrawSurface : public virtual Runtime::IDynamicObject {
public:
    virtual IDrawSettings &GetSettings() = 0;
    virtual IDrawPath &GetPath() = 0;
    virtual IDrawPatternSelect &GetSource() = 0;
    virtual IDrawPatternSelect &GetMask() = 0;
    virtual IDrawTransform &GetTransform() = 0;
    virtual IDrawClipping &GetClipping() = 0;
    virtual IDrawFont &GetFont() = 0;
    virtual IDrawPatternFactory &GetPatterns() = 0;
    virtual void Paint() = 0;
    virtual void PaintWithAlpha(double alpha) = 0;
    // With the selected mask, or as Paint when none is selected.
    virtual void PaintWithMask() = 0;
    virtual void StrokePath() = 0;
    virtual void FillPath() = 0;
    virtual void ClipWithPath() = 0;
    // UTF-8 text at the current point.
    virtual void WriteText(const char *text) = 0;
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    virtual void PushGroup() = 0;
    // The group as a pattern owned by the caller; null without a matching PushGroup.
    virtual IDrawPattern *PopGroup() = 0;
    virtual void ShowPage() = 0;
    virtual void Flush() = 0;
    virtual void MarkDirty() = 0;
};

} // namespace Wexel::Graphics
