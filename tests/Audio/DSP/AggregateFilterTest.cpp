/*
 * Checks how a filter chain publishes the parameters, curves and custom properties of its
 * sub-filters as its own, and how values and dirty flags travel down to them and outputs back up.
 * Stub filters record what reaches them, and CTestChain opens the declarations that the tests call
 * directly. A declaration applies to the sub-filter added last, so its place after AddFilter
 * matters; Initialize follows the declarations, then values or audio blocks are sent. Stubs on the
 * stack are added with false and stay the test's own.
 */
#include "Audio/DSP/Support/StubFilter.h"
#include "Audio/DSP/Support/TestStreams.h"

#include "Wexel/Audio/DSP/FilterChain.h"
#include "Wexel/Math/Functions/ConstantFunction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace AggregateFilterTest {

using namespace Wexel::Audio::DSP;
using DSPTest::CStubFilter;
using Wexel::DataModel::Objects::CParamInfo;
using Wexel::DataModel::Objects::IConstCurveInfo;
using Wexel::DataModel::Objects::IConstParamInfo;

namespace {

// A chain whose declarations are open to the test.
class CTestChain : public CFilterChain {
public:
    explicit CTestChain(int items = 0) : CFilterChain(items) {}
    CTestChain(const CTestChain &other) = default;
    // Keeps the test's type, which the copy test needs when it casts a clone back to CTestChain.
    IFilter *Clone() const override { return new CTestChain(*this); }

    using CAggregateFilter::AddBypassParam;
    using CAggregateFilter::AddFilter;
    using CAggregateFilter::AddInputParam;
    using CAggregateFilter::AddOutputCurve;
    using CAggregateFilter::ExposeCustomProperties;
    using CAggregateFilter::ExposeInputParam;
    using CAggregateFilter::ExposeInputParams;
    using CAggregateFilter::ExposeOutputCurve;
    using CAggregateFilter::ExposeOutputCurves;
    using CAggregateFilter::ExposeOutputParam;
    using CAggregateFilter::ExposeOutputParams;
    using CAggregateFilter::ExposeParam;
    using CAggregateFilter::ExposeSecondaryOutputParam;
    using CAggregateFilter::ExposeSecondaryOutputParamsAsOutputs;
    using CAggregateFilter::GetOutputCurveValues;
    using CAggregateFilter::SetBypassFadeTime;
    using CAggregateFilter::SetBypassParam;
    using CAggregateFilter::SetFilterParamValue;
};

// A curve description of the test's own, with a flat default curve.
class CTestCurveInfo : public Wexel::DataModel::CObjectInfo, public virtual IConstCurveInfo {
public:
    // One axis description serves as axis and value information for both X and Y; what tells two
    // of these curves apart is the name and the constant level of the default.
    CTestCurveInfo(const char *name, double level)
        : CObjectInfo(name), m_axis(2, 0.0, 1.0, 0.0, "axis", nullptr, nullptr), m_default(level) {}

    const IConstParamInfo &GetXAxis() const override { return m_axis; }
    const IConstParamInfo &GetXInfo() const override { return m_axis; }
    const IConstParamInfo &GetYAxis() const override { return m_axis; }
    const IConstParamInfo &GetYInfo() const override { return m_axis; }
    const Wexel::Math::IFunction &GetDefaultValue() const override { return m_default; }

private:
    CParamInfo m_axis;
    Wexel::Math::CConstantFunction m_default;
};

// A stub with output curves that the test changes and flags.
class CCurvesFilter : public CStubFilter {
public:
    explicit CCurvesFilter(int count) : CStubFilter(1, 1) {
        for (int i = 0; i < count; ++i) {
            // Curve i has the default level i but the live value 10 + i, so a check can tell them
            // apart: curve 1 has the default 1 and the value 11.
            m_infos.push_back(std::make_unique<CTestCurveInfo>(("Curve " + std::to_string(i)).c_str(), i));
            curves.push_back(std::make_unique<Wexel::Math::CConstantFunction>(10.0 + i));
        }
        m_list.owner = this;
        m_values.owner = this;
        flags = DSPTest::CDirtyList(count);
    }
    // IFilter can be named here because it is a virtual base, which the most derived class has to
    // construct itself. The infos and curves are held by unique_ptr, so the copy makes its own;
    // its infos keep the names and take a default level of 0.
    CCurvesFilter(const CCurvesFilter &other) : IFilter(), CStubFilter(other) {
        for (size_t i = 0; i < other.curves.size(); ++i) {
            m_infos.push_back(std::make_unique<CTestCurveInfo>(other.m_infos[i]->GetName(), 0.0));
            curves.push_back(std::make_unique<Wexel::Math::CConstantFunction>(*other.curves[i]));
        }
        // The copy's two views start with a null owner and must point at the copy before anyone
        // asks them for a count or an item.
        m_list.owner = this;
        m_values.owner = this;
        flags = other.flags;
    }
    IFilter *Clone() const override { return new CCurvesFilter(*this); }

    const CCurveInfos &GetOutputCurveInfos() const override { return m_list; }
    const CConstCurveValues &GetOutputCurves() const override { return m_values; }
    // Given out for writing, since the aggregate clears a flag here when it takes it over.
    CDirtyStates &GetOutputCurvesDirtyStates() override { return flags; }

