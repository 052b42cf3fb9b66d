// Process information: main and alternative layouts, their copies, and the choice of a layout.
#include "Wexel/DataModel/DSP/ProcessInfo.h"

#include "DataModel/DSP/IOTestSupport.h"
#include "Wexel/DataModel/DSP/FilterSetup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ProcessInfoTest {

using namespace Wexel::Audio::DSP;
using WexelTest::Describe;
using WexelTest::MakeSideChainProcessInfo;

namespace {

// The main layout comes first, so alternative i stands at position i + 1 of the result.
std::vector<std::string> DescribeAll(const IProcessInfo &info) {
    std::vector<std::string> layouts{Describe(info)};
    for (int i = 0; i < info.GetIOConfigurations().GetCount(); ++i)
        layouts.push_back(Describe(info.GetIOConfigurations().GetAt(i)));
    return layouts;
}

// A layout whose input side is split into the given bus widths; one output bus.
CIOConfiguration Split(std::vector<int> inputBuses, int outputs, const char *name = nullptr) {
    // Collected in a vector because the constructor takes a pointer and a count. The buses are
    // given no first channel; the layout places them one after the other.
    std::vector<CBusInfo> buses;
    int inputs = 0;
    for (int width : inputBuses) {
        buses.push_back(CBusInfo(width, name));
        // The channel count is the sum of the widths, so a bus of width 0 adds a bus without
        // adding a channel: {1, 1, 0} gives three buses over two inputs.
        inputs += width;
    }
    return CIOConfiguration(inputs, outputs, name, nullptr, nullptr, static_cast<int>(buses.size()), 0, buses.data(),
                            nullptr);
}

TEST(ProcessInfo, SideChainChainsDescribeTheirLayouts) {
    // For n = 2 the alternatives come in pairs: k = 1 fills indices 0 and 1, and k = 2 fills 2 and
    // 3. Even indices have the side chain and odd ones have channels but no buses. Many tests
    // below rely on this order: 0 is 2/1, 1 is 1/1, 2 is 4/2 and 3 is 2/2.
    EXPECT_EQ((std::vector<std::string>{"Main 4/2 in[@0+2,Side Chain@2+2] out[Output@0+2]",
                                        " 2/1 in[@0+1,Side Chain@1+1] out[Output@0+1]", " 1/1 in[] out[]",
                                        " 4/2 in[@0+2,Side Chain@2+2] out[Output@0+2]", " 2/2 in[] out[]"}),
              DescribeAll(MakeSideChainProcessInfo(2)));
    // With n = 1 there are no alternatives, and the main layout is the whole description.
    EXPECT_EQ((std::vector<std::string>{"Main 2/1 in[@0+1,Side Chain@1+1] out[Output@0+1]"}),
              DescribeAll(MakeSideChainProcessInfo(1)));
}

TEST(ProcessInfo, ConstructorsNameTheMainLayout) {
    // The widest counts come from different layouts: 2 inputs from A and 3 outputs from B. The
    // main layout built from this array is therefore 2/3, which matches neither of them.
    const CIOConfiguration layouts[] = {CIOConfiguration(2, 1, "A"), CIOConfiguration(1, 3, "B")};
    CIOConfiguration main(1, 1, "Given");
    const struct {
        const char *what;
        CProcessInfo info;
        std::vector<std::string> expected;
        int defaultIndex;
    } cases[] = {
        {"default", CProcessInfo(), {" 0/0 in[] out[]"}, -1},
        {"channel counts", CProcessInfo(2, 0), {"Main 2/0 in[Input@0+2] out[]"}, -1},
        {"layout array: widest counts, no bus",
         CProcessInfo(2, layouts, 1),
         {"Main 2/3 in[] out[]", "A 2/1 in[Input@0+2] out[Output@0+1]", "B 1/3 in[Input@0+1] out[Output@0+3]"},
         1},
        {"empty layout array",
         CProcessInfo(0, static_cast<const CIOConfiguration *>(nullptr), -1),
         {"Main 0/0 in[] out[]"},
         -1},
        {"main layout and array",
         CProcessInfo(main, 1, layouts, 0),
         {"Given 1/1 in[Input@0+1] out[Output@0+1]", "A 2/1 in[Input@0+2] out[Output@0+1]"},
         0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(c.expected, DescribeAll(c.info)) << c.what;
        EXPECT_EQ(c.defaultIndex, c.info.GetDefaultIOConfigurationIndex()) << c.what;
    }
}

TEST(ProcessInfo, CopiesAreDeep) {
    CProcessInfo source = MakeSideChainProcessInfo(2);
    // A value other than the -1 of a fresh object, so a copy that forgot the index would be
    // noticed.
    source.SetDefaultIOConfigurationIndex(3);
    // Written down before the source is changed further below, so it stays a record of the
    // original state.
    const std::vector<std::string> expected = DescribeAll(source);

    const CProcessInfo viaInterface(static_cast<const IProcessInfo &>(source));
    CProcessInfo copy(source);
    // Starts without alternatives, so the assignment has to grow the list from none to four.
    CProcessInfo assigned(1, 1);
    assigned = source;
    // The element type is spelled out because the three addresses differ in constness, and a bare
    // braced list could not settle on one type.
    for (const CProcessInfo *info : std::vector<const CProcessInfo *>{&viaInterface, &copy, &assigned}) {
        EXPECT_EQ(expected, DescribeAll(*info));
        EXPECT_EQ(3, info->GetDefaultIOConfigurationIndex());
    }
    // One change deep inside an alternative's bus and one to the length of the list: a copy
    // sharing either level with the source would change too.
    source.GetIOConfigurationList()[0].GetInputBusList()[1].SetName("Changed");
    source.GetIOConfigurationList().SetSize(1, true);
    EXPECT_EQ(expected, DescribeAll(copy));
    EXPECT_EQ(expected, DescribeAll(viaInterface));

    // Assigning an object without alternatives has to remove the four held so far and put the
    // default index back to -1.
    assigned = CProcessInfo(1, 1);
    EXPECT_EQ((std::vector<std::string>{"Main 1/1 in[Input@0+1] out[Output@0+1]"}), DescribeAll(assigned));
    EXPECT_EQ(-1, assigned.GetDefaultIOConfigurationIndex());
}

TEST(ProcessInfo, WidestBusesComeFromTheAlternativeWithMostBusesThenMostChannels) {
    // Input and output sides are chosen separately. In the second case the inputs come from Split,
    // with two buses against one, while the outputs come from Wide, where the bus counts are equal
    // and two channels beat one. The channel counts in front stay at the 4/2 found by the
    // constructor, although the chosen input buses cover just two channels.
    const struct {
        const char *what;
        std::vector<CIOConfiguration> alternatives;
        const char *expected;
    } cases[] = {
        {"no alternative", {}, "Main 0/0 in[] out[]"},
        {"more buses win over more channels",
         {Split({4}, 2, "Wide"), Split({1, 1}, 1, "Split")},
         "Main 4/2 in[Split@0+1,Split@1+1] out[Output@0+2]"},
        {"equal buses: more channels",
         {Split({1}, 1, "One"), Split({2}, 1, "Two")},
         "Main 2/1 in[Two@0+2] out[Output@0+1]"},
        {"exact tie: the earlier",
         {Split({2}, 1, "First"), Split({2}, 1, "Second")},
         "Main 2/1 in[First@0+2] out[Output@0+1]"},
        {"a side without bus and channel is never chosen", {Split({}, 0), Split({}, 0)}, "Main 0/0 in[] out[]"},
    };
    for (const auto &c : cases) {
        // This constructor gives the main layout its widest channel counts but no bus, so the
        // buses seen after the update come from the update.
        CProcessInfo info(static_cast<int>(c.alternatives.size()), c.alternatives.data(), -1);
        info.UpdateWidestBuses();
        EXPECT_EQ(c.expected, Describe(info)) << c.what;
    }
}

TEST(ProcessInfo, WidestBusesReplaceTheMainBuses) {
    CProcessInfo info = MakeSideChainProcessInfo(2);
    // Index 2 is the 4/2 layout with one output bus of two channels. The new name tells its bus
    // apart from the main layout's own, which has the same width.
    info.GetIOConfigurationList()[2].GetOutputBusList()[0].SetName("Widest");
    // Index 3 has no buses of its own, so it is given one that ties with index 2: one bus, two
    // channels. The earlier alternative must win, and the name Later must not appear.
    info.GetIOConfigurationList()[3].GetOutputBusList().SetSize(1, false);
    info.GetIOConfigurationList()[3].GetOutputBusList()[0] = CBusInfo(2, "Later", 0);
    info.UpdateWidestBuses();
    EXPECT_EQ("Main 4/2 in[@0+2,Side Chain@2+2] out[Widest@0+2]", Describe(info));
}

TEST(ProcessInfo, WidestChannelsFollowTheAlternatives) {
    CProcessInfo info = MakeSideChainProcessInfo(2);
    // Index 1 is the 1/1 layout. With five outputs there, the maxima over the alternatives become
    // 4 inputs, from index 2, and 5 outputs. The main buses are not adjusted, so the output bus
    // still covers two channels.
    info.GetIOConfigurationList()[1].GetOutputList().SetSize(5, false);
    info.UpdateWidestChannels();
    EXPECT_EQ("Main 4/5 in[@0+2,Side Chain@2+2] out[Output@0+2]", Describe(info));
    // Channel 4 did not exist in the main layout before the update, and it carries the usual
    // output name.
    EXPECT_STREQ("Out", info.GetOutputs().GetAt(4).GetName());

    CProcessInfo alone(3, 2);
    // The maxima run over the alternatives and leave out the main layout itself. With no
    // alternatives both counts fall from 3/2 to zero, while the buses stay.
    alone.UpdateWidestChannels();
    EXPECT_EQ("Main 0/0 in[Input@0+3] out[Output@0+2]", Describe(alone));
}

TEST(ProcessInfo, FindIOConfigurationScoresTheAlternatives) {
    const CProcessInfo stereo = MakeSideChainProcessInfo(2);
    const CProcessInfo mono = MakeSideChainProcessInfo(1);
    // All three have 2/2 channels and differ in their input buses: one, two and three. The third
    // bus is zero channels wide, which keeps the channel counts equal so that the bus count alone
    // decides.
    const CIOConfiguration oneBus(2, 2), twoBuses = Split({1, 1}, 2), threeBuses = Split({1, 1, 0}, 2);
    // The position in these arrays is the index the search returns, so their order matters: the
    // same two layouts appear both ways round to show that the result does not depend on which
    // comes first.
    const CIOConfiguration sameChannelsThenExact[] = {oneBus, twoBuses};
    const CIOConfiguration exactThenLooser[] = {twoBuses, oneBus};
    const CIOConfiguration twins[] = {oneBus, oneBus};
    const CIOConfiguration fewerBusesThanAsked[] = {oneBus, twoBuses, threeBuses};
    // For a request of 1/1, a 3/3 layout is still accepted, but 4/3, one input wider, is already
    // too far away and gives -1.
    const CIOConfiguration nearThreshold[] = {CIOConfiguration(3, 3)}, beyondThreshold[] = {CIOConfiguration(4, 3)};
    const CIOConfiguration main(1, 1);
    // The four numbers after the process information are the requested inputs, outputs, input
    // buses and output buses. A layout must offer at least the requested channels: for 2/2 the 2/1
    // and 1/1 layouts drop out, and the exact 2/2 at index 3 beats the 4/2 at index 2. For 3/2
    // only the 4/2 remains.
    const struct {
        const char *what;
        CProcessInfo info;
        int inputs, outputs, inputBuses, outputBuses;
        int expected;
    } cases[] = {
        {"no alternative", mono, 2, 1, 0, 0, -1},
        {"exact match", stereo, 2, 1, 0, 0, 0},
        {"exact match after a near one", stereo, 1, 1, 0, 0, 1},
        {"fewer channels never chosen", stereo, 2, 2, 0, 0, 3},
        {"closest wider layout", stereo, 3, 2, 0, 0, 2},
        {"nothing wide enough", stereo, 8, 2, 0, 0, -1},
        {"negative counts ask for the main layout's", stereo, -1, -1, 0, 0, 2},
        {"exact in every count, even after a channel match", CProcessInfo(main, 2, sameChannelsThenExact, -1), 2, 2, 2,
         0, 1},
        {"equal channels: closer buses", CProcessInfo(main, 2, sameChannelsThenExact, -1), 1, 1, 2, 0, 1},
        {"equal channels: never fewer buses than the best", CProcessInfo(main, 2, exactThenLooser, -1), 1, 1, 2, 0, 0},
        {"equal channels: fewer buses, but closer to the request", CProcessInfo(main, 3, fewerBusesThanAsked, -1), 1, 1,
         4, 0, 2},
        {"equal in everything: the first", CProcessInfo(main, 2, twins, -1), 1, 1, 0, 0, 0},
        {"cost at the starting threshold", CProcessInfo(main, 1, nearThreshold, -1), 1, 1, 0, 0, 0},
        {"cost beyond the starting threshold", CProcessInfo(main, 1, beyondThreshold, -1), 1, 1, 0, 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected,
                  CProcessInfo::FindIOConfiguration(c.info, c.inputs, c.outputs, c.inputBuses, c.outputBuses))
            << c.what;
}

TEST(ProcessInfo, SelectIOConfigurationFitsTheSetupWithoutRaisingItsCounts) {
    const CProcessInfo stereo = MakeSideChainProcessInfo(2);
    const CProcessInfo mono = MakeSideChainProcessInfo(1);
    // The chosen layout may be wider than the request without the setup growing: 3/2 selects the
    // 4/2 layout and keeps 3/2. If nothing fits, the index is -1 and the counts are cut to those
    // of the main layout: 8/8 becomes 4/2, and for the mono chain 2/2 becomes 2/1. Negative counts
    // stay negative.
    const struct {
        const CProcessInfo &info;
        int inputs, outputs;
        int expectedIndex, expectedInputs, expectedOutputs;
    } cases[] = {
        {stereo, 2, 2, 3, 2, 2}, {stereo, 3, 2, 2, 3, 2},     {stereo, 8, 8, -1, 4, 2},
        {stereo, 1, 1, 1, 1, 1}, {stereo, -1, -1, 2, -1, -1}, {mono, 2, 2, -1, 2, 1},
    };
    for (const auto &c : cases) {
        CFilterSetup setup;
        // None of the chains has an alternative 7, so a selection that left the index alone, even
        // when nothing fits, would be noticed.
        setup.ioConfigurationIndex = 7;
        setup.inputChannels = c.inputs;
        setup.outputChannels = c.outputs;
        // Must run before the checks below, because it writes its choice into the setup. It
        // returns the setup's resulting output count, which is -1 for the negative request.
        EXPECT_EQ(c.expectedOutputs, CProcessInfo::SelectIOConfiguration(c.info, setup));
        EXPECT_EQ(c.expectedIndex, setup.ioConfigurationIndex) << c.inputs << "/" << c.outputs;
        EXPECT_EQ(c.expectedInputs, setup.inputChannels) << c.inputs << "/" << c.outputs;
        EXPECT_EQ(c.expectedOutputs, setup.outputChannels) << c.inputs << "/" << c.outputs;
    }
}

TEST(ProcessInfo, ChoicesOfAProcessInformation) {
    CProcessInfo stereo = MakeSideChainProcessInfo(2);
    const CProcessInfo mono = MakeSideChainProcessInfo(1);
    // A reference to the same object, not a copy, so the address comparisons below show that the
    // functions return the stored layouts themselves.
    const IProcessInfo &alternatives = stereo;

    // Without alternatives the main layout counts as the single choice: position 0 leads to it,
    // and its index is -1. With alternatives the positions are their indices and the main layout
    // is not among them.
    EXPECT_EQ(1, CProcessInfo::GetIOConfigurationsCount(mono));
    EXPECT_EQ(&static_cast<const IIOConfiguration &>(mono), &CProcessInfo::GetIOConfiguration(mono, 0));
    EXPECT_EQ(-1, CProcessInfo::GetIOConfigurationIndex(mono, 0));
    EXPECT_EQ(4, CProcessInfo::GetIOConfigurationsCount(stereo));
    EXPECT_EQ(&alternatives.GetIOConfigurations().GetAt(0), &CProcessInfo::GetIOConfiguration(stereo, 0));
    EXPECT_EQ(0, CProcessInfo::GetIOConfigurationIndex(stereo, 0));
    EXPECT_EQ(3, CProcessInfo::GetIOConfigurationIndex(stereo, 3));

    // The default index is still -1 here, which stands for the main layout.
    EXPECT_EQ(&static_cast<const IIOConfiguration &>(stereo), &CProcessInfo::GetDefaultIOConfiguration(stereo));
    stereo.SetDefaultIOConfigurationIndex(1);
    EXPECT_EQ(&alternatives.GetIOConfigurations().GetAt(1), &CProcessInfo::GetDefaultIOConfiguration(stereo));

    // Below the range, one past the last index 3, and far beyond it: all three fall back to the
    // main layout.
    for (int index : {-1, 4, 9})
        EXPECT_EQ(&static_cast<const IIOConfiguration &>(stereo),
                  &CProcessInfo::GetIOConfigurationOrDefault(stereo, index));
    EXPECT_EQ(&alternatives.GetIOConfigurations().GetAt(2), &CProcessInfo::GetIOConfigurationOrDefault(stereo, 2));
}

TEST(ProcessInfo, MaximaRunOverTheMainLayoutAndTheAlternatives) {
    const CProcessInfo stereo = MakeSideChainProcessInfo(2);
    EXPECT_EQ(2, CProcessInfo::GetMaxInputBusesCount(stereo));
    EXPECT_EQ(1, CProcessInfo::GetMaxOutputBusesCount(stereo));
    EXPECT_EQ(2, CProcessInfo::GetMaxInputBusChannelsCount(stereo, 0));
    EXPECT_EQ(2, CProcessInfo::GetMaxInputBusChannelsCount(stereo, 1));
    // No layout has a third input bus, so the maximum is 0 and not an error.
    EXPECT_EQ(0, CProcessInfo::GetMaxInputBusChannelsCount(stereo, 2));
    EXPECT_EQ(2, CProcessInfo::GetMaxOutputBusChannelsCount(stereo, 0));

    const CIOConfiguration layouts[] = {CIOConfiguration(6, 0)};
    // The main layout built from an array has 6 inputs but no bus. It still counts as one bus of
    // six channels, in agreement with its alternative, and a side without channels counts as none.
    CProcessInfo noMainBuses(1, layouts, -1);
    EXPECT_EQ(1, CProcessInfo::GetMaxInputBusesCount(noMainBuses));
    EXPECT_EQ(6, CProcessInfo::GetMaxInputBusChannelsCount(noMainBuses, 0));
    EXPECT_EQ(0, CProcessInfo::GetMaxOutputBusesCount(noMainBuses));
}

} // namespace

} // namespace ProcessInfoTest
