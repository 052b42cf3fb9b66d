/*
 * Wires a host's audio channels to a hosted processor's and runs the processor through that
 * wiring. Each side keeps a forward map, from hosted channel to host channel, and a reverse map
 * derived from it, which must be rebuilt whenever the forward map changes. Count changes,
 * assignment and reading a stored form also size the stream mappers, so Process only points their
 * entries at host, silent, scratch or spare streams. After the processor has run, a second pass
 * over the host outputs brings back what went to spare streams and fills the outputs it did not
 * write.
 */
#include "Wexel/Audio/DSP/ProcessorIOMap.h"

#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Audio/DSP/Streams/StreamFunctions.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/DataModel/DSP/IOConfiguration.h"

#include <algorithm>
#include <string>

namespace Wexel::Audio::DSP {

namespace {

// Clamps for the setters instead of refusing: 300 becomes 256, and -7 becomes -1, the automatic
// state.
int32_t HeldCount(int32_t count) {
    return std::max(-1, std::min(count, CProcessorIOMap::MaxChannels));
}
int32_t HeldChannel(int32_t channel) {
    return std::max(-1, std::min(channel, CProcessorIOMap::MaxChannels - 1));
}

// One side's map as a child object: "<item>Count", then "<item>0", "<item>1", ...
class CChannelMapForm : public virtual Serialization::ISerializable {
public:
    // The form keeps a reference to the map, which must outlive it. Reading changes that map entry
    // by entry before the rest is checked, so the I/O map hands in copies.
    CChannelMapForm(const char *item, std::vector<int32_t> &map) : m_item(item), m_map(map) {}

    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        bool written = stream.WriteInt((m_item + "Count").c_str(), static_cast<int32_t>(m_map.size()));
        // The write stands before && so that one failed entry does not keep the later ones from
        // being written.
        for (std::size_t i = 0; i < m_map.size(); ++i)
            written = stream.WriteInt((m_item + std::to_string(i)).c_str(), m_map[i]) && written;
        return written;
    }
    // Fails on a length or channel out of range.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        int32_t count = static_cast<int32_t>(m_map.size());
        const bool hasCount = stream.ReadInt((m_item + "Count").c_str(), &count);
        if (!hasCount && !stream.IsDifferential())
            return false;
        if (count < 0 || count > CProcessorIOMap::MaxChannels)
            return false;
        // The range check comes first, so a damaged count cannot ask for a huge allocation.
        // Entries added here start at 0, the channel they keep if the read below stores nothing.
        m_map.resize(static_cast<std::size_t>(count), 0);
        for (int32_t i = 0; i < count; ++i) {
            int32_t channel = m_map[i];
            stream.ReadInt((m_item + std::to_string(i)).c_str(), &channel);
            if (channel < -1 || channel >= CProcessorIOMap::MaxChannels)
                return false;
            m_map[i] = channel;
        }
        return true;
    }

private:
    std::string m_item;
    std::vector<int32_t> &m_map;
};

int StreamsCount(const Containers::IConstVector<IAudioStream> *streams) {
    return streams ? streams->GetCount() : 0;
}

} // namespace

CProcessorIOMap::CProcessorIOMap(const CProcessorIOMap &other)
    : Serialization::ISerialize(), Serialization::IDeSerialize(), Serialization::ISerializable() {
    *this = other;
}

CProcessorIOMap &CProcessorIOMap::operator=(const CProcessorIOMap &other) {
    if (this == &other)
        return *this;
    m_inputsCount = other.m_inputsCount;
    m_outputsCount = other.m_outputsCount;
    m_inputsMap = other.m_inputsMap;
    m_outputsMap = other.m_outputsMap;
    m_inputsReverse = other.m_inputsReverse;
    m_outputsReverse = other.m_outputsReverse;
    SizeScratch();
    return *this;
}

// A count of -1 empties the map, so an automatic side has no entry that an index could reach.
void CProcessorIOMap::Resize(std::vector<int32_t> &map, int32_t count) {
    map.resize(static_cast<std::size_t>(std::max(count, 0)), -1);
}