    std::vector<std::unique_ptr<Wexel::Math::CConstantFunction>> curves;
    DSPTest::CDirtyList flags;

private:
    struct CList : Wexel::Containers::IConstVector<IConstCurveInfo> {
        int GetCount() const override { return static_cast<int>(owner->m_infos.size()); }
        const IConstCurveInfo &GetAt(int i) const override { return *owner->m_infos[i]; }
        CCurvesFilter *owner = nullptr;
    };
    struct CValues : Wexel::Containers::IConstValueVector<const Wexel::Math::IFunction &> {
        int GetCount() const override { return static_cast<int>(owner->curves.size()); }
        // The pointer is followed at each call, so a curve that a test replaces shows up at once,
        // while a reference taken earlier is left dangling.
        const Wexel::Math::IFunction &GetValue(int i) const override { return *owner->curves[i]; }
        CCurvesFilter *owner = nullptr;
    };
    std::vector<std::unique_ptr<CTestCurveInfo>> m_infos;
    CList m_list;
    CValues m_values;
};

std::vector<std::string> Names(const CParamInfos &infos) {
    std::vector<std::string> names;
    for (int i = 0; i < infos.GetCount(); ++i)
        names.push_back(infos.GetAt(i).GetName());
    return names;
}

// A value set for the chain with every parameter at a value and no flag, then the given flags.
CFilterProperties ValuesFor(const IFilter &filter, const std::vector<double> &values,
                            const std::vector<int> &flagged = {}) {
    CFilterProperties set;
    // The counts come first, because the loops below index into lists that are sized from the
    // filter. The values stand in the order in which the chain published its parameters.
    set.SetCounts(filter);
    for (size_t i = 0; i < values.size(); ++i)
        set.GetParamsValues().SetValue(static_cast<int>(i), values[i]);
    for (int i : flagged)
        set.GetDirtyStates(kParamValues).GetAt(i).SetDirty();
    return set;
}

CFilterSetup MakeSetup(int32_t maxBlock = 64, bool resetValues = false) {
    CFilterSetup setup;
    setup.maxBlockSize = maxBlock;
    // With this set, Initialize itself hands the sub-filters their default values, as the mapping
    // test shows at its end.
    setup.resetInputValues = resetValues;
    return setup;
}

} // namespace

TEST(AggregateFilter, ExposesParametersInDeclarationOrderWithPrefixesAndSuffixes) {
    CStubFilter amp(1, 1, {"Gain", "Mix"});
    CStubFilter eq(1, 1, {"Freq", "Q"});
    CTestChain chain;
    CParamInfo selector(1, 0.0, 4.0, 0.0, "Side Chain", nullptr, nullptr);
    // A parameter of the chain's own needs no sub-filter and takes index 0, so amp's parameters
    // start at 1.
    EXPECT_EQ(chain.AddInputParam(selector), 0);
    chain.AddFilter(&amp, false);
    // The result is the index of the last parameter added: Gain becomes 1 and Mix 2.
    EXPECT_EQ(chain.ExposeInputParams("In ", nullptr), 2);
    EXPECT_EQ(chain.AddBypassParam("Amp", true), 3);
    // A second switch for the same sub-filter is refused and uses up no index, so the next
    // parameter below gets 4.
    EXPECT_EQ(chain.AddBypassParam("Again", true), -1);
    chain.AddFilter(&eq, false);
    // Parameters are published in the order of the calls, not in the sub-filter's own: Q comes
    // before Freq.
    EXPECT_EQ(chain.ExposeInputParam(1, nullptr, " (oct)"), 4);
    EXPECT_EQ(chain.ExposeInputParam(0, nullptr, nullptr), 5);
    // eq has two parameters, so index 2 is out of range for exposing as well as for fixing a
    // value.
    EXPECT_EQ(chain.ExposeInputParam(2, "x", nullptr), -1);
    EXPECT_EQ(chain.SetFilterParamValue(2, 1.0), -1);
    // Fixing a value publishes nothing: the list below still has six names.
    EXPECT_EQ(chain.SetFilterParamValue(1, 1.0), 1);

    EXPECT_EQ(Names(chain.GetInputParamInfos()),
              (std::vector<std::string>{"Side Chain", "In Gain", "In Mix", "Amp", "Q (oct)", "Freq"}));
    // Without prefix and suffix the sub-filter's own information is shown, not a copy.
    EXPECT_EQ(&chain.GetInputParamInfos().GetAt(5), &eq.GetInputParamInfos().GetAt(0));
    // A prefix changes the name, so the chain holds a renamed copy and the sub-filter still calls
    // its parameter "Gain".
    EXPECT_NE(&chain.GetInputParamInfos().GetAt(1), &amp.GetInputParamInfos().GetAt(0));
    EXPECT_STREQ(amp.GetInputParamInfos().GetAt(0).GetName(), "Gain");

    const IConstParamInfo &enable = chain.GetInputParamInfos().GetAt(3);
    EXPECT_EQ(enable.GetType(), 0);
    // The true given to AddBypassParam is the switch's default: enabled, stored as 1.0.
    EXPECT_EQ(enable.GetDefault(), 1.0);
    EXPECT_EQ(enable.GetMax(), 1.0);
}

