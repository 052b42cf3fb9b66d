#pragma once

#include "Wexel/Graphics/Geometry/2DGeometry.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

#include <cstdint>

namespace Wexel::Graphics {

// Reads and writes single pixels of a bitmap as RGB colours. Coordinates are not checked: the caller
// keeps 0 <= x < width and 0 <= y < height. The bitmap must outlive its pixel access.
class IRGBPixelAccess {
public:
    virtual CRGBColor &GetPixel(const Core::C2DPoint &point, CRGBColor &color) const = 0;
    virtual void SetPixel(const Core::C2DPoint &point, const CRGBColor &color) = 0;
    virtual ~IRGBPixelAccess() = default;
};

// The pixel layouts of device-independent sections, one per depth: rows from the top, as every
// section the framework makes or loads stores them and cairo reads them, each padded to its stride.
class CDIBRows {
public:
    CDIBRows(void *bits, int stride) : m_bits(static_cast<uint8_t *>(bits)), m_stride(stride) {}
    uint8_t *Row(int y) const { return m_bits + intptr_t(y) * m_stride; }

private:
    uint8_t *m_bits;
    int m_stride;
};

// One grey byte per pixel; a colour is written as (R + 2G + B) / 4.
class CDIB8MonoIterator : public CDIBRows {
public:
    CDIB8MonoIterator(void *bits, int width) : CDIBRows(bits, (width + 3) & ~3) {}
    void Read(int x, int y, CRGBColor &color) const { color.r = color.g = color.b = Row(y)[x]; }
    void Write(int x, int y, const CRGBColor &color) const {
        Row(y)[x] = uint8_t((color.r + 2 * color.g + color.b) >> 2);
    }
};

// 16-bit words with five bits each of B (bits 0-4), G (5-9) and R (10-14).
class CDIB16BGRIterator : public CDIBRows {
public:
    CDIB16BGRIterator(void *bits, int width) : CDIBRows(bits, (width + (width & 1)) * 2) {}
    void Read(int x, int y, CRGBColor &color) const {
        const uint8_t *p = Row(y) + 2 * x;
        const unsigned word = p[0] | unsigned(p[1]) << 8;
        color.b = uint8_t((word & 0x1F) << 3);
        color.g = uint8_t(((word >> 5) & 0x1F) << 3);
        color.r = uint8_t(((word >> 10) & 0x1F) << 3);
    }
    void Write(int x, int y, const CRGBColor &color) const {
        const unsigned word = unsigned(color.r >> 3) << 10 | unsigned(color.g >> 3) << 5 | unsigned(color.b >> 3);
        uint8_t *p = Row(y) + 2 * x;
        p[0] = uint8_t(word);
        p[1] = uint8_t(word >> 8);
    }
};

// Bytes B, G, R.
class CDIB24BGRIterator : public CDIBRows {
public:
    CDIB24BGRIterator(void *bits, int width) : CDIBRows(bits, (3 * width + 3) & ~3) {}
    void Read(int x, int y, CRGBColor &color) const {
        const uint8_t *p = Row(y) + 3 * x;
        color = CRGBColor(p[2], p[1], p[0]);
    }
    void Write(int x, int y, const CRGBColor &color) const {
        uint8_t *p = Row(y) + 3 * x;
        p[0] = color.b, p[1] = color.g, p[2] = color.r;
    }
};

// Bytes B, G, R, A; reading ignores the alpha, writing makes the pixel opaque.
class CDIB32BGRIterator : public CDIBRows {
public:
    CDIB32BGRIterator(void *bits, int width) : CDIBRows(bits, width * 4) {}
    void Read(int x, int y, CRGBColor &color) const {
        const uint8_t *p = Row(y) + 4 * x;
        color = CRGBColor(p[2], p[1], p[0]);
    }
    void Write(int x, int y, const CRGBColor &color) const {
        uint8_t *p = Row(y) + 4 * x;
        p[0] = color.b, p[1] = color.g, p[2] = color.r, p[3] = 255;
    }
};

// Direct access to a section's bits through one of the iterators: one address per access, no
// bounds check.
template <class Iterator> class TDIBPixelAccess : public virtual IRGBPixelAccess {
public:
    TDIBPixelAccess(void *bits, int width) : m_iterator(bits, width) {}
    CRGBColor &GetPixel(const Core::C2DPoint &point, CRGBColor &color) const override {
        m_iterator.Read(point.x, point.y, color);
        return color;
    }
    void SetPixel(const Core::C2DPoint &point, const CRGBColor &color) override {
        m_iterator.Write(point.x, point.y, color);
    }

private:
    Iterator m_iterator;
};

// The direct pixel access for a section's depth (8, 16, 24 or 32 bits), owned by the caller; null
// for any other depth or without bits.
IRGBPixelAccess *CreateDIBPixelAccess(void *bits, int bitsPerPixel, int width);

// The bytes a section's rows take at this depth (rows padded to 4 bytes); 0 for depths without a
// direct layout.
int64_t GetDIBBytes(int bitsPerPixel, int width, int height);

} // namespace Wexel::Graphics
