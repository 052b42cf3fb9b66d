/*
 * Describes speaker layouts as flat records that cross the plug-in boundary by address, so field
 * order and offsets are part of the contract and the assertions stop a build that changes them.
 * SpeakerArrangementSize gives the bytes to allocate for a header followed by one
 * SpeakerProperties per channel.
 */
#pragma once

#include <cstddef>
#include <cstdint>

// Speaker arrangements (dispatcher request SetSpeakerArrangement) as laid out on 64-bit Windows.
namespace VST2 {

namespace ArrangementType {
constexpr int32_t UserDefined = -2;
constexpr int32_t Empty = -1;
constexpr int32_t Mono = 0;
constexpr int32_t Stereo = 1;
} // namespace ArrangementType

namespace SpeakerType {
constexpr int32_t Undefined = 0x7FFFFFFF;
constexpr int32_t Mono = 0;
constexpr int32_t Left = 1;
constexpr int32_t Right = 2;
} // namespace SpeakerType

struct SpeakerProperties {
    float azimuth;
    float elevation;
    float radius;
    float reserved;
    char name[64];
    int32_t type;
    char future[28];
};

// The speaker array is a variable-length tail declared with 8 entries: an arrangement of n
// speakers takes SpeakerArrangementSize(n) bytes.
struct SpeakerArrangement {
    int32_t type;
    int32_t numChannels;
    SpeakerProperties speakers[8];
};

// Counts below 8, negative ones included, are raised to 8, so the result is never smaller than the
// declared struct: 2 channels give 8 + 8 * 112 = 904 bytes, 10 give 1128.
constexpr std::size_t SpeakerArrangementSize(int32_t channels) {
    return offsetof(SpeakerArrangement, speakers) +
           sizeof(SpeakerProperties) * static_cast<std::size_t>(channels < 8 ? 8 : channels);
}

// 16 bytes of floats, 64 of name, 4 of type and 28 of future make 112 with no padding, so array
// entries sit 112 bytes apart.
static_assert(sizeof(SpeakerProperties) == 112 && alignof(SpeakerProperties) == 4, "speaker size");
static_assert(offsetof(SpeakerProperties, elevation) == 4, "speaker: elevation");
static_assert(offsetof(SpeakerProperties, radius) == 8, "speaker: radius");
static_assert(offsetof(SpeakerProperties, reserved) == 12, "speaker: reserved");
static_assert(offsetof(SpeakerProperties, name) == 16, "speaker: name");
static_assert(offsetof(SpeakerProperties, type) == 80, "speaker: type");
static_assert(offsetof(SpeakerProperties, future) == 84, "speaker: future");
static_assert(sizeof(SpeakerArrangement) == 904, "speaker arrangement size with its eight declared speakers");
static_assert(offsetof(SpeakerArrangement, numChannels) == 4, "speaker arrangement: numChannels");
static_assert(offsetof(SpeakerArrangement, speakers) == 8, "speaker arrangement: speakers");
static_assert(SpeakerArrangementSize(10) == 8 + 10 * 112, "speaker arrangement of n speakers");

} // namespace VST2