TEST(AggregateFilter, DeclarationsWithoutASubFilterChangeNothing) {
    CTestChain chain;
    // There is no sub-filter added last for these calls to apply to, so they return -1 and leave
    // the chain without parameters.
    EXPECT_EQ(chain.ExposeInputParams("In ", nullptr), -1);
    EXPECT_EQ(chain.AddBypassParam("On", true), -1);
    EXPECT_EQ(chain.SetFilterParamValue(0, 1.0), -1);
    EXPECT_EQ(chain.ExposeOutputParams(nullptr, nullptr), -1);
    EXPECT_EQ(chain.GetInputParamInfos().GetCount(), 0);
    chain.Initialize(44100.0, MakeSetup());
    // This set has no counts at all, so an empty chain must get through the mapping without
    // reading an item from it.
    CFilterProperties none;
    chain.SetInputValues(none);
    chain.UpdateOutputParams();
    chain.UpdateOutputData();
    EXPECT_EQ(chain.GetLatency(), 0);
    EXPECT_EQ(chain.GetTailLength(), 0);
}

TEST(AggregateFilter, EnableSwitchesBypassTheirSubFilter) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value;
        bool withTest;
        bool bypassed;
    };
    // Without a test of its own a switch is on from 0.5 upwards, so 0.49 bypasses. With the test
    // below only exactly 4 is on, so 3 bypasses. NaN fails either comparison and counts as off.
    const Case cases[] = {{1.0, false, false}, {0.5, false, false}, {0.49, false, true}, {0.0, false, true},
                          {nan, false, true},  {4.0, true, false},  {3.0, true, true},   {nan, true, true}};
    for (const Case &c : cases) {
        CStubFilter stage(1, 1, {"Gain"});
        CTestChain chain;
        chain.AddFilter(&stage, false);
        const int32_t param = c.withTest ? chain.AddInputParam(CParamInfo(1, 0.0, 4.0, 0.0, "Sel", nullptr, nullptr))
                                         : chain.AddBypassParam("On", true);
        // A plain input parameter becomes a switch through this call, and the function answers
        // true for values that leave the sub-filter active. AddBypassParam needs no such call, as
        // it ties its parameter to the sub-filter itself.
        if (c.withTest)
            chain.SetBypassParam(param, [](double v) { return v == 4.0; });
        chain.Initialize(44100.0, MakeSetup());
        chain.SetInputValues(ValuesFor(chain, {c.value}, {0}));
        // The outcome must agree in three places: the bypass manager, the sub-filter that was
        // told, and the item's own note of what the parameter asked for.
        EXPECT_EQ(chain.GetItem(0).bypassManager->IsBypassed(), c.bypassed) << c.value << " " << c.withTest;
        EXPECT_EQ(stage.bypassed, c.bypassed) << c.value;
        EXPECT_EQ(chain.GetItem(0).bypassedByParam, c.bypassed);
    }
}

// A switch set outside processing, before a stream, holds from the stream's first sample: no fade
// from the state it had before is left to play.
TEST(AggregateFilter, ASwitchSetOutsideProcessingHoldsFromTheFirstSample) {
    CStubFilter stage(1, 1);
    // The gain makes the state audible: an input of 1 comes out as 4 when the stage is active and
    // as 1 when it is bypassed.
    stage.gain = 4.0f;
    CTestChain chain;
    chain.AddFilter(&stage, false);
    chain.AddBypassParam("On", true);
    chain.Initialize(44100.0, MakeSetup());
    // The order covers a switch from on to off and back in both directions. A leftover fade would
    // show up as samples between 1 and 4 at the start of a block.
    for (const double on : {0.0, 1.0, 0.0}) {
        SCOPED_TRACE(on);
        chain.SetInputValues(ValuesFor(chain, {on}, {0}));
        CDynamicAudioStreams inputs = DSPTest::MakeStreams({std::vector<float>(32, 1.0f)});
        CDynamicAudioStreams outputs = DSPTest::MakeStreams({std::vector<float>(32, 0.0f)});
        CProcessContext context;
        context.inputs = &inputs;
        context.outputs = &outputs;
        context.samplesCount = 32;
        chain.Process(context);
        EXPECT_EQ(DSPTest::Read(outputs.GetAt(0), 32), std::vector<float>(32, on ? 4.0f : 1.0f));
    }
}

