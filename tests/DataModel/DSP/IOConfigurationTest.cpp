// Channel layouts: constructors, default buses, bus renumbering, copies and bus queries.
#include "Wexel/DataModel/DSP/IOConfiguration.h"

#include "DataModel/DSP/IOTestSupport.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace IOConfigurationTest {

using namespace Wexel::Audio::DSP;
using WexelTest::Describe;

namespace {

// Lists the channel names in channel order, so one comparison covers both their number and their
// order.
std::vector<std::string> Names(const Wexel::Containers::IConstVector<IInputInfo> &inputs) {
    std::vector<std::string> names;
    for (int i = 0; i < inputs.GetCount(); ++i)
        names.push_back(inputs.GetAt(i).GetName());
    return names;
}

TEST(IOConfiguration, ConstructorsBuildChannelsAndBuses) {
    // The first channels given here are all 0. The layout numbers the buses one after the other by
    // width: A covers 0 and 1, and B starts at 2.
    const CBusInfo twoBuses[] = {CBusInfo(2, "A", 0), CBusInfo(3, "B", 0)};
    const CBusInfo sideChain[] = {CBusInfo(2, nullptr, 0), CBusInfo(2, "Side Chain", 0)};
    // First channels of 5 here and 7 in the next array make the renumbering visible, since both
    // buses must come out starting at 0.
    const CBusInfo movedBus[] = {CBusInfo(2, "A", 5)};
    const CBusInfo outputBus[] = {CBusInfo(1, "O", 7)};
    // Two constructor forms meet in this table. When the numbers are bus counts, the channel count
    // is the sum of the bus widths: 2 + 3 gives 5. When channel counts are passed as well, they
    // stand even if the buses cover less: 3 inputs with one bus of 2 remain 3. A side with
    // channels but no given bus gets one default bus over all of them.
    const struct {
        const char *what;
        CIOConfiguration layout;
        const char *expected;
    } cases[] = {
        {"default", CIOConfiguration(), " 0/0 in[] out[]"},
        {"no channels, no bus", CIOConfiguration(0, 0, "Empty"), "Empty 0/0 in[] out[]"},
        {"one default bus per side", CIOConfiguration(2, 1), " 2/1 in[Input@0+2] out[Output@0+1]"},
        {"a side without channels has no bus", CIOConfiguration(0, 3, "X"), "X 0/3 in[] out[Output@0+3]"},
        {"buses renumbered, channels they cover",
         CIOConfiguration(2, 0, twoBuses, static_cast<const CBusInfo *>(nullptr), "L"), "L 5/0 in[A@0+2,B@2+3] out[]"},
        {"bus count without array: empty buses, no channel",
         CIOConfiguration(2, 1, static_cast<const CBusInfo *>(nullptr), outputBus, nullptr),
         " 0/1 in[@0+0,@0+0] out[O@0+1]"},
        {"channels and buses", CIOConfiguration(4, 2, "M", nullptr, nullptr, 2, 0, sideChain, nullptr),
         "M 4/2 in[@0+2,Side Chain@2+2] out[Output@0+2]"},
        {"channel counts stay as given", CIOConfiguration(3, 1, "N", nullptr, nullptr, 1, 0, movedBus, nullptr),
         "N 3/1 in[A@0+2] out[Output@0+1]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.expected, Describe(c.layout)) << c.what;
}

TEST(IOConfiguration, ChannelsAreNamedInAndOutOrAfterTheGivenArrays) {
    const CIOConfiguration plain(2, 1);
    EXPECT_EQ((std::vector<std::string>{"In", "In"}), Names(plain.GetInputs()));
    EXPECT_STREQ("Out", plain.GetOutputs().GetAt(0).GetName());

    CInputInfo inputs[] = {CInputInfo("Left"), CInputInfo("Right")};
    // Set before the layout is built, so that finding it on channel 1 afterwards proves that the
    // channels take more than the name from the array.
    inputs[1].SetComment("second");
    const COutputInfo outputs[] = {COutputInfo("Mix")};
    const CIOConfiguration named(2, 1, "Stereo", inputs, outputs);
    EXPECT_EQ((std::vector<std::string>{"Left", "Right"}), Names(named.GetInputs()));
    EXPECT_STREQ("second", named.GetInputs().GetAt(1).GetComment());
    EXPECT_STREQ("Mix", named.GetOutputs().GetAt(0).GetName());
}

TEST(IOConfiguration, ConstructionFromTheInterfaceKeepsTheListsAsTheyAre) {
    CIOConfiguration source(3, 2, "Source");
    source.SetComment("remark");
    // The next two lines bring the source into a state that the counting constructors do not
    // produce: three inputs without a bus, and an output bus that starts at 1. A copy that rebuilt
    // default buses or renumbered them would give Input@0+3 and Output@0+2 instead.
    source.GetInputBusList().SetSize(0, true);
    source.GetOutputBusList()[0].SetFirstChannel(1);
    // The cast selects construction from the interface; the last check of this test goes through
    // the class's own copy constructor.
    const CIOConfiguration copy(static_cast<const IIOConfiguration &>(source));
    EXPECT_EQ("Source 3/2 in[] out[Output@1+2]", Describe(copy));
    EXPECT_STREQ("remark", copy.GetComment());
    EXPECT_EQ("Source 3/2 in[] out[Output@1+2]", Describe(CIOConfiguration(source)));
}

TEST(IOConfiguration, AssignmentTakesTheSourceCounts) {
    // The target starts wider than both sources, so channels or buses left over from it would
    // appear in the text.
    CIOConfiguration target(4, 2, "Wide");
    target = CIOConfiguration(1, 1, "Narrow");
    EXPECT_EQ("Narrow 1/1 in[Input@0+1] out[Output@0+1]", Describe(target));
    target = CIOConfiguration();
    EXPECT_EQ(" 0/0 in[] out[]", Describe(target));
}

TEST(IOConfiguration, BusQueriesCountASideWithoutBusesAsOneBus) {
    CIOConfiguration noBuses(3, 0);
    // Leaves three input channels without a bus. The queries then count one bus of three channels,
    // yet GetInputBus still returns null because there is no bus object to hand out.
    noBuses.GetInputBusList().SetSize(0, true);
    const CBusInfo sideChain[] = {CBusInfo(2, "Main", 0), CBusInfo(1, "Side", 0)};
    // No output bus is given, but the one output channel gets a default bus, hence the expected
    // output bus count of 1.
    const CIOConfiguration twoBuses(3, 1, nullptr, nullptr, nullptr, 2, 0, sideChain, nullptr);
    const CIOConfiguration empty;
    const struct {
        // A reference, so the layouts have to be locals declared before the table.
        const IIOConfiguration &layout;
        int inputBuses, outputBuses;
        int bus0, bus1, bus2, outputBus0;
        bool hasBus0, hasBus1;
    } cases[] = {
        {noBuses, 1, 0, 3, 0, 0, 0, false, false},
        {twoBuses, 2, 1, 2, 1, 0, 1, true, true},
        {empty, 0, 0, 0, 0, 0, 0, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(Describe(c.layout));
        EXPECT_EQ(c.inputBuses, CIOConfiguration::GetInputBusesCount(c.layout));
        EXPECT_EQ(c.outputBuses, CIOConfiguration::GetOutputBusesCount(c.layout));
        EXPECT_EQ(c.bus0, CIOConfiguration::GetInputBusChannelsCount(c.layout, 0));
        EXPECT_EQ(c.bus1, CIOConfiguration::GetInputBusChannelsCount(c.layout, 1));
        // Index 2 lies past the last bus in all three cases, and the answer is 0 channels.
        EXPECT_EQ(c.bus2, CIOConfiguration::GetInputBusChannelsCount(c.layout, 2));
        EXPECT_EQ(c.outputBus0, CIOConfiguration::GetOutputBusChannelsCount(c.layout, 0));
        EXPECT_EQ(c.hasBus0, CIOConfiguration::GetInputBus(c.layout, 0) != nullptr);
        EXPECT_EQ(c.hasBus1, CIOConfiguration::GetInputBus(c.layout, 1) != nullptr);
        // An index below zero gives null, and so does output index 1, as no layout here has more
        // than one output bus.
        EXPECT_EQ(nullptr, CIOConfiguration::GetInputBus(c.layout, -1));
        EXPECT_EQ(nullptr, CIOConfiguration::GetOutputBus(c.layout, 1));
    }
}

TEST(BusInfo, CopyFromTakesNameCommentAndChannelsAndNotifiesOnce) {
    CBusInfo source(3, "Side Chain", 4);
    source.SetComment("key input");
    CBusInfo bus;
    int notifications = 0;
    // The lambda counts through a reference, so the counter has to outlive the command.
    WexelTest::CLambdaCommand count([&] { ++notifications; });
    bus.GetInfoChangedEvent().AddListener(count);
    bus.CopyFrom(static_cast<const IBusInfo &>(source));
    // Name, comment, first channel and channel count all change, but listeners hear of it once,
    // not once per property.
    EXPECT_EQ(1, notifications);
    EXPECT_STREQ("Side Chain", bus.GetName());
    EXPECT_STREQ("key input", bus.GetComment());
    EXPECT_EQ(4, bus.GetFirstChannel());
    EXPECT_EQ(3, bus.GetChannelsCount());

    CBusInfo namesOnly(1, "Other", 1);
    // The cast picks the overload for plain object information. It takes over the name but leaves
    // the channel range alone, so both numbers stay at 1.
    namesOnly.CopyFrom(static_cast<const Wexel::DataModel::IConstObjectInfo &>(source));
    EXPECT_STREQ("Side Chain", namesOnly.GetName());
    EXPECT_EQ(1, namesOnly.GetFirstChannel());
    EXPECT_EQ(1, namesOnly.GetChannelsCount());
    // Equality holds although the channel ranges differ, 1+1 against 4+3, so the comparison does
    // not look at the channels.
    EXPECT_TRUE(namesOnly == source);
}

} // namespace

} // namespace IOConfigurationTest
