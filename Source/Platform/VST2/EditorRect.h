#pragma once

#include <cstddef>
#include <cstdint>

// The editor's rectangle a plug-in hands out through the dispatcher request EditGetRect (whose
// pointer argument is the address of a rectangle pointer): four 16-bit values, top first.
namespace VST2 {

struct EditorRect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

static_assert(sizeof(EditorRect) == 8, "editor rectangle size");
static_assert(offsetof(EditorRect, left) == 2, "editor rectangle: left");
static_assert(offsetof(EditorRect, bottom) == 4, "editor rectangle: bottom");
static_assert(offsetof(EditorRect, right) == 6, "editor rectangle: right");

} // namespace VST2