TEST(AggregateFilter, TheAggregatesBypassOverridesEverySwitchAndReachesEverySubFilter) {
    CStubFilter a(1, 1), b(1, 1), c(1, 1);
    CTestChain chain;
    chain.AddFilter(&a, false);
    const int32_t shared = chain.AddBypassParam("On", true);
    chain.AddFilter(&b, false);
    chain.SetBypassParam(shared);
    // shared + 1 names no parameter, so the call must leave the link to the shared switch in
    // place.
    chain.SetBypassParam(shared + 1);
    EXPECT_EQ(chain.GetItem(1).bypassParam, shared);
    // This sub-filter gets no switch and therefore no bypass manager; the aggregate has to tell it
    // about a bypass directly.
    chain.AddFilter(&c, false);
    chain.Initialize(44100.0, MakeSetup());
    chain.SetInputValues(ValuesFor(chain, {1.0}, {0}));
    EXPECT_FALSE(a.bypassed);
    EXPECT_FALSE(b.bypassed);

    // The aggregate is told while none of it is heard: its switches follow at once, without fades.
    chain.SetBypassed(true);
    EXPECT_TRUE(c.bypassed);
    EXPECT_TRUE(chain.GetItem(0).bypassManager->IsBypassed());
    // State 2 is a bypass that has settled; a fade towards it, as the next test has it, is state
    // 1.
    EXPECT_EQ(chain.GetItem(0).bypassManager->GetState(), 2);
    // The switch still says on, but a new mapping must not wake a sub-filter while the aggregate
    // itself is bypassed.
    chain.SetInputValues(ValuesFor(chain, {1.0}));
    EXPECT_TRUE(chain.GetItem(0).bypassManager->IsBypassed());
    EXPECT_TRUE(chain.GetItem(1).bypassManager->IsBypassed());
    EXPECT_EQ(chain.GetItem(2).bypassManager.Get(), nullptr);

    chain.SetBypassed(false);
    // With the aggregate active again the switches count once more: the shared one, now off,
    // bypasses both a and b, while c follows the aggregate alone.
    chain.SetInputValues(ValuesFor(chain, {0.0}, {0}));
    EXPECT_TRUE(a.bypassed);
    EXPECT_TRUE(b.bypassed);
    EXPECT_FALSE(c.bypassed);
}

// The owner's bypass manager tells the aggregate it is active in every block it passes on: a
// sub-filter's own switch, fading meanwhile, keeps fading.
TEST(AggregateFilter, AnActiveFlagToldAgainLeavesASwitchFading) {
    CStubFilter stage(1, 1);
    CTestChain chain;
    chain.AddFilter(&stage, false);
    chain.AddBypassParam("On", true);
    chain.Initialize(44100.0, MakeSetup());
    CFilterBypassManager owner;
    owner.SetFadeTime(20.0);
    owner.Initialize(chain, 44100.0, 64);
    chain.SetInputValues(ValuesFor(chain, {1.0}, {0}));
    // The manager is called directly because a switch sent through SetInputValues outside
    // processing takes hold at once, without the fade this test needs.
    chain.GetItem(0).bypassManager->SetBypass(true);
    // Without a fade under way the checks after the owner's call would prove nothing, so the test
    // stops here.
    ASSERT_EQ(chain.GetItem(0).bypassManager->GetState(), 1);
    // The owner was active before, so this repeats a state that the chain already has and must not
    // settle the fade.
    owner.SetBypass(false);
    EXPECT_EQ(chain.GetItem(0).bypassManager->GetState(), 1);
    EXPECT_TRUE(chain.GetItem(0).bypassManager->IsBypassed());
}

TEST(AggregateFilter, MappedValuesReachTheRightSubFilterWithTheirFlags) {
    CStubFilter a(1, 1, {"Gain", "Mix"});
    CStubFilter b(1, 1, {"Freq", "Q", "Type"});
    CTestChain chain;
    chain.AddFilter(&a, false);
    // The chain's parameters 0, 1 and 2 end up as a's Mix, b's Type and b's Freq. Gain is fixed at
    // 0.75, and Q is neither exposed nor fixed, so it stays at its default of 0.25.
    chain.ExposeInputParam(1, nullptr, nullptr);
    chain.SetFilterParamValue(0, 0.75);
    chain.AddFilter(&b, false);
    chain.ExposeInputParam(2, nullptr, nullptr);
    chain.ExposeInputParam(0, nullptr, nullptr);
    chain.Initialize(44100.0, MakeSetup());

    // The first mapping after Initialize sends every fixed value as changed.
    chain.SetInputValues(ValuesFor(chain, {0.3, 2.0, 500.0}, {2}));
    EXPECT_EQ(a.values, (std::vector<double>{0.75, 0.3}));
    // Gain is flagged as a fixed value sent for the first time; Mix is not, because the set flags
    // parameter 2 alone.
    EXPECT_EQ(a.flags, (std::vector<bool>{true, false}));
    // 500 was parameter 2 of the chain and lands in Freq, 2.0 was parameter 1 and lands in Type.
    EXPECT_EQ(b.values, (std::vector<double>{500.0, 0.25, 2.0}));
    EXPECT_EQ(b.flags, (std::vector<bool>{true, true, false}));

    // Later mappings report only what the aggregate's values report.
    chain.SetInputValues(ValuesFor(chain, {0.4, 2.0, 500.0}, {0}));
    EXPECT_EQ(a.values, (std::vector<double>{0.75, 0.4}));
    // The fixed Gain has been delivered already and is no longer reported as changed.
    EXPECT_EQ(a.flags, (std::vector<bool>{false, true}));
    EXPECT_EQ(b.flags, (std::vector<bool>{false, false, false}));

    // Now Initialize sends values without a SetInputValues: exposed parameters fall back to their
    // defaults, Mix to 0.25, while the fixed Gain keeps 0.75.
    chain.Initialize(44100.0, MakeSetup(64, true));
    EXPECT_EQ(a.values, (std::vector<double>{0.75, 0.25}));
    EXPECT_EQ(b.values, (std::vector<double>{0.125, 0.25, 0.375}));
    EXPECT_EQ(b.flags, (std::vector<bool>{true, true, true}));
}