// Inverts the map: {2, 0} with three reverse slots gives {1, -1, 0}. Later hosted channels
// overwrite earlier ones, so {0, 0} leaves 1 in slot 0. A channel past the end of the reverse map
// is skipped, so callers must size it first.
void CProcessorIOMap::Rebuild(const std::vector<int32_t> &map, int32_t count, std::vector<int32_t> &reverse) {
    std::fill(reverse.begin(), reverse.end(), -1);
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(map.size()); ++i)
        if (map[i] >= 0 && map[i] < static_cast<int32_t>(reverse.size()))
            reverse[map[i]] = i;
}

void CProcessorIOMap::SizeScratch() {
    m_inputsMapper.SetCount(std::max(m_inputsCount, 0));
    m_outputsMapper.SetCount(std::max(m_outputsCount, 0));
}

void CProcessorIOMap::SetCount(int32_t &current, int32_t count, std::vector<int32_t> &map,
                               std::vector<int32_t> &reverse) {
    count = HeldCount(count);
    if (count == current)
        return;
    const int32_t previous = current;
    current = count;
    Resize(map, count);
    // Leaving the automatic state builds the identity in both directions. Other changes need no
    // larger reverse map: shrinking only drops hosted channels, and added ones are -1 and take no
    // slot.
    if (previous < 0) {
        for (std::size_t i = 0; i < map.size(); ++i)
            map[i] = static_cast<int32_t>(i);
        reverse.assign(map.size(), -1);
        for (std::size_t h = 0; h < reverse.size(); ++h)
            reverse[h] = static_cast<int32_t>(h);
    } else
        Rebuild(map, count, reverse);
    SizeScratch();
}

void CProcessorIOMap::SetInputsCount(int32_t count) {
    SetCount(m_inputsCount, count, m_inputsMap, m_inputsReverse);
}
void CProcessorIOMap::SetOutputsCount(int32_t count) {
    SetCount(m_outputsCount, count, m_outputsMap, m_outputsReverse);
}

int32_t CProcessorIOMap::GetInputMap(int32_t index) const {
    return m_inputsCount < 0 || index < 0 || index >= static_cast<int32_t>(m_inputsMap.size()) ? -1
                                                                                               : m_inputsMap[index];
}

int32_t CProcessorIOMap::GetOutputMap(int32_t index) const {
    return m_outputsCount < 0 || index < 0 || index >= static_cast<int32_t>(m_outputsMap.size()) ? -1
                                                                                                 : m_outputsMap[index];
}

// The reverse map is rebuilt whole because the old channel's slot must be emptied or fall back to
// another hosted channel that uses it. Setting index 1 of {0, 1} to 3 gives {0, 3} and a reverse
// map of {0, -1, -1, 1}.
void CProcessorIOMap::SetMap(std::vector<int32_t> &map, int32_t count, std::vector<int32_t> &reverse, int32_t index,
                             int32_t channel) {
    if (index < 0 || index >= static_cast<int32_t>(map.size()))
        return;
    channel = HeldChannel(channel);
    map[index] = channel;
    if (static_cast<int32_t>(reverse.size()) < channel + 1)
        reverse.resize(static_cast<std::size_t>(channel + 1), -1);
    Rebuild(map, count, reverse);
}

void CProcessorIOMap::SetInputMap(int32_t index, int32_t channel) {
    SetMap(m_inputsMap, m_inputsCount, m_inputsReverse, index, channel);
}

void CProcessorIOMap::SetOutputMap(int32_t index, int32_t channel) {
    SetMap(m_outputsMap, m_outputsCount, m_outputsReverse, index, channel);
}

int32_t CProcessorIOMap::GetInputReverseMap(int32_t hostChannel) const {
    return hostChannel < 0 || hostChannel >= static_cast<int32_t>(m_inputsReverse.size())
               ? -1
               : m_inputsReverse[hostChannel];
}

int32_t CProcessorIOMap::GetOutputReverseMap(int32_t hostChannel) const {
    return hostChannel < 0 || hostChannel >= static_cast<int32_t>(m_outputsReverse.size())
               ? -1
               : m_outputsReverse[hostChannel];
}

