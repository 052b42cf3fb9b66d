/*
 * Fetches the plug-in's state through its dispatcher and hands it on as a borrowed pointer,
 * without a copy, once the size and the memory range have passed their checks.
 */
#include "Wexel/Audio/PluginHost/VST/VSTChunk.h"

#include "Platform/VST2/Opcodes.h"
#include "Wexel/Audio/PluginHost/ReadableMemory.h"

namespace Wexel::Audio::VSTHost {

CVSTChunk GetVSTChunk(VST2::Effect *effect, bool program) {
    CVSTChunk chunk;
    void *data = nullptr;
    const VST2::IntPtr size = effect->dispatcher(effect, VST2::EffectOpcode::GetChunk, program ? 1 : 0, 0, &data, 0.0f);
    if (!data || size <= 0)
        return chunk;
    // The size is known to be positive here, so the cast cannot turn a negative answer into a huge
    // one.
    if (static_cast<std::size_t>(size) > MaxVSTChunkSize)
        chunk.fault = "the plug-in answers a chunk larger than any state it can have";
    else if (!PluginHost::IsReadableMemory(data, static_cast<std::size_t>(size)))
        chunk.fault = "the plug-in answers a chunk that reaches beyond its readable memory";
    else {
        chunk.data = data;
        chunk.size = static_cast<std::size_t>(size);
    }
    return chunk;
}

} // namespace Wexel::Audio::VSTHost