TEST(AggregateFilter, CustomPropertiesReachTheSubFilterThatExposedThem) {
    using Wexel::DataModel::Objects::IDynamicPropertyValue;
    CStubFilter a(1, 1), b(1, 1);
    a.AddInputCustomProperty("Model");
    b.AddInputCustomProperty("Preset");
    CTestChain chain;
    chain.AddFilter(&a, false);
    // The result is the index of the published property. b's "Preset" is left unexposed on
    // purpose, which is why the chain still counts one below.
    EXPECT_EQ(chain.ExposeCustomProperties(nullptr, nullptr), 0);
    chain.AddFilter(&b, false);
    EXPECT_EQ(chain.GetInputCustomPropertyInfos().GetCount(), 1);
    EXPECT_STREQ(chain.GetInputCustomPropertyInfos().GetAt(0).GetName(), "Model");
    chain.Initialize(44100.0, MakeSetup());

    CFilterProperties values;
    values.SetCounts(chain);
    auto *item = new Wexel::Core::RefCountItem<const IDynamicPropertyValue &,
                                               Wexel::Core::OwnedPtr<const IDynamicPropertyValue>>(
        new Wexel::DataModel::Objects::CEmptyDynamicPropertyValue);
    values.GetCustomPropertiesValues().SetValue(0, item);
    // SetValue took a reference of its own, so this drops the test's and leaves the value set as
    // the single holder. The pointer stays valid for the comparisons below as long as the set
    // lives.
    item->Release();
    values.GetDirtyStates(kCustomPropertyValues).GetAt(0).SetDirty();
    chain.SetInputValues(values);
    EXPECT_EQ(a.customItems, (std::vector<const void *>{item}));
    EXPECT_EQ(a.customFlags, (std::vector<bool>{true}));
    ASSERT_EQ(b.customItems.size(), 1u);
    // A property that is not exposed must still get a value: one that is not null and not the
    // value meant for a.
    EXPECT_NE(b.customItems[0], nullptr);
    EXPECT_NE(b.customItems[0], item);
    // Like a fixed parameter, the unexposed property is reported as changed in the first mapping
    // and, as the end of the test shows, not in the next.
    EXPECT_EQ(b.customFlags, (std::vector<bool>{true}));
    // The aggregate keeps no reference of its own once the sub-filters have their values.
    EXPECT_EQ(item->GetRefCount(), 1u);

    values.GetDirtyStates(kCustomPropertyValues).GetAt(0).ClearDirty();
    chain.SetInputValues(values);
    EXPECT_EQ(a.customFlags, (std::vector<bool>{false}));
    EXPECT_EQ(b.customFlags, (std::vector<bool>{false}));
}

TEST(AggregateFilter, BlockVariationsReachOnlyTheSubFiltersWhoseParametersMove) {
    CStubFilter a(1, 1, {"Gain", "Mix"});
    CStubFilter b(1, 1, {"Freq"});
    CTestChain chain;
    chain.AddFilter(&a, false);
    chain.ExposeInputParam(1, nullptr, nullptr);
    chain.AddFilter(&b, false);
    chain.ExposeInputParam(0, nullptr, nullptr);
    chain.Initialize(44100.0, MakeSetup());

    CFilterPropertiesVariations changes;
    // The 2 makes room for two variations, both of which are filled below before the block is
    // processed.
    changes.InitFromFilter(chain, 2);
    changes.GetEnd().GetParamsValues().SetValue(0, 0.9);
    changes.GetEnd().GetDirtyStates(kParamValues).GetAt(0).SetDirty();
    changes.SetVariationsCount(2);
    CVariationList &list = changes.GetVariationList(kParamValues);
    // The first variation moves the chain's parameter 0, a's Mix, by 0.01 and leaves b's Freq
    // alone. The second moves nothing.
    list[0].SetValue(0, 0.01);
    list[0].SetValue(1, 0.0);
    list[1].SetValue(0, 0.0);
    list[1].SetValue(1, 0.0);

    CDynamicAudioStreams streams = DSPTest::MakeStreams({{1, 1, 1, 1}});
    CProcessContext context;
    context.inputs = &streams;
    // Input and output are the same streams, so the chain works in place here.
    context.outputs = &streams;
    context.samplesCount = 4;
    context.changes = &changes;
    chain.Process(context);

    EXPECT_TRUE(a.lastHadChanges);
    // The move arrives at a's own index for Mix, 1, with 0 for the unexposed Gain. The variation
    // that moves nothing is not passed on, so one entry is left of two.
    EXPECT_EQ(a.lastVariations, (std::vector<std::vector<double>>{{0.0, 0.01}}));
    EXPECT_EQ(a.lastEndValues[1], 0.9);
    EXPECT_TRUE(b.lastHadChanges);
    // b is still handed a set of changes, but without variations, as none of its parameters move.
    EXPECT_TRUE(b.lastVariations.empty());
}

