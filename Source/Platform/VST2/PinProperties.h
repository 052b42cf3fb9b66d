#pragma once

#include <cstddef>
#include <cstdint>

// The description of one input or output (dispatcher requests GetInputProperties and
// GetOutputProperties), as laid out on 64-bit Windows.
namespace VST2 {

namespace PinFlags {
constexpr int32_t IsActive = 0x1;
constexpr int32_t IsStereo = 0x2;
constexpr int32_t UseSpeaker = 0x4;
} // namespace PinFlags

struct PinProperties {
    char label[64];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[8];
    char future[48];
};

static_assert(sizeof(PinProperties) == 128, "pin properties size");
static_assert(offsetof(PinProperties, flags) == 64, "pin properties: flags");
static_assert(offsetof(PinProperties, arrangementType) == 68, "pin properties: arrangementType");
static_assert(offsetof(PinProperties, shortLabel) == 72, "pin properties: shortLabel");
static_assert(offsetof(PinProperties, future) == 80, "pin properties: future");

} // namespace VST2
