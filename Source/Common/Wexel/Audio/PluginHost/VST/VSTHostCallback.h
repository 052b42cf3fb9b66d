#pragma once

#include "Platform/VST2/Effect.h"

#include <cstdint>

namespace Wexel::Audio::VSTHost {

// The host callback handed to every hosted VST 2 plug-in: it answers as "Vorlin's VST Host" by
// "Vorlin Audio", interface version 2400, and routes the plug-in's automation, edits, events, time
// and size requests to the adapter stored in the record's first host field. Any thread may call
// it; requests that need an adapter before it is open get the defaults (44100 Hz, 512 samples).
VST2::IntPtr HostCallback(VST2::Effect *effect, int32_t opcode, int32_t index, VST2::IntPtr value, void *ptr,
                          float opt);

// The shell plug-in the entry point is asked to make: set only around the entry-point call of an
// adapter's creation, 0 otherwise.
int32_t GetCurrentShellId();
void SetCurrentShellId(int32_t id);

} // namespace Wexel::Audio::VSTHost
