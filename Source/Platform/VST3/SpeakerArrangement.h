#pragma once

#include <cstdint>

// A VST3 bus layout: one bit per speaker position.
namespace Steinberg {
namespace Vst {

typedef uint64_t Speaker;
typedef uint64_t SpeakerArrangement;

const Speaker kSpeakerL = 1 << 0;
const Speaker kSpeakerR = 1 << 1;
const Speaker kSpeakerC = 1 << 2;
const Speaker kSpeakerLfe = 1 << 3;
const Speaker kSpeakerM = 1 << 19;

} // namespace Vst
} // namespace Steinberg
