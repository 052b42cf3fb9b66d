#pragma once
// A drawable drawn on a transparent 32-bit target of the size given, its pixels read back: what
// the drawing tests of drawables compare.

#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Drawable/2DGraphics.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace GraphicsTest {

class CDrawn {
public:
    CDrawn(Wexel::Graphics::I2DDrawer &drawable, Wexel::Core::C2DSize size) : m_target(size, 32), m_width(size.width) {
        std::unique_ptr<Wexel::Graphics::IDrawSurface> surface(m_target.CreateDrawSurface(nullptr));
        EXPECT_NE(nullptr, surface);
        if (surface) {
            drawable.Draw(*surface);
            surface->Flush();
        }
    }
    uint32_t At(int x, int y) const { return static_cast<const uint32_t *>(m_target.GetBits())[y * m_width + x]; }

private:
    Wexel::Graphics::CDIBBitmap m_target;
    int m_width;
};

} // namespace GraphicsTest
