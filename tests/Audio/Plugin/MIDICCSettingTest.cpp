/*
 * Covers one control-change setting: its defaults, its change notifications, copying, its XML form
 * and the two functions that copy collections of settings. Curve and type are numbers in memory
 * but names in the document, so the tests cross between both forms. The way values arrive decides
 * the notifications: a setter reports its own change, a whole read reports once, and an assignment
 * reports nothing. Reads of older versions, unknown names and missing values show which values
 * fall back and which stay as held.
 */
#include "Wexel/Audio/Plugin/MIDICCSetting.h"

#include "Wexel/Core/Containers/DynamicCollection.h"

#include "Support/EventCounter.h"
#include "Support/XmlRoundTrip.h"

#include <gtest/gtest.h>

#include <functional>

namespace MIDICCSettingTest {

using Wexel::Audio::Plugin::CMIDICCSetting;
using Wexel::Audio::Plugin::CopyMIDICCSettings;
using Wexel::Audio::Plugin::CopyMIDICCSettingsFrom;
using Wexel::Audio::Plugin::IMIDICCSetting;
using WexelTest::CEventCounter;
using XmlTest::IWriteDataStream;

namespace {

using CSettings = Wexel::CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting>;

// A setting with every field away from its default.
void MakeDistinct(IMIDICCSetting &setting, int seed) {
    // The remainders keep the values in range: channel 1 to 16, number 0 to 127, curve 0 to 12,
    // type 1 or 2. Seed 5 gives automation off, channel 6, number 5, curve 5, type 2 and a range
    // from -5 to 12.5.
    setting.SetMIDIEnabled(true);
    setting.SetAutomationEnabled(seed % 2 == 0);
    setting.SetChannel(1 + seed % 16);
    setting.SetNumber(seed % 128);
    setting.SetCurve(seed % 13);
    setting.SetType(1 + seed % 2);
    setting.SetMin(-seed);
    setting.SetMax(seed * 2.5);
}

// Passes on the result of the read. False doesn't mean that the setting was left alone: the tests
// below find values taken over from reads that returned false. The differential flag makes a
// missing curve stay as it is held.
bool Read(CMIDICCSetting &setting, std::function<bool(IWriteDataStream &)> write, bool differential = false) {
    return XmlTest::Document(std::move(write), differential)->ReadObject("object", setting);
}

} // namespace

// The constructor's argument decides only the automation flag, and leaving it out means false.
// Channel 0 stands for any channel and curve 6 is the linear one.
TEST(MIDICCSetting, StartsDisabledOnAnyChannelWithALinearCurve) {
    for (const bool automation : {false, true}) {
        const CMIDICCSetting setting(automation);
        EXPECT_FALSE(setting.IsMIDIEnabled());
        EXPECT_EQ(automation, setting.IsAutomationEnabled());
        EXPECT_EQ(0, setting.GetChannel());
        EXPECT_EQ(0, setting.GetNumber());
        EXPECT_EQ(0, setting.GetType());
        EXPECT_EQ(6, setting.GetCurve());
        EXPECT_EQ(0.0, setting.GetMin());
        EXPECT_EQ(0.0, setting.GetMax());
    }
    EXPECT_FALSE(CMIDICCSetting().IsAutomationEnabled());
}

// Every edit moves one field off its default, so the first call notifies once and the repeat not
// at all. The curve is set to 0 because its default is 6.
TEST(MIDICCSetting, SettersNotifyOnlyARealChange) {
    CMIDICCSetting setting;
    CEventCounter changes(setting.GetChangedEvent());
    const std::function<void(IMIDICCSetting &)> edits[] = {
        [](IMIDICCSetting &s) { s.SetMIDIEnabled(true); },
        [](IMIDICCSetting &s) { s.SetType(2); },
        [](IMIDICCSetting &s) { s.SetChannel(5); },
        [](IMIDICCSetting &s) { s.SetNumber(74); },
        [](IMIDICCSetting &s) { s.SetAutomationEnabled(true); },
        [](IMIDICCSetting &s) { s.SetCurve(0); },
        [](IMIDICCSetting &s) { s.SetMin(-3.0); },
        [](IMIDICCSetting &s) { s.SetMax(7.5); },
    };
    for (const auto &edit : edits) {
        edit(setting);
        EXPECT_EQ(1, changes.Take());
        edit(setting);
        EXPECT_EQ(0, changes.Take());
    }
    CMIDICCSetting zero;
    CEventCounter zeroChanges(zero.GetChangedEvent());
    // Negative zero compares equal to zero, so this is no change although the bits differ.
    zero.SetMin(-0.0);
    EXPECT_EQ(0, zeroChanges.Take());
}

// The counter is attached to the source before the copies are made. Had a copy taken the listeners
// along, the later edit of the copy's channel from 6 to 16 would be counted there.
TEST(MIDICCSetting, CopiesCarryEveryValueButNoListener) {
    CMIDICCSetting source(true);
    MakeDistinct(source, 5);
    CEventCounter sourceChanges(source.GetChangedEvent());

    CMIDICCSetting copy(source);
    EXPECT_EQ(source, copy);
    CMIDICCSetting assigned;
    CEventCounter assignedChanges(assigned.GetChangedEvent());
    // Assignment replaces the values but leaves the target's own listener attached and untold,
    // unlike a read or the setters.
    assigned = source;
    EXPECT_EQ(source, assigned);
    EXPECT_EQ(0, assignedChanges.Take());

    // Going through the interface picks the constructor that takes any setting, not the copy
    // constructor.
    const IMIDICCSetting &seen = source;
    EXPECT_EQ(source, CMIDICCSetting(seen));
    copy.SetChannel(16);
    EXPECT_NE(source, copy);
    EXPECT_EQ(0, sourceChanges.Take());
}

// The text is compared whole, so the order of the attributes is part of the format. Curve 6 is
// written as Linear and type 0 as CC.
TEST(MIDICCSetting, NewSettingWritesEveryValueInItsOrder) {
    Wexel::Serialization::CXmlDataObject xml("Root", 0);
    ASSERT_TRUE(xml.WriteObject("object", CMIDICCSetting(true)));
    EXPECT_NE(std::string::npos, XmlTest::ToText(xml).find("<object channel=\"0\" version=\"3\" number=\"0\" "
                                                           "midiEnabled=\"0\" automationEnabled=\"1\" "
                                                           "curve=\"Linear\" min=\"0\" max=\"0\" type=\"CC\"/>"))
        << XmlTest::ToText(xml);
}

// Thirteen seeds take the curve through 0 to 12, so each curve name is written and read once, and
// the type through 1 and 2. A read notifies once however many values it alters, and a second read
// of equal values stays silent.
TEST(MIDICCSetting, WrittenSettingReadsBackEqual) {
    for (int seed = 0; seed < 13; ++seed) {
        CMIDICCSetting source;
        MakeDistinct(source, seed);
        CMIDICCSetting target(true);
        CEventCounter changes(target.GetChangedEvent());
        ASSERT_TRUE(XmlTest::RoundTrip(source, target)) << seed;
        EXPECT_EQ(source, target) << seed;
        EXPECT_EQ(1, changes.Take());
        ASSERT_TRUE(XmlTest::RoundTrip(source, target));
        EXPECT_EQ(0, changes.Take()) << "reading the same values again is no change";
    }
}

// Curve 13 is one past the last known one and type -1 is below the first. Writing then returns
// false and leaves out only the attribute without a name: the setting with the bad curve still
// writes its type, and the other way round.
TEST(MIDICCSetting, ValuesOutsideTheTablesAreLeftOutOfTheDocument) {
    CMIDICCSetting curve;
    curve.SetCurve(13);
    CMIDICCSetting type;
    type.SetType(-1);
    for (const CMIDICCSetting *setting : {&curve, &type}) {
        Wexel::Serialization::CXmlDataObject xml("Root", 0);
        EXPECT_FALSE(setting->SerializeTo(xml));
        EXPECT_EQ(setting == &curve, !xml.Contains("curve"));
        EXPECT_EQ(setting == &type, !xml.Contains("type"));
    }
}

// Version 2 has a single flag named enabled, which is read as the MIDI flag. Automation has no
// value there and goes back to what the constructor was given.
TEST(MIDICCSetting, OlderFormatsReadTheMIDIFlagAndTheAutomationDefault) {
    for (const bool automationDefault : {false, true}) {
        CMIDICCSetting setting(automationDefault);
        // The held flag is set opposite to the default, so a read that merely kept it would fail
        // the check below.
        setting.SetAutomationEnabled(!automationDefault);
        setting.SetType(2);
        EXPECT_TRUE(Read(setting, [](IWriteDataStream &s) {
            return s.WriteInt("version", 2) && s.WriteInt("channel", 3) && s.WriteInt("number", 9) &&
                   s.WriteBool("enabled", true) && s.WriteString("curve", "Exp") && s.WriteDouble("min", 1) &&
                   s.WriteDouble("max", 2) && s.WriteString("type", "NoteOnOff");
        }));
        EXPECT_TRUE(setting.IsMIDIEnabled());
        EXPECT_EQ(automationDefault, setting.IsAutomationEnabled());
        EXPECT_EQ(7, setting.GetCurve());
        EXPECT_EQ(1, setting.GetType());
    }
    // Version 1 carries no type: the one held stays.
    CMIDICCSetting setting;
    // The stream does hold a type, CC, but in version 1 it isn't taken: the result is 2, not 0.
    setting.SetType(2);
    EXPECT_TRUE(Read(setting, [](IWriteDataStream &s) {
        return s.WriteInt("version", 1) && s.WriteInt("channel", 3) && s.WriteInt("number", 9) &&
               s.WriteBool("enabled", true) && s.WriteString("curve", "Linear") && s.WriteDouble("min", 1) &&
               s.WriteDouble("max", 2) && s.WriteString("type", "CC");
    }));
    EXPECT_EQ(2, setting.GetType());
}

// Names are matched with their case, so linear in small letters is unknown and gives curve 6 in
// place of the held 0. The unknown type leaves 1 in place. The read returns false, yet the channel
// and the maximum are taken over.
TEST(MIDICCSetting, UnknownCurveReadsAsLinearAndUnknownTypeKeepsTheType) {
    CMIDICCSetting setting;
    setting.SetCurve(0);
    setting.SetType(1);
    EXPECT_FALSE(Read(setting, [](IWriteDataStream &s) {
        return s.WriteInt("version", 3) && s.WriteInt("channel", 4) && s.WriteInt("number", 9) &&
               s.WriteBool("midiEnabled", true) && s.WriteBool("automationEnabled", true) &&
               s.WriteString("curve", "linear") && s.WriteDouble("min", 1) && s.WriteDouble("max", 2) &&
               s.WriteString("type", "Controller");
    }));
    EXPECT_EQ(6, setting.GetCurve());
    EXPECT_EQ(1, setting.GetType());
    EXPECT_EQ(4, setting.GetChannel());
    EXPECT_EQ(2.0, setting.GetMax());
}

// The curve is kept like every other missing value; a whole stream without one reads "Linear".
TEST(MIDICCSetting, DifferentialReadKeepsWhatIsMissingCurveIncluded) {
    CMIDICCSetting setting;
    MakeDistinct(setting, 5);
    // The kept curve has to differ from the linear fallback, or the two kinds of read couldn't be
    // told apart. Seed 5 gives 5.
    ASSERT_NE(6, setting.GetCurve());
    CMIDICCSetting expected(setting);
    expected.SetChannel(11);
    CEventCounter changes(setting.GetChangedEvent());
    // The result is false because of the missing values, but the channel is taken over and its
    // change notified once.
    EXPECT_FALSE(Read(
        setting, [](IWriteDataStream &s) { return s.WriteInt("channel", 11); }, true));
    EXPECT_EQ(expected, setting);
    EXPECT_EQ(1, changes.Take());

    // The same stream read as a whole document: the channel is already 11, and the missing curve
    // now turns into 6.
    EXPECT_FALSE(Read(setting, [](IWriteDataStream &s) { return s.WriteInt("channel", 11); }));
    EXPECT_EQ(6, setting.GetCurve());
}

// The shorter of the two collections sets how many are copied, and neither changes its size: of
// twelve destination settings the last two stay as they were, and a destination of three takes the
// first three.
TEST(MIDICCSetting, CopyingValuesChangesOnlyTheSettingsBothVectorsHold) {
    CSettings source(10);
    for (int i = 0; i < source.GetCount(); ++i)
        MakeDistinct(source[i], i + 1);
    CSettings destination(12);
    CMIDICCSetting untouched;
    untouched.SetNumber(99);
    destination[10] = untouched;
    destination[11] = untouched;
    // Setting 3 receives seed 4, which differs from the defaults in all eight fields: both flags
    // on, channel 5, number 4, curve 4, type 1, minimum -4 and maximum 10. That gives the count of
    // eight below.
    CEventCounter changes(destination[3].GetChangedEvent());

    CopyMIDICCSettings(source, destination);
    EXPECT_EQ(12, destination.GetCount());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(source[i], destination[i]) << i;
    EXPECT_EQ(untouched, destination[10]);
    EXPECT_EQ(untouched, destination[11]);
    EXPECT_EQ(8, changes.Take()) << "each changed value notifies through its setter";

    CSettings shorter(3);
    CopyMIDICCSettings(source, shorter);
    EXPECT_EQ(3, shorter.GetCount());
    EXPECT_EQ(source[2], shorter[2]);
}

// The settings dialogs' working copies: as many settings as the source, each equal to its own.
TEST(MIDICCSetting, CopyingACollectionTakesItsCountAndValues) {
    CSettings source(10);
    for (int i = 0; i < source.GetCount(); ++i)
        MakeDistinct(source[i], i + 3);
    // One copy starts with more settings than the source and one with fewer, so the count has to
    // shrink to ten in the first case and grow to ten in the second.
    for (const int count : {12, 4}) {
        CSettings copy(count);
        CopyMIDICCSettingsFrom(copy, source);
        ASSERT_EQ(10, copy.GetCount()) << count;
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(source[i], copy[i]) << count << " " << i;
    }
}

} // namespace MIDICCSettingTest
