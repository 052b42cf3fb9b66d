/*
 * Checks the record that describes a parameter: type, range, default, texts, value converter and
 * position mapper. Numeric setters notify only on a real change, other setters notify on each
 * call, and the quiet ones not at all. Unless a mapper is given, the record maps positions with an
 * embedded linear one that follows its range and type. Copies clone a given mapper and converter,
 * but go back to their own embedded mapper when the source used one, so records never share them.
 */
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include "Support/EventCounter.h"
#include "Wexel/DataModel/Objects/EnumToText.h"
#include "Wexel/DataModel/Objects/LogPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamPositionMapper.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace ParamInfoTest {

namespace {

using namespace Wexel::DataModel::Objects;
using WexelTest::CEventCounter;

enum { Boolean = 0, Integer = 1, Real = 2, Trigger = 3 };

// The text arrives as an array owned by the caller, so it is copied and then freed with delete[].
std::string TextOf(const IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    std::string result = text;
    delete[] text;
    return result;
}

// A converter that tells when it is deleted.
class CWatchedConverter : public CEnumToText {
public:
    // Keeps a reference to the caller's flag, so the flag has to outlive the converter.
    explicit CWatchedConverter(bool &deleted) : CEnumToText("a;b", 0), m_deleted(deleted) {}
    ~CWatchedConverter() override { m_deleted = true; }

private:
    bool &m_deleted;
};

TEST(ParamInfo, DefaultConverterFollowsTheType) {
    // Types shown as whole numbers drop the fraction of 1.25. The unknown type 7 is treated like a
    // real number.
    const struct {
        int type;
        const char *text;
    } cases[] = {{Boolean, "1"}, {Integer, "1"}, {Real, "1.25"}, {Trigger, "1"}, {7, "1.25"}};
    for (const auto &c : cases) {
        const CParamInfo info(c.type, 0, 10, 0, "p", "", "");
        EXPECT_EQ(TextOf(info, 1.25), c.text) << "type " << c.type;
    }
}

TEST(ParamInfo, ConstructorKeepsItsArguments) {
    const CParamInfo info(Real, -60, 12, -6, "Gain", "dB", "Output gain");
    EXPECT_EQ(info.GetType(), Real);
    EXPECT_EQ(info.GetMin(), -60);
    EXPECT_EQ(info.GetMax(), 12);
    EXPECT_EQ(info.GetDefault(), -6);
    EXPECT_STREQ(info.GetName(), "Gain");
    EXPECT_STREQ(info.GetUnit(), "dB");
    EXPECT_STREQ(info.GetComment(), "Output gain");
    EXPECT_EQ(info.GetNamedObjectsFactory(), nullptr);
    // (-24 + 60) / 72 = 0.5 on the embedded linear mapper.
    EXPECT_DOUBLE_EQ(info.GetPositionMapper().ValueToPosition(-24), 0.5);

    const CParamInfo unitless(Real, 0, 1, 0, nullptr, nullptr, nullptr);
    // A null unit stays null, while a null name becomes the empty text. Callers have to be ready
    // for a null unit.
    EXPECT_EQ(unitless.GetUnit(), nullptr);
    EXPECT_STREQ(unitless.GetName(), "");
}

TEST(ParamInfo, SettersFollowTheirFiringRules) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CParamInfo info(Real, 0, 10, 5, "p", "Hz", "");
    CEventCounter changed(info.GetInfoChangedEvent());
    IParamInfo &param = info;
    // The cases run in order on one record and build on each other. Numbers fire only when they
    // differ, and NaN is refused without an event. Unit, name, converter, mapper and copy fire
    // even when nothing differs, since they are not compared.
    const struct {
        const char *what;
        std::function<void()> set;
        int events;
    } cases[] = {
        {"same type", [&] { param.SetType(Real); }, 0},
        {"new type", [&] { param.SetType(Integer); }, 1},
        {"same min", [&] { param.SetMin(0); }, 0},
        {"new min", [&] { param.SetMin(1); }, 1},
        {"NaN min", [&] { param.SetMin(nan); }, 0},
        {"same max", [&] { param.SetMax(10); }, 0},
        {"new max", [&] { param.SetMax(20); }, 1},
        {"NaN max", [&] { param.SetMax(nan); }, 0},
        {"same default", [&] { param.SetDefault(5); }, 0},
        {"new default", [&] { param.SetDefault(6); }, 1},
        {"NaN default", [&] { param.SetDefault(nan); }, 0},
        {"same unit", [&] { param.SetUnit("Hz"); }, 1},
        {"null unit", [&] { param.SetUnit(nullptr); }, 1},
        {"same name", [&] { param.SetName("p"); }, 1},
        {"converter", [&] { param.SetValueToText(new CEnumToText("x", 0), true); }, 1},
        {"mapper", [&] { param.SetPositionMapper(new CLogPositionMapper(Real, 1, 20), true); }, 1},
        {"copy of itself", [&] { param.CopyFrom(static_cast<const IConstParamInfo &>(info)); }, 1},
    };
    for (const auto &c : cases) {
        c.set();
        // Take returns the events since the previous call, so each case is counted on its own.
        EXPECT_EQ(changed.Take(), c.events) << c.what;
    }
    EXPECT_EQ(info.GetType(), Integer);
    // These end values also show that the NaN writes were not stored.
    EXPECT_EQ(info.GetMin(), 1);
    EXPECT_EQ(info.GetMax(), 20);
    EXPECT_EQ(info.GetDefault(), 6);
    EXPECT_EQ(info.GetUnit(), nullptr);
}

