// What the OpenGL view tests share: mouse events made by hand (modifiers and buttons as given, not
// read from the keyboard) and the frame a view drew, read back from its back buffer before the
// swap and saved as "GUI/<name>.png" in the tests' folder.
#pragma once

#include "Wexel/GUI/Events/Event.h"
#include "Wexel/Graphics/Surface/RGBColor.h"

#include <GL/glew.h>
#include <cairo.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace GUITest {

class CHandMouseEvent : public Wexel::GUI::IMouseEvent {
public:
    CHandMouseEvent(int x, int y, bool control = false, bool bothButtons = false)
        : m_position(x, y), m_control(control), m_bothButtons(bothButtons) {}
    const Wexel::GUI::INativeEvent &GetNativeEvent() const override { return m_native; }
    Wexel::Core::C2DPoint GetPosition() const override { return m_position; }
    bool IsModifierDown(int modifier) const override { return modifier == Wexel::GUI::ModifierControl && m_control; }
    bool IsButtonDown(int button) const override {
        return button == Wexel::GUI::ButtonLeft || (m_bothButtons && button == Wexel::GUI::ButtonRight);
    }
    bool IsAnyButtonDown() const override { return true; }

private:
    Wexel::GUI::CNullNativeEvent m_native;
    Wexel::Core::C2DPoint m_position;
    bool m_control;
    bool m_bothButtons;
};

class CHandWheelEvent : public Wexel::GUI::IMouseWheelEvent {
public:
    CHandWheelEvent(int steps, bool shift) : m_steps(steps), m_shift(shift) {}
    const Wexel::GUI::INativeEvent &GetNativeEvent() const override { return m_native; }
    int GetWheelSteps() const override { return m_steps; }
    bool IsModifierDown(int modifier) const override { return modifier == Wexel::GUI::ModifierShift && m_shift; }

private:
    Wexel::GUI::CNullNativeEvent m_native;
    int m_steps;
    bool m_shift;
};

// The colour buffer of the current context, top row first.
class CGLFrame {
public:
    // Reads the back buffer of the current context (or the front one after the view's swap).
    void Read(int width, int height, GLenum buffer = GL_BACK) {
        m_width = width, m_height = height;
        m_pixels.assign(static_cast<size_t>(width) * height * 4, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(buffer);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_pixels.data());
        ++m_reads;
    }
    int Reads() const { return m_reads; }
    bool IsEmpty() const { return m_pixels.empty(); }

    // The colour at (x, y), y counted from the top as in the window.
    Wexel::Graphics::CRGBColor At(int x, int y) const {
        const std::uint8_t *pixel = &m_pixels[(static_cast<size_t>(m_height - 1 - y) * m_width + x) * 4];
        return Wexel::Graphics::CRGBColor(pixel[0], pixel[1], pixel[2]);
    }

    void Save(const std::string &name) const {
        CreateDirectoryA("GUI", nullptr);
        cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, m_width, m_height);
        auto *data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x) {
                const Wexel::Graphics::CRGBColor color = At(x, y);
                auto *out = reinterpret_cast<std::uint32_t *>(data + y * stride) + x;
                *out = 0xFF000000u | (std::uint32_t(color.r) << 16) | (std::uint32_t(color.g) << 8) | color.b;
            }
        cairo_surface_mark_dirty(surface);
        EXPECT_EQ(CAIRO_STATUS_SUCCESS, cairo_surface_write_to_png(surface, ("GUI/" + name + ".png").c_str()));
        cairo_surface_destroy(surface);
    }

private:
    std::vector<std::uint8_t> m_pixels;
    int m_width = 0;
    int m_height = 0;
    int m_reads = 0;
};

// Colours equal within a few steps of the software renderer's rounding.
inline ::testing::AssertionResult NearGLColor(const Wexel::Graphics::CRGBColor &expected,
                                              const Wexel::Graphics::CRGBColor &actual, int tolerance = 3) {
    if (std::abs(expected.r - actual.r) <= tolerance && std::abs(expected.g - actual.g) <= tolerance &&
        std::abs(expected.b - actual.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "expected (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << "), got (" << int(actual.r) << ", " << int(actual.g)
                                         << ", " << int(actual.b) << ")";
}

} // namespace GUITest
