#pragma once

#include "Wexel/Audio/DSP/Streams/AudioStream.h"
#include "Wexel/Audio/DSP/Streams/EmptyStreams.h"
#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/Core/Containers/VectorMapper.h"
#include "Wexel/Core/Serialization/Serializable.h"

#include <cstdint>
#include <vector>

namespace Wexel::Audio::DSP {

class IIOConfiguration;
struct CProcessContext;

// What the routing step of a processor I/O map runs: a hosted processor's block and the layout
// it took at its set-up.
class IRoutedProcessor {
public:
    virtual const IIOConfiguration *GetCurrentIOConfiguration() const = 0;
    virtual void Process(const CProcessContext &context) = 0;
    virtual ~IRoutedProcessor() = default;
};

// How the host side's audio channels are wired to a hosted processor's: how many inputs and
// outputs it gets, which host input feeds each of its inputs and which host output each of its
// outputs writes. A side whose count is -1 is automatic: channel i goes to channel i. Stored
// forms come from users' files: counts and channels beyond MaxChannels are refused.
class CProcessorIOMap : public virtual Serialization::ISerializable {
public:
    static constexpr int32_t MaxChannels = 256;

    CProcessorIOMap() = default;
    // The counts and maps; the routing scratch is the copy's own.
    CProcessorIOMap(const CProcessorIOMap &other);
    CProcessorIOMap &operator=(const CProcessorIOMap &other);

    int32_t GetInputsCount() const { return m_inputsCount; }
    int32_t GetOutputsCount() const { return m_outputsCount; }
    // Leaving automatic starts from channel i for hosted channel i; entries that survive a count
    // change keep their channels, new ones are -1 (none). Counts are held within -1 and
    // MaxChannels.
    void SetInputsCount(int32_t count);
    void SetOutputsCount(int32_t count);
    // -1 when automatic or outside the map.
    int32_t GetInputMap(int32_t index) const;
    int32_t GetOutputMap(int32_t index) const;
    // Nothing for an index outside the map; a channel is held within -1 and MaxChannels - 1.
    void SetInputMap(int32_t index, int32_t channel);
    void SetOutputMap(int32_t index, int32_t channel);
    // The hosted channel a host channel feeds (is written by), the last one when several; -1 none.
    int32_t GetInputReverseMap(int32_t hostChannel) const;
    int32_t GetOutputReverseMap(int32_t hostChannel) const;
    // False only when both sides are automatic.
    bool IsCustom() const { return m_inputsCount != -1 || m_outputsCount != -1; }

    // Counts and maps.
    bool operator==(const CProcessorIOMap &other) const;
    bool operator!=(const CProcessorIOMap &other) const { return !(*this == other); }

    // "inputsCount", "outputsCount", then "inputsMap" (inCount, in0, ...) and "outputsMap"
    // (outCount, out0, ...) for the sides that are not automatic.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // A stored form with counts or channels out of range, or maps that do not fit their counts,
    // is refused and the map left as it was.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    // Runs the processor on the host's block through the map: each hosted input reads its host
    // input (or silence), each hosted output writes its host output (or nowhere); a host output no
    // hosted output writes gets the host input of its index, or silence. Spare streams, one per
    // host output, stand in for a host output whose buffer is still to be read as another
    // hosted input. Negative counts ask for the processor's own. Allocates nothing once the
    // counts were set, unless the block is longer than any before.
    void Process(IRoutedProcessor &processor, const CProcessContext &context, Containers::IVector<IAudioStream> *spare,
                 int32_t inputsCount = -1, int32_t outputsCount = -1);

private:
    // The first count streams of another vector.
    class CPrefix : public Containers::IVector<IAudioStream> {
    public:
        void Set(Containers::IVector<IAudioStream> *writable, const Containers::IConstVector<IAudioStream> *source,
                 int count) {
            m_writable = writable;
            m_source = source;
            m_count = count;
        }
        int GetCount() const override { return m_count; }
        const IAudioStream &GetAt(int index) const override { return m_source->GetAt(index); }
        IAudioStream &GetAt(int index) override { return m_writable->GetAt(index); }

    private:
        Containers::IVector<IAudioStream> *m_writable = nullptr;
        const Containers::IConstVector<IAudioStream> *m_source = nullptr;
        int m_count = 0;
    };

    static void Resize(std::vector<int32_t> &map, int32_t count);
    static void Rebuild(const std::vector<int32_t> &map, int32_t count, std::vector<int32_t> &reverse);
    void SetCount(int32_t &current, int32_t count, std::vector<int32_t> &map, std::vector<int32_t> &reverse);
    void SetMap(std::vector<int32_t> &map, int32_t count, std::vector<int32_t> &reverse, int32_t index,
                int32_t channel);
    void SizeScratch();

    int32_t m_inputsCount = -1;
    int32_t m_outputsCount = -1;
    std::vector<int32_t> m_inputsMap;
    std::vector<int32_t> m_outputsMap;
    std::vector<int32_t> m_inputsReverse;
    std::vector<int32_t> m_outputsReverse;
    Containers::TConstVectorMapper<IAudioStream> m_inputsMapper;
    Containers::TVectorMapper<IAudioStream> m_outputsMapper;
    CEmptyStreams m_silence{1, 0};
    CEmptyStreams m_scratch{MaxChannels, 0};
    CPrefix m_inputsView;
    CPrefix m_outputsView;
};

} // namespace Wexel::Audio::DSP