TEST(AggregateFilter, OutputParametersFollowTheirSubFilters) {
    CStubFilter a(1, 1), b(1, 1);
    a.AddOutputParam("Level");
    a.AddOutputParam("Peak");
    // The true puts the parameter into the stub's secondary list, which the chain publishes
    // separately.
    b.AddOutputParam("GR", true);
    b.AddOutputParam("In", true);
    CTestChain chain;
    chain.AddFilter(&a, false);
    EXPECT_EQ(chain.ExposeOutputParams("A ", nullptr), 1);
    chain.AddFilter(&b, false);
    // Secondary outputs are numbered in a list of their own, from 0. Exposing In before GR
    // reverses the order in b, so a mix-up of indices would show.
    EXPECT_EQ(chain.ExposeSecondaryOutputParam(1, nullptr), 0);
    EXPECT_EQ(chain.ExposeSecondaryOutputParam(0, nullptr), 1);
    EXPECT_EQ(Names(chain.GetOutputParamInfos()), (std::vector<std::string>{"A Level", "A Peak"}));
    EXPECT_EQ(Names(chain.GetSecondaryOutputParamInfos()), (std::vector<std::string>{"In", "GR"}));

    a.outputValues.SetValue(0, -6.0);
    a.outputValues.SetValue(1, -1.0);
    b.secondaryValues.SetValue(0, 3.0);
    b.secondaryValues.SetValue(1, -12.0);
    chain.UpdateOutputParams();
    // Two exposed values must not lead to two updates: each sub-filter is asked once.
    EXPECT_EQ(a.outputParamsUpdates, 1);
    EXPECT_EQ(b.outputParamsUpdates, 1);
    EXPECT_EQ(chain.GetOutputParamsValues().GetValue(0), -6.0);
    EXPECT_EQ(chain.GetOutputParamsValues().GetValue(1), -1.0);
    // Index 0 of the chain is In, b's index 1, and so reads -12; GR, b's index 0, follows with 3.
    EXPECT_EQ(chain.GetSecondaryOutputParamsValues().GetValue(0), -12.0);
    EXPECT_EQ(chain.GetSecondaryOutputParamsValues().GetValue(1), 3.0);
}

TEST(AggregateFilter, SecondaryOutputsPublishedAsOutputParametersFollowTheirSubFilter) {
    CStubFilter a(1, 1), b(1, 1);
    a.AddOutputParam("Level");
    b.AddOutputParam("GR", true);
    b.AddOutputParam("In", true);
    // The chain lives on the heap so that it can be destroyed below while its copy is still in
    // use.
    auto chain = std::make_unique<CTestChain>();
    chain->AddFilter(&a, false);
    chain->ExposeOutputParams();
    chain->AddFilter(&b, false);
    // b's secondary outputs join the ordinary list behind Level, at 1 and 2, and the last index is
    // returned.
    EXPECT_EQ(chain->ExposeSecondaryOutputParamsAsOutputs("B ", nullptr), 2);
    EXPECT_EQ(Names(chain->GetOutputParamInfos()), (std::vector<std::string>{"Level", "B GR", "B In"}));
    EXPECT_EQ(chain->GetSecondaryOutputParamInfos().GetCount(), 0);

    a.outputValues.SetValue(0, -6.0);
    b.secondaryValues.SetValue(0, 3.0);
    b.secondaryValues.SetValue(1, -12.0);
    chain->UpdateOutputParams();
    EXPECT_EQ(chain->GetOutputParamsValues().GetValue(0), -6.0);
    EXPECT_EQ(chain->GetOutputParamsValues().GetValue(1), 3.0);
    EXPECT_EQ(chain->GetOutputParamsValues().GetValue(2), -12.0);

    // A copy reads its own clone of the sub-filter and keeps the names once the source is gone.
    CTestChain copy(*chain);
    chain.reset();
    auto *clone = dynamic_cast<CStubFilter *>(copy.GetItem(1).GetFilter());
    ASSERT_NE(clone, nullptr);
    // b was not owned by the chain, yet the copy must have a clone of it and not share it.
    ASSERT_NE(clone, &b);
    // b still holds -12 at this place, so reading -20 proves that the copy asks its clone.
    clone->secondaryValues.SetValue(1, -20.0);
    copy.UpdateOutputParams();
    EXPECT_EQ(copy.GetOutputParamsValues().GetValue(2), -20.0);
    EXPECT_EQ(Names(copy.GetOutputParamInfos()), (std::vector<std::string>{"Level", "B GR", "B In"}));
}

