#pragma once

#include "Wexel/Audio/DSP/FilterPropertiesVariations.h"
#include "Wexel/Audio/DSP/Streams/AudioStreams.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Wexel::Audio::DSP {
class IFilter;
}

namespace QuarvexBench {

// Runs a filter over interleaved audio the way the plug-in host does: set up for a rate and a
// largest block, input values written by name between blocks, then blocks whose main channels are
// strided views of the audio, processed in place. Side-chain inputs read silence; a block whose
// inputs are all within 1e-10 goes through ProcessSilence. Processing allocates nothing.
class CFilterRunner {
public:
    CFilterRunner(Wexel::Audio::DSP::IFilter &filter, double sampleRate, int maxBlock);
    CFilterRunner(const CFilterRunner &) = delete;
    CFilterRunner &operator=(const CFilterRunner &) = delete;

    // The channels the audio must have: the filter's outputs.
    int GetMainChannels() const { return m_outputs.GetCount(); }
    int GetInputChannels() const { return m_inputs.GetCount(); }
    std::vector<std::string> GetParamNames() const;
    // Writes an input parameter in its own units for the next block; false when the filter has
    // no input parameter of that name.
    bool SetParam(const std::string &name, double value);
    // The range of an input parameter's values, in its own units, as the filter defines it; false
    // when the filter has no input parameter of that name.
    bool GetRange(const std::string &name, double &minimum, double &maximum) const;
    // The normalised position (0..1, linear in the parameter's own mapper) that a host's automation
    // gives for an input parameter's value; false when the filter has no input parameter of that name.
    bool GetPosition(const std::string &name, double value, double &position) const;
    // Processes frames of interleaved audio of GetMainChannels() channels in place, block by block;
    // stopped (when given) is asked before each block, and true stops the processing there. Returns
    // the frames processed: all of them unless stopped.
    int64_t Process(float *audio, int64_t frames, bool (*stopped)() = nullptr);

private:
    void RunBlock(float *audio, int32_t frames);

    Wexel::Audio::DSP::IFilter &m_filter;
    int m_maxBlock;
    Wexel::Audio::DSP::CFilterPropertiesVariations m_changes;
    Wexel::Audio::DSP::CAudioStreams m_inputs;
    Wexel::Audio::DSP::CAudioStreams m_outputs;
    std::vector<float> m_silence;
};

} // namespace QuarvexBench