TEST(ParamInfo, QuietSettersChangeWithoutNotifying) {
    CParamInfo info(Real, 0, 10, 5, "p", "", "");
    CEventCounter changed(info.GetInfoChangedEvent());
    info.SetTypeQuietly(Integer);
    info.SetMinQuietly(-10);
    info.SetMaxQuietly(0);
    info.SetDefaultQuietly(-1);
    EXPECT_EQ(changed.Take(), 0);
    // The silent changes still reach the mapper: -10 + 0.25 x 10 = -7.5, which the integer type
    // rounds to -8.
    EXPECT_DOUBLE_EQ(info.GetPositionMapper().PositionToValue(0.25), -8);
    EXPECT_EQ(info.GetDefault(), -1);
}

TEST(ParamInfo, RangeSettersReachTheEmbeddedMapper) {
    CParamInfo info(Real, 0, 10, 0, "p", "", "");
    // Raising the maximum first keeps the range from being empty in between; setting the minimum
    // to 10 first would give 10..10.
    info.SetMax(20);
    info.SetMin(10);
    EXPECT_DOUBLE_EQ(info.GetPositionMapper().ValueToPosition(15), 0.5);
    info.SetType(Boolean);
    // A boolean knows only the two ends of the range, so 0.6 goes to the upper one, 20.
    EXPECT_DOUBLE_EQ(info.GetPositionMapper().PositionToValue(0.6), 20);
}

TEST(ParamInfo, CopyFromTakesEverythingButTheFactoryAndNotifiesOnce) {
    CParamInfo source(Integer, -5, 5, 2, "Steps", "st", "Transpose", new CEnumToText("a;b;c", -1),
                      new CLogPositionMapper(Real, 1, 100));
    CParamInfo target(Real, 0, 1, 0, "t", nullptr, "c");
    CEventCounter changed(target.GetInfoChangedEvent());
    target = source;
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_STREQ(target.GetName(), "Steps");
    EXPECT_STREQ(target.GetComment(), "Transpose");
    EXPECT_STREQ(target.GetUnit(), "st");
    EXPECT_EQ(target.GetType(), Integer);
    EXPECT_EQ(target.GetMin(), -5);
    EXPECT_EQ(target.GetMax(), 5);
    EXPECT_EQ(target.GetDefault(), 2);
    // The texts are numbered from -1, so 0 is the second one.
    EXPECT_EQ(TextOf(target, 0), "b");
    // Different addresses mean that each record has its own objects, and either record can go away
    // without harming the other.
    EXPECT_NE(&target.GetValueToText(), &source.GetValueToText());
    EXPECT_NE(&target.GetPositionMapper(), &source.GetPositionMapper());
    // The copied mapper keeps the range it was built with: the middle of 1..100 on a logarithmic
    // scale is 10, although the record itself runs from -5 to 5.
    EXPECT_DOUBLE_EQ(target.GetPositionMapper().PositionToValue(0.5), 10);

    target.CopyFrom(static_cast<const IConstParamInfo &>(source));
    // The record already equals the source, yet copying through the interface notifies once again.
    EXPECT_EQ(changed.Take(), 1);
}