TEST(AggregateFilter, OutputCurvesTakeOverTheSubFiltersCurvesAndFlags) {
    CCurvesFilter meter(2);
    // Flagged before the curve is exposed, to show that a change from before the declaration is
    // not lost.
    meter.flags.GetAt(1).SetDirty();
    CTestChain chain;
    chain.AddFilter(&meter, false);
    EXPECT_EQ(chain.ExposeOutputCurves(nullptr, nullptr), 1);
    // Exposing a flagged curve moves the flag to the aggregate at once.
    EXPECT_FALSE(chain.GetOutputCurvesDirtyStates().GetAt(0).IsDirty());
    EXPECT_TRUE(chain.GetOutputCurvesDirtyStates().GetAt(1).IsDirty());
    EXPECT_FALSE(meter.flags.GetAt(1).IsDirty());
    // The chain hands out the sub-filter's own curve object, not a copy.
    EXPECT_EQ(&chain.GetOutputCurves().GetValue(0), meter.curves[0].get());

    // Cleared so that the last check can show that an update flags the changed curve and no other.
    chain.GetOutputCurvesDirtyStates().GetAt(1).ClearDirty();
    // This destroys the curve that the chain took over, so UpdateOutputData must run before the
    // chain's curve is read again: 42 then replaces 10.
    meter.curves[0] = std::make_unique<Wexel::Math::CConstantFunction>(42.0);
    meter.flags.GetAt(0).SetDirty();
    chain.UpdateOutputData();
    EXPECT_EQ(meter.outputDataUpdates, 1);
    EXPECT_EQ(chain.GetOutputCurves().GetValue(0).Compute(0.0), 42.0);
    EXPECT_TRUE(chain.GetOutputCurvesDirtyStates().GetAt(0).IsDirty());
    EXPECT_FALSE(meter.flags.GetAt(0).IsDirty());
    EXPECT_FALSE(chain.GetOutputCurvesDirtyStates().GetAt(1).IsDirty());
}

TEST(AggregateFilter, AnOwnOutputCurveOutlivesTheInformationItWasDeclaredWith) {
    CTestChain chain;
    {
        // The description dies at the end of this block, so the name and the default curve read
        // afterwards have to come from a copy inside the chain.
        CTestCurveInfo temporary("Input EQ", 7.0);
        EXPECT_EQ(chain.AddOutputCurve(temporary), 0);
    }
    EXPECT_STREQ(chain.GetOutputCurveInfos().GetAt(0).GetName(), "Input EQ");
    EXPECT_EQ(chain.GetOutputCurves().GetValue(0).Compute(1.0), 7.0);
    // An own curve starts out flagged, so its first reader takes it as new.
    EXPECT_TRUE(chain.GetOutputCurvesDirtyStates().GetAt(0).IsDirty());

    std::unique_ptr<IFilter> copy(chain.Clone());
    EXPECT_EQ(copy->GetOutputCurves().GetValue(0).Compute(1.0), 7.0);
    // The copy's curve must be the default held by the copy's own information; a pointer carried
    // over would refer to the source and dangle once that is gone.
    EXPECT_EQ(&copy->GetOutputCurves().GetValue(0), &copy->GetOutputCurveInfos().GetAt(0).GetDefaultValue());
    EXPECT_NE(&copy->GetOutputCurves().GetValue(0), &chain.GetOutputCurves().GetValue(0));
}

TEST(AggregateFilter, ACopySharesNoSubFilterInformationOrBypassManagerWithItsSource) {
    CTestChain chain;
    auto *owned = new CStubFilter(1, 1, {"Gain", "Mix"});
    owned->AddOutputParam("Level");
    // Added with true, the stub belongs to the chain, which is why the test creates it with new
    // and does not delete it.
    chain.AddFilter(owned, true);
    chain.ExposeInputParam(0, nullptr, nullptr);
    chain.ExposeInputParam(1, "Dry ", nullptr);
    chain.AddBypassParam("On", true);
    chain.ExposeOutputParam(0, nullptr);
    chain.Initialize(44100.0, MakeSetup());
    chain.SetInputValues(ValuesFor(chain, {0.5, 0.6, 1.0}, {0, 1, 2}));

    std::unique_ptr<IFilter> clone(chain.Clone());
    auto &copy = dynamic_cast<CTestChain &>(*clone);
    auto *copied = dynamic_cast<CStubFilter *>(copy.GetItem(0).GetFilter());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, owned);
    // Without a prefix the copy shows its cloned sub-filter's information, and with one it has a
    // renamed copy of its own. Either way nothing refers to the source chain.
    EXPECT_EQ(&copy.GetInputParamInfos().GetAt(0), &copied->GetInputParamInfos().GetAt(0));
    EXPECT_NE(&copy.GetInputParamInfos().GetAt(1), &chain.GetInputParamInfos().GetAt(1));
    EXPECT_STREQ(copy.GetInputParamInfos().GetAt(1).GetName(), "Dry Mix");
    EXPECT_NE(&copy.GetInputParamInfos().GetAt(2), &chain.GetInputParamInfos().GetAt(2));
    EXPECT_EQ(&copy.GetOutputParamInfos().GetAt(0), &copied->GetOutputParamInfos().GetAt(0));
    EXPECT_NE(copy.GetItem(0).bypassManager.Get(), chain.GetItem(0).bypassManager.Get());

    // Switching the copy off before its own Initialize reaches the copy's sub-filter only.
    copy.SetInputValues(ValuesFor(copy, {0.5, 0.6, 0.0}, {2}));
    EXPECT_TRUE(copied->bypassed);
    EXPECT_FALSE(owned->bypassed);

    copy.Initialize(44100.0, MakeSetup());
    copy.SetInputValues(ValuesFor(copy, {0.1, 0.2, 1.0}, {0, 1}));
    // The values 0.1 and 0.2 arrive in the clone, while the source's sub-filter keeps the 0.5 and
    // 0.6 that it was sent before the copy was made.
    EXPECT_EQ(copied->values, (std::vector<double>{0.1, 0.2}));
    EXPECT_EQ(owned->values, (std::vector<double>{0.5, 0.6}));
    // Written to the source's sub-filter after the copy was made: were the copy still reading
    // there, it would show 9 instead of 0.
    owned->outputValues.SetValue(0, 9.0);
    copy.UpdateOutputParams();
    EXPECT_EQ(copy.GetOutputParamsValues().GetValue(0), 0.0);
}

