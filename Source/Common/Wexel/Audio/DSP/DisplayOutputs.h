#pragma once

namespace Wexel::Audio::DSP {

// A filter whose outputs for a display (meter levels, histograms, waveforms) cost work of their
// own. Whoever runs it tells it, between blocks, whether anything reads them: while nothing does,
// the filter may leave them at rest. The audio is the same either way.
class IDisplayOutputs {
public:
    // When a reader connects, the outputs start from rest and settle.
    virtual void SetDisplayConnected(bool connected) = 0;
    virtual ~IDisplayOutputs() = default;
};

} // namespace Wexel::Audio::DSP