TEST(ParamInfo, CopiesCloneGivenMappersWithTheirOwnRange) {
    const CParamInfo source(Real, 1, 100, 1, "f", "Hz", "", nullptr, new CLogPositionMapper(Real, 1, 100));
    CParamInfo copy(source);
    copy.SetMax(1000);
    // SetMax does not reach a mapper that was handed in. Had it followed to 1000, the middle would
    // be about 31.6.
    EXPECT_DOUBLE_EQ(copy.GetPositionMapper().PositionToValue(0.5), 10);
    EXPECT_FALSE(copy.UsesLinearPositionMapper());
}

// A copy of a record that mapped with its embedded linear mapper maps with its own embedded one,
// so range and type changes made after the copy are taken into account.
TEST(ParamInfo, CopiesOfLinearRecordsFollowTheirOwnRange) {
    const CParamInfo source(Real, 0, 10, 0, "p", "", "");
    CParamInfo copied(source);
    CParamInfo fromInterface(static_cast<const IConstParamInfo &>(source));
    // Starts with a given mapper, to show that assignment drops it in favour of the embedded one.
    CParamInfo assigned(Real, 0, 1, 0, "q", "", "", nullptr, new CLogPositionMapper(Real, 1, 2));
    assigned = source;
    for (CParamInfo *copy : {&copied, &fromInterface, &assigned}) {
        EXPECT_TRUE(copy->UsesLinearPositionMapper());
        copy->SetMax(20);
        // 10 / 20 = 0.5. A copy still bound to the source's mapper would give 10 / 10 = 1.
        EXPECT_DOUBLE_EQ(copy->GetPositionMapper().ValueToPosition(10), 0.5);
        copy->SetType(Integer);
        // 0.26 x 20 = 5.2, rounded to 5 once the type is Integer.
        EXPECT_DOUBLE_EQ(copy->GetPositionMapper().PositionToValue(0.26), 5);
    }
    EXPECT_DOUBLE_EQ(source.GetPositionMapper().ValueToPosition(10), 1);
}

TEST(ParamInfo, EmbeddedMapperCanBeMadeActiveAgain) {
    CParamInfo info(Real, 0, 10, 0, "p", "", "", nullptr, new CLogPositionMapper(Real, 1, 10));
    CEventCounter changed(info.GetInfoChangedEvent());
    info.UseLinearPositionMapper();
    EXPECT_EQ(changed.Take(), 1);
    EXPECT_TRUE(info.UsesLinearPositionMapper());
    // The embedded mapper knows the range 0..10 although it was not in use until now.
    EXPECT_DOUBLE_EQ(info.GetPositionMapper().ValueToPosition(5), 0.5);
}

TEST(ParamInfo, OwnsOnlyWhatItWasGivenToOwn) {
    bool deleted = false;
    { CParamInfo info(Integer, 0, 1, 0, "p", "", "", new CWatchedConverter(deleted)); }
    EXPECT_TRUE(deleted);

    deleted = false;
    // Lives on the stack, so a record that deleted it would be freeing memory that was never
    // allocated with new.
    CWatchedConverter borrowed(deleted);
    {
        CParamInfo info(Integer, 0, 1, 0, "p", "", "");
        // The second argument decides ownership: with false the record only borrows the converter,
        // which therefore has to outlive it.
        info.SetValueToText(&borrowed, false);
        EXPECT_EQ(TextOf(info, 1), "b");
    }
    EXPECT_FALSE(deleted);

    bool replaced = false;
    CParamInfo info(Integer, 0, 1, 0, "p", "", "", new CWatchedConverter(replaced));
    info.SetValueToText(new CEnumToText("x", 0), true);
    // The old converter goes at the moment of replacement, since the record is still alive here.
    EXPECT_TRUE(replaced);
}

// More than the range may differ: type, default and unit are also unequal here, and the records
// still compare equal. A different comment is enough to make them unequal.
TEST(ParamInfo, EqualityIgnoresTheRange) {
    const CParamInfo a(Real, 0, 1, 0, "Gain", "dB", "c");
    const CParamInfo b(Integer, -5, 5, 3, "Gain", "Hz", "c");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == CParamInfo(Real, 0, 1, 0, "Gain", "dB", "other"));
}

} // namespace

} // namespace ParamInfoTest