bool CProcessorIOMap::operator==(const CProcessorIOMap &other) const {
    return m_inputsCount == other.m_inputsCount && m_outputsCount == other.m_outputsCount &&
           m_inputsMap == other.m_inputsMap && m_outputsMap == other.m_outputsMap;
}

bool CProcessorIOMap::SerializeTo(Serialization::IWriteDataStream &stream) const {
    stream.WriteInt("inputsCount", m_inputsCount);
    bool written = stream.WriteInt("outputsCount", m_outputsCount);
    // Copies, because the form takes a map it may write to and this method is const.
    std::vector<int32_t> inputs = m_inputsMap;
    std::vector<int32_t> outputs = m_outputsMap;
    if (m_inputsCount >= 0)
        written = stream.WriteObject("inputsMap", CChannelMapForm("in", inputs)) && written;
    if (m_outputsCount >= 0)
        written = stream.WriteObject("outputsMap", CChannelMapForm("out", outputs)) && written;
    return written;
}

// Works on local copies and assigns the members only after the last check that can refuse the
// form. In a differential stream an incomplete read is no failure, and the copies start from the
// present values.
bool CProcessorIOMap::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    int32_t inputsCount = m_inputsCount;
    int32_t outputsCount = m_outputsCount;
    stream.ReadInt("inputsCount", &inputsCount);
    bool read = stream.ReadInt("outputsCount", &outputsCount);
    if (inputsCount < -1 || inputsCount > MaxChannels || outputsCount < -1 || outputsCount > MaxChannels)
        return false;
    std::vector<int32_t> inputs = m_inputsMap;
    std::vector<int32_t> outputs = m_outputsMap;
    for (auto side : {std::make_pair(inputsCount, &inputs), std::make_pair(outputsCount, &outputs)}) {
        const bool isInput = side.second == &inputs;
        if (side.first < 0) {
            side.second->clear();
            continue;
        }
        CChannelMapForm form(isInput ? "in" : "out", *side.second);
        const bool childRead = stream.ReadObject(isInput ? "inputsMap" : "outputsMap", form);
        // A channel out of range refuses the whole form, whatever else was read.
        for (int32_t channel : *side.second)
            if (channel < -1 || channel >= MaxChannels)
                return false;
        read = childRead && read;
        // A map whose stored length disagrees with its count takes the count: missing hosted
        // channels read silence and write nowhere.
        Resize(*side.second, side.first);
    }
    if (!read && !differential)
        return false;
    m_inputsCount = inputsCount;
    m_outputsCount = outputsCount;
    m_inputsMap = inputs;
    m_outputsMap = outputs;
    // The reverse maps are not stored but derived here, with slots up to the largest channel used:
    // {5, -1} needs six, a map of only -1 needs none.
    for (auto side :
         {std::make_pair(&m_inputsMap, &m_inputsReverse), std::make_pair(&m_outputsMap, &m_outputsReverse)}) {
        int32_t largest = -1;
        for (int32_t channel : *side.first)
            largest = std::max(largest, channel);
        side.second->assign(static_cast<std::size_t>(largest + 1), -1);
        Rebuild(*side.first, static_cast<int32_t>(side.first->size()), *side.second);
    }
    SizeScratch();
    return true;
}

