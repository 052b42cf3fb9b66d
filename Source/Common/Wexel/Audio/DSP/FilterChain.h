#pragma once

#include "Wexel/Audio/DSP/AggregateFilter.h"
#include "Wexel/Audio/DSP/Streams/DynamicAudioStream.h"
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Core/Containers/VectorMapper.h"

#include <cstdint>

namespace Wexel::Audio::DSP {

// The aggregate that runs its sub-filters one after the other on each block: the first stage
// reads the chain's inputs, every later stage works in place on what the stages before it wrote.
// Audio travels on lanes, one per channel position, as many as the widest of the chain and its
// stages needs; lanes beyond the chain's own streams are internal buffers. Lanes a stage does not
// produce are carried forward, so a side-chain input travels along the stages that ignore it.
class CFilterChain : public CAggregateFilter {
public:
    explicit CFilterChain(int itemsCount = 0);
    // Buffers and lanes are made by the copy's own Initialize, which must precede its first block.
    CFilterChain(const CFilterChain &other);

    IFilter *Clone() const override { return new CFilterChain(*this); }
    void Initialize(double sampleRate, const CFilterSetup &setup) override;
    // The sum over the stages, bypassed or not: a bypassed stage delays its dry signal as much.
    int32_t GetLatency() const override;
    // The time the chain's audio takes to decay: the sum over the stages whose audio outlives
    // their input, bypassed or not; -1 (endless) as soon as one of them is endless. Stages
    // declared silent with their input (meters, analysers) add nothing, whatever they report.
    int32_t GetTailLength() const override;
    // A block with fewer input or output streams than the current layout has is skipped: no
    // stage runs, the outputs handed are cleared, and the stages take the block's end values.
    void Process(const CProcessContext &context) override;
    // Runs the stages on silence until one produces output; the stages after it then process
    // that output. True when some stage produced output. The chain reads no input here: a block
    // with fewer output streams than the layout has is skipped as in Process, and answers false.
    bool ProcessSilence(const CProcessContext &context) override;

    // The lanes a stage writes itself: its outputs, at most the chain's output channels. Lanes
    // from there on are carried forward after the stage.
    virtual int32_t GetStageChannelCount(int32_t stage) const;

    int32_t GetLanesCount() const { return m_lanesCount; }

private:
    // A stage's lane counts, read from its layout when the chain is initialised.
    struct CStageLanes {
        int32_t inputs = 0;
        int32_t outputs = 0;
        // GetStageChannelCount: lanes from here on are carried forward after the stage.
        int32_t produced = 0;
    };

    // Clears the first `out` outputs the block has and hands every stage its end values.
    void SkipBlock(const CProcessContext &context, int32_t out);
    // Sizes the internal buffers to n and flags them silent, except those that the first stage's
    // carrying forward fills from the chain's inputs and that no stage reads before: clearing
    // them would be work for nothing.
    void PrepareBuffers(int32_t n, bool skipCarried);
    void PointInputLanesAtOutputs(const CProcessContext &context, int32_t outputs);
    // The stage's changes mapped from the block's, or null when the block carries none.
    const IConstFilterPropertiesVariations *MapStageChanges(int32_t stage, const CProcessContext &context);
    void ProcessStage(int32_t stage, const CProcessContext &context);
    // Carries the lanes the stage does not produce from its input lanes onto its output lanes.
    void CarryForward(int32_t stage, int32_t n);

    CDynamicAudioStreams m_internalBuffers;
    Containers::TConstVectorMapper<IAudioStream> m_inputLanes;
    Containers::TVectorMapper<IAudioStream> m_outputLanes;
    int32_t m_lanesCount = 0;
    // The chain's own input and output counts and its stages' lanes, per layout: a block reads
    // them instead of asking every stage for its layout again.
    int32_t m_inputsCount = 0;
    int32_t m_outputsCount = 0;
    Core::TDynamicVector<CStageLanes, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_stageLanes;
};

} // namespace Wexel::Audio::DSP
