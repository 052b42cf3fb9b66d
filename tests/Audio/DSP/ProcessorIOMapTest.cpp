/*
 * Checks a map that routes host channels to and from the channels of a hosted processor. A count
 * of -1 leaves that side automatic, while setting a count gives it an explicit list that begins as
 * the identity. The map is stored as its counts plus a child object for an explicit side, and
 * reading it back checks the ranges. Process runs the processor on the routed channels and passes
 * the host's input through to host outputs that no hosted output writes. The test processor's gain
 * depends on the output index, so the sample values show which channel went where.
 */
#include "Wexel/Audio/DSP/ProcessorIOMap.h"

#include "Audio/DSP/Support/TestStreams.h"
#include "Wexel/Audio/DSP/ProcessContext.h"
#include "Wexel/Core/Serialization/DataObjects/IncrementalMemDataObject.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/DataModel/DSP/IOConfiguration.h"

#include <gtest/gtest.h>

#include <vector>

namespace ProcessorIOMapTest {

using DSPTest::MakeStreams;
using DSPTest::Read;
using Wexel::Audio::DSP::CDynamicAudioStreams;
using Wexel::Audio::DSP::CIOConfiguration;
using Wexel::Audio::DSP::CProcessContext;
using Wexel::Audio::DSP::CProcessorIOMap;
using Wexel::Audio::DSP::IIOConfiguration;
using Wexel::Serialization::CIncrementalMemDataObject;
using Wexel::Serialization::CMemDataObject;

using V = std::vector<float>;

// A child object of a stored form, copied out.
class CChild : public Wexel::Serialization::IDeSerialize {
public:
    bool DeSerializeFrom(const Wexel::Serialization::IReadDataStream &stream) override {
        // Starts from an empty object so that keys from an earlier read cannot linger.
        values = CMemDataObject();
        int32_t value = 0;
        for (const char *name : {"inCount", "in0", "in1", "outCount", "out0", "out1"})
            if (stream.ReadInt(name, &value))
                values.WriteInt(name, value);
        return true;
    }
    int32_t Int(const char *name) const {
        // The start value differs from -1, which the map uses for no channel, so the two cannot be
        // confused.
        int32_t value = -99;
        values.ReadInt(name, &value);
        return value;
    }
    CMemDataObject values;
};

// A processor that writes each output as its input times (index + 2), or 100 + index without one.
class CScaler : public Wexel::Audio::DSP::IRoutedProcessor {
public:
    CScaler(int inputs, int outputs) : m_layout(inputs, outputs) {}
    const IIOConfiguration *GetCurrentIOConfiguration() const override { return &m_layout; }
    void Process(const CProcessContext &context) override {
        // -1 records that no input container was passed, as opposed to an empty one.
        seenInputs = context.inputs ? context.inputs->GetCount() : -1;
        for (int j = 0; j < context.outputs->GetCount(); ++j) {
            const bool hasInput = context.inputs && j < context.inputs->GetCount();
            // Input j is copied before output j is written, so the two may share a stream. Input j
            // + 1 is read only after output j is written, which is the overlap the spare stream
            // test depends on.
            V in = hasInput ? Read(context.inputs->GetAt(j), context.samplesCount) : V();
            auto &out = context.outputs->GetAt(j);
            float *samples = out.GetSamples();
            for (int n = 0; n < context.samplesCount; ++n)
                samples[n * out.GetStride()] = hasInput ? in[n] * (j + 2) : 100.0f + j;
        }
    }
    int seenInputs = 0;

private:
    CIOConfiguration m_layout;
};

// The context keeps only the addresses of the containers, so both must outlive it. Passing one
// container as inputs and outputs gives an in-place block.
CProcessContext Block(CDynamicAudioStreams &inputs, CDynamicAudioStreams &outputs, int32_t samples) {
    CProcessContext context;
    context.inputs = &inputs;
    context.outputs = &outputs;
    context.samplesCount = samples;
    return context;
}

TEST(ProcessorIOMapTest, ANewMapIsAutomaticAndStoresOnlyItsCounts) {
    CProcessorIOMap map;
    EXPECT_FALSE(map.IsCustom());
    EXPECT_EQ(-1, map.GetInputsCount());
    EXPECT_EQ(-1, map.GetInputMap(0));
    CMemDataObject stored;
    EXPECT_TRUE(map.SerializeTo(stored));
    int32_t count = 0;
    EXPECT_TRUE(stored.ReadInt("inputsCount", &count));
    EXPECT_EQ(-1, count);
    EXPECT_TRUE(stored.ReadInt("outputsCount", &count));
    EXPECT_EQ(-1, count);
    EXPECT_FALSE(stored.Contains("inputsMap"));
    EXPECT_FALSE(stored.Contains("outputsMap"));
    CProcessorIOMap read;
    // Makes the target custom first, so the equality below shows that reading the stored -1 turns
    // it back to automatic.
    read.SetInputsCount(3);
    EXPECT_TRUE(read.DeSerializeFrom(stored));
    EXPECT_EQ(map, read);
}

TEST(ProcessorIOMapTest, LeavingAutomaticStartsFromTheIdentity) {
    CProcessorIOMap map;
    map.SetInputsCount(2);
    // One explicit side is enough to make the map custom; the outputs stay automatic and so store
    // no map below.
    EXPECT_TRUE(map.IsCustom());
    EXPECT_EQ(0, map.GetInputMap(0));
    EXPECT_EQ(1, map.GetInputMap(1));
    EXPECT_EQ(-1, map.GetInputMap(5));
    CMemDataObject stored;
    map.SerializeTo(stored);
    CChild child;
    ASSERT_TRUE(stored.ReadObject("inputsMap", child));
    EXPECT_EQ(2, child.Int("inCount"));
    EXPECT_EQ(0, child.Int("in0"));
    EXPECT_EQ(1, child.Int("in1"));
    EXPECT_FALSE(stored.Contains("outputsMap"));

    // Entries that survive a count change keep their channels; new ones are none.
    map.SetInputMap(1, 5);
    map.SetInputsCount(3);
    EXPECT_EQ(5, map.GetInputMap(1));
    EXPECT_EQ(-1, map.GetInputMap(2));
    CProcessorIOMap read;
    stored = CMemDataObject();
    map.SerializeTo(stored);
    EXPECT_TRUE(read.DeSerializeFrom(stored));
    EXPECT_EQ(map, read);
    EXPECT_EQ(1, read.GetInputReverseMap(5));
}

TEST(ProcessorIOMapTest, ReverseMapsNameTheLastHostedChannelOfEachHostChannel) {
    CProcessorIOMap map;
    map.SetInputsCount(4);
    // Hosted inputs 0 to 3 now read host channels 0, 1, 2 and 7. Host channel 6 lies in the gap
    // and 8 above the highest entry, and both give -1.
    map.SetInputMap(3, 7);
    EXPECT_EQ(3, map.GetInputReverseMap(7));
    EXPECT_EQ(-1, map.GetInputReverseMap(6));
    EXPECT_EQ(-1, map.GetInputReverseMap(8));
    map.SetInputMap(0, 6);
    map.SetInputMap(1, 6);
    EXPECT_EQ(1, map.GetInputReverseMap(6));
    // Index 9 is outside the count of 4, so the call is ignored and does not grow the map.
    map.SetInputMap(9, 1);
    EXPECT_EQ(4, map.GetInputsCount());
}

TEST(ProcessorIOMapTest, StoredCountsAndChannelsOutOfRangeAreRefused) {
    // The resulting map takes its length from inputsCount and not from the stored inCount, so
    // mapLength is the first index that must read -1. Refused rows leave the loop before it is
    // used.
    const struct {
        const char *what;
        int32_t inputsCount;
        int32_t inCount;
        int32_t in0;
        bool accepted;
        int32_t mapLength;
    } cases[] = {
        {"huge count", 1 << 30, 1, 0, false, 0},         {"negative count", -7, 1, 0, false, 0},
        {"huge stored length", 2, 1 << 30, 0, false, 0}, {"negative stored length", 2, -3, 0, false, 0},
        {"huge channel", 2, 2, 1 << 30, false, 0},       {"negative channel", 2, 2, -9, false, 0},
        {"longer stored map", 1, 2, 1, true, 1},         {"shorter stored map", 3, 1, 1, true, 3},
    };
    for (const auto &c : cases) {
        CMemDataObject child;
        child.WriteInt("inCount", c.inCount);
        child.WriteInt("in0", c.in0);
        // A valid second entry in each row leaves in0 as the only channel that can cause a
        // refusal.
        child.WriteInt("in1", 0);
        CMemDataObject stored;
        stored.WriteInt("inputsCount", c.inputsCount);
        stored.WriteInt("outputsCount", -1);
        // WriteObject takes a serializer, so this wrapper copies the prepared child into the
        // stored form key by key. Going around the map's own setters lets values out of range
        // arrive unclamped. It refers to the child, which lives as long as the loop pass.
        class CWriter : public Wexel::Serialization::ISerialize {
        public:
            explicit CWriter(const CMemDataObject &data) : m_data(data) {}
            bool SerializeTo(Wexel::Serialization::IWriteDataStream &stream) const override {
                return m_data.CopyTo(stream);
            }

        private:
            const CMemDataObject &m_data;
        } writer(child);
        stored.WriteObject("inputsMap", writer);
        CProcessorIOMap map;
        EXPECT_EQ(c.accepted, map.DeSerializeFrom(stored)) << c.what;
        if (!c.accepted) {
            EXPECT_FALSE(map.IsCustom()) << c.what;
            continue;
        }
        EXPECT_EQ(c.inputsCount, map.GetInputsCount()) << c.what;
        EXPECT_EQ(c.in0, map.GetInputMap(0)) << c.what;
        EXPECT_EQ(-1, map.GetInputMap(c.mapLength)) << c.what;
        // The child holds only inCount, in0 and in1, so the reverse entry has to be built from in0
        // while reading.
        EXPECT_EQ(0, map.GetInputReverseMap(c.in0)) << c.what;
    }
    // Setters hold counts and channels too.
    CProcessorIOMap map;
    // Unlike reading, which refuses such values, the setters clamp them: the count to MaxChannels
    // and the channel to the last index, one less.
    map.SetOutputsCount(1 << 30);
    EXPECT_EQ(CProcessorIOMap::MaxChannels, map.GetOutputsCount());
    map.SetOutputMap(0, 1 << 30);
    EXPECT_EQ(CProcessorIOMap::MaxChannels - 1, map.GetOutputMap(0));
}

TEST(ProcessorIOMapTest, ADifferentialFormWithoutAMapKeepsTheCurrentOne) {
    CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputMap(0, 1);
    CIncrementalMemDataObject stored;
    // In a differential form a missing key means unchanged, so the input side keeps its entry
    // while the output count is taken over.
    stored.SetDifferential(true);
    stored.WriteInt("outputsCount", 1);
    EXPECT_TRUE(map.DeSerializeFrom(stored));
    EXPECT_EQ(1, map.GetInputMap(0));
    EXPECT_EQ(1, map.GetOutputsCount());
}

TEST(ProcessorIOMapTest, AnAutomaticMapRunsTheProcessorOnTheHostsChannels) {
    CProcessorIOMap map;
    CScaler scaler(2, 2);
    // The host has three channels and the processor two, so the processor must see just the first
    // two.
    CDynamicAudioStreams in = MakeStreams({{1, 2}, {3, 4}, {5, 6}});
    CDynamicAudioStreams out = MakeStreams({{0, 0}, {0, 0}, {0, 0}});
    CProcessContext context = Block(in, out, 2);
    map.Process(scaler, context, nullptr);
    EXPECT_EQ(2, scaler.seenInputs);
    EXPECT_EQ(V({2, 4}), Read(out.GetAt(0)));
    // Hosted output 1 has a gain of 3, turning {3, 4} into {9, 12}.
    EXPECT_EQ(V({9, 12}), Read(out.GetAt(1)));
    // No hosted output writes host output 2: it passes its input through.
    EXPECT_EQ(V({5, 6}), Read(out.GetAt(2)));
}

TEST(ProcessorIOMapTest, MappedOutputsGoWhereTheMapSaysAndUnwrittenHostOutputsPassTheirInput) {
    CProcessorIOMap map;
    map.SetOutputsCount(1);
    // The input side is still automatic, so hosted input 0 reads host channel 0. Its double lands
    // on host output 1, and host output 0, which is left unwritten, receives {1, 2}.
    map.SetOutputMap(0, 1);
    CScaler scaler(1, 1);
    CDynamicAudioStreams in = MakeStreams({{1, 2}, {3, 4}});
    CDynamicAudioStreams out = MakeStreams({{0, 0}, {0, 0}});
    CProcessContext context = Block(in, out, 2);
    map.Process(scaler, context, nullptr);
    EXPECT_EQ(V({1, 2}), Read(out.GetAt(0)));
    EXPECT_EQ(V({2, 4}), Read(out.GetAt(1)));
}

TEST(ProcessorIOMapTest, MappedInputsReadTheirHostChannelOrSilence) {
    CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputMap(0, 1);
    // The host has no channel 9, so hosted input 1 is fed silence.
    map.SetInputMap(1, 9);
    CScaler scaler(2, 2);
    CDynamicAudioStreams in = MakeStreams({{1, 2}, {3, 4}});
    CDynamicAudioStreams out = MakeStreams({{7, 7}, {7, 7}});
    CProcessContext context = Block(in, out, 2);
    map.Process(scaler, context, nullptr);
    EXPECT_EQ(V({6, 8}), Read(out.GetAt(0)));
    // Zeros replace the 7s, and they are not the {3, 4} of host input 1, so this output was
    // written by the processor and not passed through.
    EXPECT_EQ(V({0, 0}), Read(out.GetAt(1)));
}

TEST(ProcessorIOMapTest, AnOutputOverAnInputStillToBeReadIsWrittenToTheSpareStream) {
    // Host channel 0 is read by hosted input 1 and written by hosted output 0, in place.
    CProcessorIOMap map;
    map.SetInputsCount(2);
    map.SetInputMap(0, 1);
    map.SetInputMap(1, 0);
    map.SetOutputsCount(2);
    CScaler scaler(2, 2);
    CDynamicAudioStreams streams = MakeStreams({{1, 1}, {2, 2}});
    CDynamicAudioStreams spare = MakeStreams({{0, 0}, {0, 0}});
    // Inputs and outputs are the same container, so a write to a host output destroys the input of
    // that channel.
    CProcessContext context = Block(streams, streams, 2);
    map.Process(scaler, context, &spare);
    // Hosted output 0 is 2 * 2 = 4 and hosted output 1 is 1 * 3 = 3. Written directly, the 4 would
    // replace the 1 in channel 0 before hosted input 1 reads it, and the second result would be
    // 12. The values are expected in the host's streams, so they must get there from the spare
    // one.
    EXPECT_EQ(V({4, 4}), Read(streams.GetAt(0)));
    EXPECT_EQ(V({3, 3}), Read(streams.GetAt(1)));
}

} // namespace ProcessorIOMapTest