void CProcessorIOMap::Process(IRoutedProcessor &processor, const CProcessContext &context,
                              Containers::IVector<IAudioStream> *spare, int32_t inputsCount, int32_t outputsCount) {
    const int32_t n = context.samplesCount;
    // One silent stream serves all hosted inputs without a source, and one scratch stream all
    // hosted outputs without a target. The scratch is set silent again for each block because
    // hosted outputs may have written to it.
    m_silence.SetSamplesCount(n);
    m_silence.GetAt(0).SetSilent(true);
    m_scratch.SetSamplesCount(n);
    m_scratch.GetAt(0).SetSilent(true);
    const IIOConfiguration *layout = processor.GetCurrentIOConfiguration();
    const int processorInputs = layout ? layout->GetInputs().GetCount() : 0;
    const int processorOutputs = layout ? layout->GetOutputs().GetCount() : 0;
    const int hostInputs = StreamsCount(context.inputs);
    const int hostOutputs = StreamsCount(context.outputs);
    // An automatic side shows no more channels than the request, the host and the processor all
    // allow: a stereo processor in a six-channel block with no requested count gets min(min(2, 6),
    // 2) = 2. Without a layout the result is 0.
    const int effectiveInputs =
        std::min(std::min(inputsCount < 0 ? processorInputs : inputsCount, hostInputs), processorInputs);
    const int effectiveOutputs =
        std::min(std::min(outputsCount < 0 ? processorOutputs : outputsCount, hostOutputs), processorOutputs);

    // Only the stream vectors are replaced; changes, MIDI and transport pass through. Null inputs
    // stay null, so the processor still sees a silent block as such.
    CProcessContext routed = context;
    if (context.inputs) {
        if (m_inputsCount < 0) {
            m_inputsView.Set(nullptr, context.inputs, effectiveInputs);
            routed.inputs = &m_inputsView;
        } else {
            for (int32_t i = 0; i < m_inputsMapper.GetEntriesCount(); ++i) {
                const int32_t h = i < static_cast<int32_t>(m_inputsMap.size()) ? m_inputsMap[i] : -1;
                if (h >= 0 && h < hostInputs)
                    m_inputsMapper.Set(i, context.inputs, h);
                else
                    m_inputsMapper.Set(i, &m_silence, 0);
            }
            routed.inputs = &m_inputsMapper;
        }
    }
    if (context.outputs) {
        if (m_outputsCount < 0) {
            m_outputsView.Set(context.outputs, context.outputs, effectiveOutputs);
            routed.outputs = &m_outputsView;
        } else {
            for (int32_t i = 0; i < m_outputsMapper.GetEntriesCount(); ++i) {
                const int32_t h = i < static_cast<int32_t>(m_outputsMap.size()) ? m_outputsMap[i] : -1;
                if (h < 0 || h >= hostOutputs) {
                    m_outputsMapper.Set(i, &m_scratch, 0);
                    continue;
                }
                // A direct write could destroy samples that another hosted input has yet to read.
                // With inputs {0, 1}, outputs {1, 0} and in-place streams, hosted output 0 targets
                // host channel 1, which hosted input 1 reads, so it goes to spare stream 1. A
                // reader equal to i is ordinary in-place processing.
                const int32_t reader = GetInputReverseMap(h);
                const bool readElsewhere = reader != -1 && reader != i && h < hostInputs && context.inputs &&
                                           StreamsOverlap(context.inputs->GetAt(h), context.outputs->GetAt(h));
                if (readElsewhere && spare && spare->GetCount() > h)
                    m_outputsMapper.Set(i, spare, h);
                else
                    m_outputsMapper.Set(i, context.outputs, h);
            }
            routed.outputs = &m_outputsMapper;
        }
    }
    processor.Process(routed);
    if (!context.outputs)
        return;
    // With outputs {1} on a stereo host, output 0 has no writer and passes host input 0 through,
    // while output 1 takes hosted output 0. An automatic side has already written straight into
    // the host streams and needs no copy back.
    for (int32_t j = 0; j < hostOutputs; ++j) {
        const int32_t k = m_outputsCount < 0 ? j : GetOutputReverseMap(j);
        const int32_t limit = m_outputsCount < 0 ? effectiveOutputs : m_outputsCount;
        IAudioStream &output = context.outputs->GetAt(j);
        if (k < 0 || k >= limit) {
            // Without input streams hostInputs is 0, so the null pointer is not touched and the
            // output is cleared.
            if (j < hostInputs)
                CopyStream(context.inputs->GetAt(j), output, n);
            else
                ClearStream(output, n);
        } else if (k < m_outputsMapper.GetEntriesCount())
            CopyStream(m_outputsMapper.GetAt(k), output, n);
    }
}

} // namespace Wexel::Audio::DSP
