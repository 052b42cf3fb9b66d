#pragma once

#include "Wexel/Graphics/Geometry/Align.h"

#include <cstdint>

namespace Wexel::Graphics {

// How one text is laid out in its rectangle: the skin's text attributes, kept by the text drawer.
struct CTextOptions {
    enum Flags : uint8_t { kSingleLine = 1, kWordBreak = 2 };

    uint8_t flags = kSingleLine;
    int vAlign = Core::Align::kVCenter; // Core::Align::EVAlign
    int hAlign = Core::Align::kHCenter; // Core::Align::EHAlign
    // Degrees; a positive angle turns the text counter-clockwise on the screen.
    double angle = 0;
};

} // namespace Wexel::Graphics