TEST(AggregateFilter, GrowingPastTheReservedSlotsKeepsTheSameSubFilters) {
    CStubFilter a(1, 1), b(1, 1), c(1, 1);
    // The gains are distinct primes, so the product of 30 tells that each stage ran once; a stage
    // left out or run twice would give another number.
    a.gain = 2.0f;
    b.gain = 3.0f;
    c.gain = 5.0f;
    // Made for one item and then given three, so the item that already has a switch and a bypass
    // manager has to survive the growth.
    CTestChain chain(1);
    chain.AddFilter(&a, false);
    chain.AddBypassParam("A", true);
    chain.AddFilter(&b, false);
    chain.AddFilter(&c, false);
    EXPECT_EQ(chain.GetItem(0).GetFilter(), &a);
    EXPECT_EQ(chain.GetItem(1).GetFilter(), &b);
    EXPECT_EQ(chain.GetItem(2).GetFilter(), &c);
    chain.Initialize(44100.0, MakeSetup());
    chain.SetInputValues(ValuesFor(chain, {1.0}, {0}));

    CDynamicAudioStreams streams = DSPTest::MakeStreams({{1, 2}});
    CProcessContext context;
    context.inputs = &streams;
    context.outputs = &streams;
    context.samplesCount = 2;
    chain.Process(context);
    // The samples 1 and 2 times 2 * 3 * 5 give 30 and 60.
    EXPECT_EQ(DSPTest::Read(streams.GetAt(0)), (std::vector<float>{30, 60}));
    EXPECT_EQ(a.processCalls + b.processCalls + c.processCalls, 3);
}

TEST(AggregateFilter, ResetSuspendAndFadeTimeReachEverySubFilter) {
    CStubFilter a(1, 1), b(1, 1);
    CTestChain chain;
    chain.AddFilter(&a, false);
    chain.AddBypassParam("A", true);
    chain.AddFilter(&b, false);
    chain.Initialize(44100.0, MakeSetup());
    // Set after Initialize, the new fade time must still reach a manager that exists already.
    chain.SetBypassFadeTime(5.0);
    EXPECT_EQ(chain.GetItem(0).bypassManager->GetFadeTime(), 5.0);
    // A fade under way, as a switch moved between blocks starts one.
    chain.GetItem(0).bypassManager->SetBypass(true);
    EXPECT_EQ(chain.GetItem(0).bypassManager->GetState(), 1);
    chain.Reset();
    chain.Suspend();
    EXPECT_EQ(a.resetCalls, 1);
    // b has no switch and no bypass manager, so it shows that the calls reach sub-filters directly
    // too.
    EXPECT_EQ(b.resetCalls, 1);
    EXPECT_EQ(a.suspendCalls + b.suspendCalls, 2);
    // The fade that was under way has jumped to its target: the sub-filter is bypassed and nothing
    // is left to play when audio resumes.
    EXPECT_EQ(chain.GetItem(0).bypassManager->GetState(), 2);
}

TEST(AggregateFilter, WithoutAProcessInfoTheMainLayoutIsAsWideAsTheWidestSubFilter) {
    // Inputs and outputs are measured separately: a is widest at the input with 2 and b at the
    // output with 2, so the chain has 2 of both although neither stub does.
    CStubFilter a(2, 1), b(1, 2);
    CTestChain chain;
    chain.AddFilter(&a, false);
    chain.AddFilter(&b, false);
    EXPECT_EQ(chain.GetProcessInfo()->GetInputs().GetCount(), 2);
    EXPECT_EQ(chain.GetProcessInfo()->GetOutputs().GetCount(), 2);
    CFilterSetup setup = MakeSetup();
    // The chain has its main layout alone, so this index picks nothing else and the main layout
    // stays current.
    setup.ioConfigurationIndex = 5;
    chain.Initialize(44100.0, setup);
    EXPECT_EQ(chain.GetCurrentIOConfiguration(), static_cast<const IIOConfiguration *>(chain.GetProcessInfo()));
    // The sub-filter is set up with its own widths, 2 in and 1 out, not with the chain's 2 and 2.
    EXPECT_EQ(a.lastSetup.inputChannels, 2);
    EXPECT_EQ(a.lastSetup.outputChannels, 1);
}

} // namespace AggregateFilterTest
