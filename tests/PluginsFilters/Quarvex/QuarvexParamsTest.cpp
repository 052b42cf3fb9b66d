/*
 * Checks what the effect publishes to a host before it processes any audio: the names, order,
 * ranges, units and value texts of its parameters, the names of its meters and curves, and its
 * product description. Helpers build the expected lists from tables, and the tests make a chain of
 * the mono or the stereo build and compare entry by entry, so an entry's position counts as much
 * as its content. The distortion core's parameters come from the core's own list instead of a
 * table, so for them the tests check place and agreement, not particular numbers.
 */
#include "PluginsFilters/Quarvex/Quarvex.h"

#include "Wexel/Audio/DSP/FilterProductInfo.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace QuarvexParamsTest {

using namespace PluginsFilters;
using Wexel::DataModel::Objects::IConstParamInfo;

namespace {

constexpr int Boolean = 0;
constexpr int Integer = 1;
constexpr int Real = 2;

// Stands for a unit or a text the list does not fix.
const char *const Any = nullptr;

// One published input parameter as the host and the editor see it; text is the text of
// textValue.
struct SParam {
    std::string name;
    int type;
    double min, max, defaultValue;
    // Any leaves the unit unchecked, while "" demands an empty or null unit, so the two cannot be
    // exchanged.
    const char *unit;
    // The raw value handed to the formatter. Rows whose text is Any never use it and carry 0 here.
    double textValue;
    const char *text;
};

// ToText hands back a buffer that the caller owns, so the text is copied before delete[] releases
// it. The pointer starts as null: a formatter that sets nothing yields an empty string, and
// delete[] on null does nothing.
std::string Text(const IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result = text != nullptr ? text : "";
    delete[] text;
    return result;
}

// -3.25 has an exact binary form, so the expected -3.2 pins down how a tie is formatted: rounding
// half away from zero would give -3.3.
SParam Gain(const std::string &name) {
    return {name, Real, -40, 40, 0, "dB", -3.25, "-3.2"};
}

// Checks the "On" text at 1; the "Off" text at 0 is covered by the Analysis row of the equaliser
// table.
SParam Switch(const std::string &name, double defaultValue) {
    return {name, Boolean, 0, 1, defaultValue, "", 1, "On"};
}

// Appends the 21 parameters of one equaliser with p before each name, so one table serves "Pre "
// at indices 12 to 32 and "Post " at 65 to 85. A slope counts steps of 6 dB/oct: 2 reads "12" and
// 20 reads "120". In "1.50 k" for 1500 Hz the space and the k belong to the value text, ready for
// the unit to follow.
void AddEqualiser(std::vector<SParam> &list, const std::string &p) {
    const std::vector<SParam> band = {
        {p + "LC Frequency", Real, 20, 22000, 20, "Hz", 0, Any},
        {p + "LC Slope", Integer, 0, 20, 0, "dB/oct", 2, "12"},
        {p + "LS Frequency", Real, 20, 22000, 125, "Hz", 1500, "1.50 k"},
        {p + "LS Gain", Real, -40, 40, 0, "dB", 0, Any},
        {p + "P1 Frequency", Real, 20, 22000, 250, "Hz", 250, "250 "},
        {p + "P1 Bandwidth", Real, 0.01, 10, 1, "Oct", 2.5, "2.50 "},
        {p + "P1 Gain", Real, -40, 40, 0, "dB", 0, Any},
        {p + "P2 Frequency", Real, 20, 22000, 500, "Hz", 0, Any},
        {p + "P2 Bandwidth", Real, 0.01, 10, 1, "Oct", 0, Any},
        {p + "P2 Gain", Real, -40, 40, 0, "dB", 0, Any},
        {p + "P3 Frequency", Real, 20, 22000, 1000, "Hz", 0, Any},
        {p + "P3 Bandwidth", Real, 0.01, 10, 1, "Oct", 0, Any},
        {p + "P3 Gain", Real, -40, 40, 0, "dB", 0, Any},
        {p + "HS Frequency", Real, 20, 22000, 2000, "Hz", 12000, "12.0 k"},
        {p + "HS Gain", Real, -40, 40, 0, "dB", 0, Any},
        {p + "HC Frequency", Real, 20, 22000, 22000, "Hz", 0, Any},
        {p + "HC Slope", Integer, 0, 20, 0, "dB/oct", 20, "120"},
        {p + "Comb Frequency", Real, 20, 22000, 4000, "Hz", 4000, "4.00 k"},
        {p + "Comb Mix", Real, -100, 100, 0, "%", 0, Any},
        Gain(p + "Gain"),
        {p + "Analysis", Boolean, 0, 1, 0, "", 0, "Off"},
    };
    list.insert(list.end(), band.begin(), band.end());
}

// The whole input parameter list, the distortion core's part aside (index 34 to 62).
std::vector<SParam> ExpectedInputs() {
    // C Ratio holds the inverse of what it shows: 0.25 reads "4.00:1" because 1 / 0.25 = 4. G
    // Ratio shows its value as it is, 4 as "1:4.0".
    std::vector<SParam> list = {
        Gain("In Gain"),
        {"Side Chain", Integer, 0, 4, 0, "", 4, "External"},
        {"G Threshold", Real, -80, 0, -60, "dB", 0, Any},
        {"G Ratio", Real, 1, 30, 1, Any, 4, "1:4.0"},
        {"G Attack", Real, 0, 1000, 10, "ms", 0, Any},
        {"G Release", Real, 0, 1000, 400, "ms", 0, Any},
        {"C Threshold", Real, -60, 0, 0, "dB", 0, Any},
        {"C Ratio", Real, 0, 1, 1, Any, 0.25, "4.00:1"},
        {"C Attack", Real, 0, 1000, 10, "ms", 0, Any},
        {"C Release", Real, 0, 1000, 400, "ms", 0, Any},
        Gain("Makeup Gain"),
        Switch("Pre Enable", 1),
    };
    AddEqualiser(list, "Pre ");
    list.push_back(Switch("Ravage", 1));
    // Twelve entries, 21 of the first equaliser and Ravage make 34, which is where the core's part
    // begins. A null unit from the core equals Any, so that row's unit is then not compared.
    const auto &core = GetQuarvexCoreParamInfos();
    for (int i = 0; i < core.GetCount(); ++i) {
        const IConstParamInfo &info = core.GetAt(i);
        list.push_back(
            {info.GetName(), info.GetType(), info.GetMin(), info.GetMax(), info.GetDefault(), info.GetUnit(), 0, Any});
    }
    list.push_back(Gain("Gain"));
    list.push_back(Switch("Post Enable", 1));
    AddEqualiser(list, "Post ");
    list.push_back(Gain("Out Gain"));
    list.push_back(Switch("Limiter", 1));
    return list;
}

std::vector<std::string> Names(const Wexel::Containers::IConstVector<IConstParamInfo> &infos) {
    std::vector<std::string> names;
    for (int i = 0; i < infos.GetCount(); ++i)
        names.push_back(infos.GetAt(i).GetName());
    return names;
}

std::vector<std::string> CurveNames(const Wexel::Audio::DSP::IFilter &filter) {
    std::vector<std::string> names;
    const auto &infos = filter.GetOutputCurveInfos();
    for (int i = 0; i < infos.GetCount(); ++i)
        names.push_back(infos.GetAt(i).GetName());
    return names;
}

// " (c)" per channel in the stereo build, nothing in the mono build.
std::string Channel(int channels, int c) {
    // Channels count from 1 and no space precedes the bracket: in stereo the second one gives
    // "Peak Hold(2)", in mono the name stays "Peak Hold".
    return channels > 1 ? "(" + std::to_string(c) + ")" : "";
}

// Names repeat here, as four of the six meters have an empty prefix and "Attenuation" comes twice,
// so only the position tells such entries apart. Each meter adds 2n names, which with the three
// attenuations makes 6 * 2 + 3 = 15 in mono and 6 * 4 + 3 = 27 in stereo.
std::vector<std::string> ExpectedSecondaryOutputs(int n) {
    std::vector<std::string> names;
    const auto meter = [&](const std::string &prefix) {
        for (int c = 1; c <= n; ++c) {
            names.push_back(prefix + "Peak" + Channel(n, c));
            names.push_back(prefix + "Peak Hold" + Channel(n, c));
        }
    };
    meter("");
    names.push_back("G Attenuation");
    names.push_back("Attenuation");
    meter("");
    meter("Pre ");
    meter("");
    meter("Post ");
    names.push_back("Attenuation");
    meter("");
    return names;
}

// Builds 25 names: 0 to 9 for the first equaliser, 10 to 14 for the core and 15 to 24 for the
// second equaliser. The eight response curves of an equaliser share one name, and the spectrum
// appears for channel 1 alone, even in stereo.
std::vector<std::string> ExpectedCurves(int n) {
    std::vector<std::string> names = {"Input EQ"};
    names.insert(names.end(), 8, "Pre Frequency Response (Gain dB)");
    names.push_back("Pre Instant Spectrum" + Channel(n, 1));
    for (const char *name : {"Input Waveform", "Input Values", "Response", "Full Response", "Output Values"})
        names.push_back(name);
    names.push_back("Input EQ");
    names.insert(names.end(), 8, "Post Frequency Response (Gain dB)");
    names.push_back("Post Instant Spectrum" + Channel(n, 1));
    return names;
}

void ExpectInputs(const Wexel::Audio::DSP::IFilter &chain) {
    const std::vector<SParam> expected = ExpectedInputs();
    const auto &infos = chain.GetInputParamInfos();
    // Both counts are asserted first because the loop runs to the published count and indexes the
    // table with it. A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(static_cast<int>(expected.size()), 88);
    ASSERT_EQ(infos.GetCount(), 88);
    for (int i = 0; i < infos.GetCount(); ++i) {
        const SParam &e = expected[i];
        const IConstParamInfo &info = infos.GetAt(i);
        SCOPED_TRACE(std::to_string(i) + " " + e.name);
        EXPECT_EQ(info.GetName(), e.name);
        EXPECT_EQ(info.GetType(), e.type);
        EXPECT_EQ(info.GetMin(), e.min);
        EXPECT_EQ(info.GetMax(), e.max);
        EXPECT_EQ(info.GetDefault(), e.defaultValue);
        // Compares pointers, not characters: Any is null, so a row with "" still enters the check.
        // A null unit from the chain is read as "".
        if (e.unit != Any) {
            EXPECT_EQ(std::string(info.GetUnit() != nullptr ? info.GetUnit() : ""), e.unit);
        }
        if (e.text != Any) {
            EXPECT_EQ(Text(info, e.textValue), e.text);
        }
    }
}

// Both builds: the mono chain and the stereo one.
class QuarvexBuilds : public ::testing::TestWithParam<int> {
protected:
    // The stereo build is a type of its own with a default constructor, returned through the base
    // pointer so that the tests treat both builds alike.
    std::unique_ptr<CQuarvex> Make() const {
        if (GetParam() == 2)
            return std::make_unique<CStereoQuarvex>();
        return std::make_unique<CQuarvex>(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(MonoAndStereo, QuarvexBuilds, ::testing::Values(1, 2));

} // namespace

TEST_P(QuarvexBuilds, PublishesTheInputParameterList) {
    // The temporary pointer lives until the end of this full expression, so the chain outlasts the
    // check.
    ExpectInputs(*Make());
}

TEST_P(QuarvexBuilds, PublishesTheCoreLevelsAsItsOnlyOutputs) {
    const auto chain = Make();
    EXPECT_EQ(Names(chain->GetOutputParamInfos()), (std::vector<std::string>{"Dyn Level", "Dist Level"}));
    const IConstParamInfo &level = chain->GetOutputParamInfos().GetAt(0);
    EXPECT_EQ(level.GetMin(), 0.0);
    EXPECT_EQ(level.GetMax(), 100.0);
    EXPECT_STREQ(level.GetUnit(), "%");
}

TEST_P(QuarvexBuilds, PublishesMeterAndReductionLevelsAsSecondaryOutputs) {
    const auto chain = Make();
    const std::vector<std::string> expected = ExpectedSecondaryOutputs(GetParam());
    EXPECT_EQ(expected.size(), GetParam() == 2 ? 27u : 15u);
    EXPECT_EQ(Names(chain->GetSecondaryOutputParamInfos()), expected);
}

TEST_P(QuarvexBuilds, PublishesTheEqualiserCoreAndAnalyserCurves) {
    const auto chain = Make();
    EXPECT_EQ(CurveNames(*chain), ExpectedCurves(GetParam()));
    // Curve 0 is the first equaliser's overall curve. Its axes span the same 20 to 22000 Hz and
    // -40 to 40 dB as the frequency and gain parameters.
    const auto &eq = chain->GetOutputCurveInfos().GetAt(0);
    EXPECT_STREQ(eq.GetXAxis().GetName(), "Freq");
    EXPECT_EQ(eq.GetXAxis().GetMin(), 20.0);
    EXPECT_EQ(eq.GetXAxis().GetMax(), 22000.0);
    EXPECT_STREQ(eq.GetXAxis().GetUnit(), "Hz");
    EXPECT_STREQ(eq.GetYAxis().GetName(), "Gain");
    EXPECT_EQ(eq.GetYAxis().GetMin(), -40.0);
    EXPECT_EQ(eq.GetYAxis().GetMax(), 40.0);
    EXPECT_STREQ(eq.GetYAxis().GetUnit(), "dB");
    EXPECT_EQ(chain->GetInputStringInfos().GetCount(), 0);
    EXPECT_EQ(chain->GetOutputSurfaceInfos().GetCount(), 0);
    EXPECT_EQ(chain->GetOutputCustomPropertyInfos().GetCount(), 0);
}

TEST_P(QuarvexBuilds, ACloneMadeBeforeAnyBlockPublishesTheSameLists) {
    const auto chain = Make();
    // Clone returns a raw pointer that the caller owns. The clone is checked against the table as
    // well as against its source, so an error common to both still shows.
    const std::unique_ptr<Wexel::Audio::DSP::IFilter> clone(chain->Clone());
    ExpectInputs(*clone);
    EXPECT_EQ(Names(clone->GetInputParamInfos()), Names(chain->GetInputParamInfos()));
    EXPECT_EQ(Names(clone->GetOutputParamInfos()), Names(chain->GetOutputParamInfos()));
    EXPECT_EQ(Names(clone->GetSecondaryOutputParamInfos()), Names(chain->GetSecondaryOutputParamInfos()));
    EXPECT_EQ(CurveNames(*clone), CurveNames(*chain));
    EXPECT_EQ(clone->GetProcessInfo()->GetOutputs().GetCount(), GetParam());
}

TEST_P(QuarvexBuilds, DescribesItselfAsTheFlexibleDistortion) {
    const auto chain = Make();
    const auto &info = chain->GetProductInfo();
    EXPECT_STREQ(info.GetVendor(), "Vorlin Audio");
    EXPECT_STREQ(info.GetProductName(), "Quarvex");
    EXPECT_STREQ(info.GetVersion(), "1.0");
    EXPECT_STREQ(info.GetComment(), "Flexible Distortion");
    EXPECT_EQ(info.GetCategory(), 13);
}

} // namespace QuarvexParamsTest
