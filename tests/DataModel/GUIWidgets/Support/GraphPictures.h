// What the graph tests share: drawables drawn, one over the other, on a 32-bit target of the size
// given (transparent, or filled with a background) and saved as GUI/<name>.png in the tests' folder,
// their pixels read back as premultiplied A, R, G, B; and functions of one and two variables that
// the tests write out as lambdas.
#pragma once

#include "Wexel/Core/Events/ArgEventProvider.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/Graphics/Drawable/2DGraphics.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

namespace GraphPictures {

class CGraphPicture {
public:
    CGraphPicture(Wexel::Core::C2DSize size, std::initializer_list<Wexel::Graphics::I2DDrawer *> drawables,
                  uint32_t background = 0)
        : m_target(size, 32), m_width(size.width) {
        auto *pixels = static_cast<uint32_t *>(m_target.GetBits());
        for (int i = 0; pixels && i < size.width * size.height; ++i)
            pixels[i] = background;
        std::unique_ptr<Wexel::Graphics::IDrawSurface> surface(m_target.CreateDrawSurface(nullptr));
        EXPECT_NE(nullptr, surface);
        if (!surface)
            return;
        for (Wexel::Graphics::I2DDrawer *drawable : drawables) {
            surface->SaveState();
            drawable->Draw(*surface);
            surface->RestoreState();
        }
        surface->Flush();
    }
    uint32_t At(int x, int y) const { return static_cast<const uint32_t *>(m_target.GetBits())[y * m_width + x]; }
    void Save(const std::string &name) const {
        CreateDirectoryA("GUI", nullptr);
        EXPECT_TRUE(Wexel::Graphics::SaveBitmapAsPNG(m_target, ("GUI/" + name + ".png").c_str()));
    }

private:
    Wexel::Graphics::CDIBBitmap m_target;
    int m_width;
};

// Counts a drawable's redraw requests while it lives.
class CRedrawCounter : public Wexel::Core::TIArgCommand<const Wexel::Core::C2DRectangle &> {
public:
    explicit CRedrawCounter(Wexel::Graphics::I2DGraphics &graphics) : m_graphics(graphics) {
        m_graphics.GetRedrawEventProvider().AddListener(*this);
    }
    CRedrawCounter(const CRedrawCounter &) = delete;
    CRedrawCounter &operator=(const CRedrawCounter &) = delete;
    ~CRedrawCounter() override { m_graphics.GetRedrawEventProvider().RemoveListener(*this); }
    void Execute(const Wexel::Core::C2DRectangle &) override { ++m_count; }
    int Count() const { return m_count; }

private:
    Wexel::Graphics::I2DGraphics &m_graphics;
    int m_count = 0;
};

// A curve the test writes as a lambda; evaluations can be logged.
class CLambdaFunction : public virtual Wexel::Math::IFunction {
public:
    explicit CLambdaFunction(std::function<double(double)> function) : m_function(std::move(function)) {}
    double Compute(double x) const override { return m_function(x); }
    Wexel::Math::IFunction *Clone() const override { return new CLambdaFunction(*this); }
    const char *GetTypeID() const override { return "{6B0E3C84-0A55-4E0D-9C5E-2F2C7A3B1D10}"; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return false; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return false; }

private:
    std::function<double(double)> m_function;
};

class CLambdaBinaryFunction : public virtual Wexel::Math::IBinaryFunction {
public:
    explicit CLambdaBinaryFunction(std::function<double(double, double)> function) : m_function(std::move(function)) {}
    double Compute(double x, double y) const override { return m_function(x, y); }
    Wexel::Math::IBinaryFunction *Clone() const override { return new CLambdaBinaryFunction(*this); }
    const char *GetTypeID() const override { return "{8C3F1A22-5B7D-4E61-A0C9-3D4E5F607182}"; }
    bool SerializeTo(Wexel::Serialization::IWriteDataStream &) const override { return false; }
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &) override { return false; }

private:
    std::function<double(double, double)> m_function;
};

} // namespace GraphPictures
