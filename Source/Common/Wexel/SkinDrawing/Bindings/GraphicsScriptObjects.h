#pragma once

#include "Wexel/SkinDrawing/Bindings/ScriptSurface.h"

#include <memory>
#include <string>

namespace Wexel::Graphics {
class IBitmap;
class IDrawPattern;
class IGradientDrawPattern;
} // namespace Wexel::Graphics

namespace Wexel::AngelScriptEngine {

// The objects that "Wx::Graphics" scripts hold: counted references, 1 at creation (the reference
// handed to the script engine), deleted at zero. Counts are plain: GUI thread only.
class CScriptRefCounted {
public:
    CScriptRefCounted() = default;
    CScriptRefCounted(const CScriptRefCounted &) = delete;
    CScriptRefCounted &operator=(const CScriptRefCounted &) = delete;
    void AddRef() { ++m_count; }
    void Release() {
        if (--m_count == 0)
            delete this;
    }

protected:
    virtual ~CScriptRefCounted() = default;

private:
    int m_count = 1;
};

// "Bitmap": a bitmap the script loaded or created.
class CScriptBitmap : public CScriptRefCounted {
public:
    explicit CScriptBitmap(Graphics::IBitmap *bitmap);
    Graphics::IBitmap &GetBitmap() const { return *m_bitmap; }
    int GetWidth() const;
    int GetHeight() const;

private:
    ~CScriptBitmap() override;
    std::unique_ptr<Graphics::IBitmap> m_bitmap;
};

// What every object over a surface has: the shared surface, dead once it ended.
class CScriptSurfaceObject : public CScriptRefCounted {
public:
    explicit CScriptSurfaceObject(ScriptSurfacePtr surface) : m_surface(std::move(surface)) {}
    // The surface, or null with the script exception raised.
    Graphics::IDrawSurface *Live() const { return m_surface->Live(); }
    CScriptSurface &GetScriptSurface() const { return *m_surface; }
    const ScriptSurfacePtr &GetSurfacePtr() const { return m_surface; }

private:
    ScriptSurfacePtr m_surface;
};

// "DrawPattern" and "GradientDrawPattern": a pattern made by a context's pattern factory. It is
// deleted when the script lets it go, or when its surface ends, whichever comes first.
class CScriptPattern : public CScriptSurfaceObject {
public:
    CScriptPattern(ScriptSurfacePtr surface, Graphics::IDrawPattern *pattern, Graphics::IGradientDrawPattern *gradient);
    void SelectAsSource();
    void SelectAsMask();
    void SetExtend(int extend);
    void SetFilter(int filter);
    void AddColorStopRGB(double offset, double r, double g, double b);
    void AddColorStopRGBA(double offset, double r, double g, double b, double a);
    // Called by the surface as it ends.
    void DeletePattern();

private:
    ~CScriptPattern() override;
    Graphics::IDrawPattern *Live() const;
    std::unique_ptr<Graphics::IDrawPattern> m_pattern;
    Graphics::IGradientDrawPattern *m_gradient;
};

// The parts of a context: "DrawSettings", "DrawPath", "DrawTransform", "DrawPatternSelect" (the
// source or the mask), "DrawPatternFactory" and "DrawFont". Each is counted, so that a part a
// script keeps past its context is dead rather than dangling.
class CScriptDrawSettings : public CScriptSurfaceObject {
public:
    using CScriptSurfaceObject::CScriptSurfaceObject;
    void SetLineWidth(double width);
};

class CScriptDrawPath : public CScriptSurfaceObject {
public:
    using CScriptSurfaceObject::CScriptSurfaceObject;
    void MoveTo(double x, double y);
    void LineTo(double x, double y);
    void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    void Arc(double xc, double yc, double radius, double angle1, double angle2);
    void ArcNegative(double xc, double yc, double radius, double angle1, double angle2);
    void Rectangle(double x, double y, double width, double height);
    void Text(const std::string &text);
    void NewSubPath();
    void Close();
    void Clear();
};

class CScriptDrawTransform : public CScriptSurfaceObject {
public:
    using CScriptSurfaceObject::CScriptSurfaceObject;
    void Translate(double x, double y);
    void Scale(double sx, double sy);
    void Rotate(double degrees);
};

class CScriptPatternSelect : public CScriptSurfaceObject {
public:
    CScriptPatternSelect(ScriptSurfacePtr surface, bool mask)
        : CScriptSurfaceObject(std::move(surface)), m_mask(mask) {}
    void SetRGB(double r, double g, double b);
    void SetRGBA(double r, double g, double b, double a);
    void SetBitmap(const CScriptBitmap &bitmap, double x, double y, int extend, int filter);

private:
    const bool m_mask;
};

class CScriptPatternFactory : public CScriptSurfaceObject {
public:
    using CScriptSurfaceObject::CScriptSurfaceObject;
    CScriptPattern *NewRGB(double r, double g, double b);
    CScriptPattern *NewRGBA(double r, double g, double b, double a);
    CScriptPattern *NewLinearGradient(double x0, double y0, double x1, double y1);
    CScriptPattern *NewRadialGradient(double cx0, double cy0, double radius0, double cx1, double cy1, double radius1);

private:
    CScriptPattern *Wrap(Graphics::IDrawPattern *pattern, Graphics::IGradientDrawPattern *gradient);
};

class CScriptDrawFont : public CScriptSurfaceObject {
public:
    using CScriptSurfaceObject::CScriptSurfaceObject;
    void SelectFontFace(const std::string &family, int slant, int weight);
    void SetFontSize(double size);
};

// "Context": a drawing surface with its parts, made once per context.
class CScriptContext : public CScriptSurfaceObject {
public:
    explicit CScriptContext(ScriptSurfacePtr surface);

    CScriptDrawSettings &GetSettings() { return *m_settings; }
    CScriptDrawPath &GetPath() { return *m_path; }
    CScriptPatternSelect &GetSource() { return *m_source; }
    CScriptPatternSelect &GetMask() { return *m_mask; }
    CScriptDrawTransform &GetTransform() { return *m_transform; }
    CScriptDrawFont &GetFont() { return *m_font; }
    CScriptPatternFactory &GetPatterns() { return *m_patterns; }
    void Paint();
    void PaintWithAlpha(double alpha);
    void PaintWithMask();
    void StrokePath();
    void FillPath();
    void ClipWithPath();
    void SaveState();
    void RestoreState();
    void WriteText(const std::string &text);

private:
    ~CScriptContext() override;
    // The parts are held by the context like any script handle: one count each.
    template <class Part> struct CReleaser {
        void operator()(Part *part) const { part->Release(); }
    };
    template <class Part> using PartPtr = std::unique_ptr<Part, CReleaser<Part>>;
    PartPtr<CScriptDrawSettings> m_settings;
    PartPtr<CScriptDrawPath> m_path;
    PartPtr<CScriptPatternSelect> m_source;
    PartPtr<CScriptPatternSelect> m_mask;
    PartPtr<CScriptDrawTransform> m_transform;
    PartPtr<CScriptDrawFont> m_font;
    PartPtr<CScriptPatternFactory> m_patterns;
};

} // namespace Wexel::AngelScriptEngine
