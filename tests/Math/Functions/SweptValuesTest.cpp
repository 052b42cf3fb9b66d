/*
 * Checks a ring buffer of timed samples that is read as a function of the offset from the newest
 * sample, so x = 0 is the newest and negative x goes back in time. Values between two samples are
 * interpolated linearly, and moments before the oldest kept sample give the default value. A
 * history needs SetCapacity before AddValue, and sample times must rise strictly. The storage
 * tests fix the names and layout of the stored form, then feed it damaged counts and indices and
 * expect an emptied history, not a partly loaded one.
 */
#include "Wexel/Math/Functions/SweptValues.h"

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Math/Functions/BinaryFunction.h"

#include "Support/LambdaSerializable.h"
#include "Support/PolymorphicRoundTrip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace SweptValuesTest {

using namespace Wexel::Math;
using XmlTest::IWriteDataStream;

namespace {

// No sample in these tests has this value, so a result equal to it can come from the default
// alone.
const double kDefault = -99.0;

// Samples must be listed in rising time order, since a refused one fails the test. Listing more
// samples than slots is allowed and makes the buffer wrap.
CSweptValues Make(std::uint32_t capacity, std::initializer_list<std::pair<double, double>> samples) {
    CSweptValues swept;
    swept.SetDefaultValue(kDefault);
    swept.SetCapacity(capacity);
    for (const auto &s : samples)
        EXPECT_TRUE(swept.AddValue(s.first, s.second));
    return swept;
}

TEST(SweptValues, CapacityBecomesAPowerOfTwo) {
    // Requests are rounded up to a power of two so that the mask, slots - 1, can wrap an index: 5
    // gives 8 slots and mask 7. The small cases are special: 0 still gives one slot, and 1 gives
    // two.
    const std::pair<std::uint32_t, int> cases[] = {{0, 1}, {1, 2}, {2, 2},  {3, 4},     {5, 8},
                                                   {7, 8}, {8, 8}, {9, 16}, {200, 256}, {256, 256}};
    for (const auto &c : cases) {
        CSweptValues swept;
        swept.SetCapacity(c.first);
        EXPECT_EQ(c.second, swept.GetSlotCount()) << c.first;
        EXPECT_EQ(c.second - 1, swept.GetMask());
        // -1 marks a sized buffer that holds no sample yet.
        EXPECT_EQ(-1, swept.GetCurrentIndex());
        EXPECT_EQ(0, swept.GetPointsCount());
    }
}

TEST(SweptValues, ReadsTheHistoryRelativeToTheNewestSample) {
    const CSweptValues swept = Make(4, {{0, 10}, {1, 20}, {2, 30}});
    EXPECT_EQ(1.0, swept.GetPointsPerSecond());
    // The newest sample is at time 2, so x = -1.75 means time 0.25 and 10 + 0.25 * (20 - 10) =
    // 12.5. Positive offsets stay on the newest value, and -2.5 lies before the first sample.
    const std::pair<double, double> reads[] = {{0, 30},  {0.7, 30}, {-0.0, 30},    {-0.5, 25},
                                               {-1, 20}, {-2, 10},  {-1.75, 12.5}, {-2.5, kDefault}};
    for (const auto &r : reads)
        EXPECT_EQ(r.second, swept.Compute(r.first)) << r.first;
}

TEST(SweptValues, FullBufferOverwritesTheOldestSample) {
    const CSweptValues swept = Make(4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    // The sixth sample has running number 5 and lands in slot 5 & 3 = 1. The slots then hold 4, 5,
    // 2, 3, so the oldest readable time is 2, which is x = -3.
    EXPECT_EQ(1, swept.GetCurrentIndex());
    EXPECT_EQ(4, swept.GetPointsCount());
    EXPECT_EQ(3.5, swept.Compute(-1.5));
    EXPECT_EQ(2.0, swept.Compute(-3));
    EXPECT_EQ(kDefault, swept.Compute(-3.01));
}

TEST(SweptValues, RefusesSamplesThatAreNotNewerOrHaveNowhereToGo) {
    CSweptValues swept = Make(4, {{0, 1}, {2, 3}});
    EXPECT_FALSE(swept.AddValue(2, 7));
    EXPECT_FALSE(swept.AddValue(1, 7));
    // NaN compares false with any time, so a check written as "refuse if not newer" and one
    // written as "refuse if older or equal" would treat it differently; it has to be refused.
    EXPECT_FALSE(swept.AddValue(std::numeric_limits<double>::quiet_NaN(), 7));
    // Two samples two seconds apart give a rate of 0.5; the refused ones must change neither the
    // rate nor the newest value.
    EXPECT_EQ(0.5, swept.GetPointsPerSecond());
    EXPECT_EQ(3.0, swept.Compute(0));

    CSweptValues unsized;
    EXPECT_FALSE(unsized.AddValue(0, 1));
    // Clear gives up the slots too, so even a newer sample is refused until the history is sized
    // again. The default value survives it, as the last check shows.
    swept.Clear();
    EXPECT_FALSE(swept.AddValue(10, 1));
    EXPECT_EQ(0.0, unsized.Compute(0));
    EXPECT_EQ(kDefault, swept.Compute(0));
}

TEST(SweptValues, SingleSampleIsReadOnlyAtTheNewestMoment) {
    const CSweptValues swept = Make(8, {{3, 42}});
    EXPECT_EQ(42.0, swept.Compute(0));
    // There is no older sample to interpolate from, so even a tiny step back gives the default.
    EXPECT_EQ(kDefault, swept.Compute(-0.001));
}

// Irregular sampling: the interpolated history must match a plain search over every sample.
TEST(SweptValues, IrregularSamplingMatchesAPlainSearch) {
    CSweptValues swept;
    swept.SetCapacity(16);
    std::vector<std::pair<double, double>> samples;
    double t = 0;
    for (int k = 0; k < 40; ++k) {
        // Steps vary between 0.05 and 0.95. The fixed 0.05 keeps the times strictly rising, which
        // AddValue demands.
        t += 0.05 + 0.9 * std::fabs(std::sin(k * 1.7));
        samples.emplace_back(t, std::cos(k * 0.4) * 10);
        ASSERT_TRUE(swept.AddValue(t, samples.back().second));
    }
    // Sixteen slots hold the last 16 of the 40 samples, so the search must not see the older ones.
    const std::vector<std::pair<double, double>> valid(samples.end() - 16, samples.end());
    // Sixteen samples span at most 15 * 0.95 = 14.25 seconds, so starting at -20 also covers
    // moments before the oldest one.
    for (double x = -20; x <= 0; x += 0.013) {
        const double target = valid.back().first + x;
        double expected = 0;
        if (target < valid.front().first)
            expected = swept.GetDefaultValue();
        for (size_t i = 0; i + 1 < valid.size(); ++i)
            if (valid[i].first <= target && target <= valid[i + 1].first) {
                const auto &a = valid[i];
                const auto &b = valid[i + 1];
                expected = (target - a.first) / (b.first - a.first) * (b.second - a.second) + a.second;
            }
        // A tolerance is used because the search and the buffer need not round in the same order.
        ASSERT_NEAR(expected, swept.Compute(x), 1e-9) << x;
    }
}

TEST(SweptValues, SetCurrentTimeShiftsTheHistory) {
    CSweptValues swept = Make(4, {{10, 1}, {11, 2}});
    // The newest sample moves from time 11 to 100 and the older one from 10 to 99. Their distance
    // is kept, so offsets read as before, while new samples are now measured against 100.
    swept.SetCurrentTime(100);
    EXPECT_EQ(1.5, swept.Compute(-0.5));
    EXPECT_FALSE(swept.AddValue(100, 3));
    EXPECT_TRUE(swept.AddValue(101, 3));
}

TEST(SweptValues, CloneIsIndependent) {
    CSweptValues swept = Make(4, {{0, 10}, {1, 20}});
    std::unique_ptr<IFunction> clone(swept.Clone());
    // The original moves on to 50 while the clone must still end at 20, which it could not if the
    // two shared a buffer.
    swept.AddValue(2, 50);
    EXPECT_EQ(20.0, clone->Compute(0));
    EXPECT_EQ(15.0, clone->Compute(-0.5));
}

void ExpectSameHistory(const CSweptValues &a, const IFunction &b) {
    // The range runs from before the oldest sample of the stored history to past the newest. Exact
    // equality is demanded because storing must not round the doubles.
    for (double x = -12; x <= 0.5; x += 0.07)
        ASSERT_EQ(a.Compute(x), b.Compute(x)) << x;
}

TEST(SweptValues, IsStoredWithItsWholeHistory) {
    // Nine samples in eight slots: the first is overwritten, so the stored buffer does not begin
    // with its oldest sample and the newest index matters on reading.
    CSweptValues swept = Make(8, {{0, 1}, {0.5, -2}, {1.5, 4}, {2, 8}, {4, 0}, {4.5, 1}, {5, 3}, {7, 2}, {8, 6}});
    swept.SetDuration(10);
    std::unique_ptr<IFunction> created = XmlTest::StoreAndCreate<IFunction>(swept);
    ASSERT_TRUE(created);
    ExpectSameHistory(swept, *created);

    // Two slots have to grow to eight during the read.
    CSweptValues existing = Make(2, {{0, 5}});
    ASSERT_TRUE(XmlTest::RoundTrip(swept, existing));
    ExpectSameHistory(swept, existing);
    EXPECT_EQ(10.0, existing.GetDuration());
    EXPECT_EQ(swept.GetPointsPerSecond(), existing.GetPointsPerSecond());
    // Adding a sample proves that the write position was restored as well: between (8, 6) and (9,
    // 1) the middle is 3.5.
    EXPECT_TRUE(existing.AddValue(9, 1));
    EXPECT_EQ(3.5, existing.Compute(-0.5));
}

TEST(SweptValues, WritesItsBuffersAsCountedDoublesAndItsStateByName) {
    // Slot 0 holds the newest sample (4, 40) after (1, 10) was overwritten; slot 1 holds (3, 30).
    CSweptValues swept = Make(2, {{1, 10}, {3, 30}, {4, 40}});
    swept.SetDuration(10);
    XmlTest::CXmlDataObject xml("Root", 0);
    ASSERT_TRUE(xml.WriteObject("object", swept));

    // Builds a reader for one buffer: a count named after the item, then item0, item1 and so on.
    // The target vector is captured by pointer and filled when the reader runs.
    auto doubles = [](const char *item, std::vector<double> *out) {
        return TestSupport::CReader([=](const XmlTest::IReadDataStream &s) {
            int count = 0;
            bool ok = s.ReadInt((std::string(item) + "Count").c_str(), &count);
            out->assign(count, 0.0);
            for (int i = 0; i < count; ++i)
                ok = s.ReadDouble((item + std::to_string(i)).c_str(), &(*out)[i]) && ok;
            // The read stands left of && so that the remaining items are still read after one has
            // failed.
            return ok;
        });
    };
    std::vector<double> values, times;
    int version = 0, currentIndex = 0, mask = 0, pointsCount = 0;
    double duration = 0, pointsPerSecond = 0, defaultValue = 0;
    TestSupport::CReader probe([&](const XmlTest::IReadDataStream &s) {
        auto valuesReader = doubles("value", &values);
        auto timesReader = doubles("time", &times);
        return s.ReadInt("version", &version) && s.ReadObject("values", valuesReader) &&
               s.ReadObject("times", timesReader) && s.ReadInt("currentIndex", &currentIndex) &&
               s.ReadInt("mask", &mask) && s.ReadInt("pointsCount", &pointsCount) &&
               s.ReadDouble("duration", &duration) && s.ReadDouble("pointsPerSecond", &pointsPerSecond) &&
               s.ReadDouble("defaultValue", &defaultValue);
    });
    ASSERT_TRUE(XmlTest::Reload(xml)->ReadObject("object", probe));
    EXPECT_EQ(1, version);
    // Slots are stored in buffer order, not in time order: the newest sample comes first here, as
    // currentIndex 0 says.
    EXPECT_EQ((std::vector<double>{40, 30}), values);
    EXPECT_EQ((std::vector<double>{4, 3}), times);
    EXPECT_EQ(0, currentIndex);
    EXPECT_EQ(1, mask);
    EXPECT_EQ(2, pointsCount);
    EXPECT_EQ(10.0, duration);
    EXPECT_EQ(1.0, pointsPerSecond);
    EXPECT_EQ(kDefault, defaultValue);
}

TEST(SweptValues, UnusableStoredHistoriesAreDropped) {
    const struct {
        const char *name;
        CSweptValues source;
    } cases[] = {
        {"never sized", CSweptValues()},
        {"one slot", Make(0, {})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CSweptValues full = Make(4, {{0, 1}});
        // Neither source is accepted. The target loses its slots, its sample and its default:
        // Compute gives 0, not kDefault.
        EXPECT_FALSE(XmlTest::RoundTrip(c.source, full));
        EXPECT_EQ(0, full.GetSlotCount());
        EXPECT_EQ(0, full.GetPointsCount());
        EXPECT_EQ(0.0, full.Compute(0));
        CSweptValues differential = Make(4, {{0, 1}});
        // A differential read counts as successful, but it drops the history just the same.
        EXPECT_TRUE(XmlTest::RoundTrip(c.source, differential, true));
        EXPECT_EQ(0, differential.GetSlotCount());
    }
}

// Hand-written stored forms around a valid 4-slot history of two samples; at most 8 values are
// stored whatever count is written.
std::function<bool(IWriteDataStream &)> StoredHistory(int valueCount, int currentIndex, int pointsCount) {
    // Captures by value, because the returned function runs after the arguments of StoredHistory
    // are gone.
    return [=](IWriteDataStream &s) {
        auto doubles = [](int count, const char *item) {
            return XmlTest::CWriter([=](IWriteDataStream &v) {
                bool ok = v.WriteInt((std::string(item) + "Count").c_str(), count);
                // The limit lets a case claim 2147483647 values without writing them. Each item
                // holds its own index, so values equal times.
                for (int i = 0; i < count && i < 8; ++i)
                    ok = v.WriteDouble((std::string(item) + std::to_string(i)).c_str(), i) && ok;
                return ok;
            });
        };
        return s.WriteInt("version", 1) && s.WriteObject("values", doubles(valueCount, "value")) &&
               s.WriteObject("times", doubles(4, "time")) && s.WriteInt("currentIndex", currentIndex) &&
               s.WriteInt("mask", 3) && s.WriteInt("pointsCount", pointsCount) && s.WriteDouble("duration", 1) &&
               s.WriteDouble("pointsPerSecond", 1) && s.WriteDouble("defaultValue", 7);
    };
}

TEST(SweptValues, InconsistentStoredFormsEmptyTheHistory) {
    // The first case is the control: the other six each spoil one number of it, so a refusal can
    // be traced to that number.
    const struct {
        const char *name;
        int valueCount, currentIndex, pointsCount;
        bool kept;
    } cases[] = {
        {"consistent", 4, 1, 2, true},
        {"values and times differ in count", 3, 1, 2, false},
        {"value count beyond the values stored", 2147483647, 1, 2, false},
        {"newest index outside the buffer", 4, 1000000, 2, false},
        {"negative newest index", 4, -2147483647 - 1, 2, false},
        {"more samples than slots", 4, 1, 2147483647, false},
        {"negative sample count", 4, 1, -5, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The target holds two samples beforehand, so a refused read has something to clear.
        CSweptValues swept = Make(8, {{0, 1}, {1, 2}});
        EXPECT_EQ(
            c.kept,
            XmlTest::Document(StoredHistory(c.valueCount, c.currentIndex, c.pointsCount))->ReadObject("object", swept));
        EXPECT_EQ(c.kept ? 2 : 0, swept.GetPointsCount());
        EXPECT_EQ(c.kept ? 7.0 : 0.0, swept.GetDefaultValue());
        // With the newest sample (1, 1) and the older one (0, 0), the value at x is 1 + x down to
        // x = -1; further back the stored default 7 applies. After a refusal both the samples and
        // the default are gone, so the result is 0 throughout.
        for (double x : {0.0, -0.5, -1.0, -3.0, -1e300})
            EXPECT_EQ(c.kept ? (x >= -1 ? 1 + x : 7.0) : 0.0, swept.Compute(x)) << x;
    }
}

// A stored count grows the buffers only by the items the document holds: a short document whose
// count asks for gigabytes, with its last item alone, is refused without growing anything.
TEST(SweptValues, StoredCountsGrowTheBuffersOnlyByTheItemsStored) {
    // In two cases the last item the count promises is present and the ones before it are not, so
    // probing that item alone would not prove that the count is honest. The third leaves a gap at
    // 4 to 6.
    const int kHuge = 2147483647;
    const struct {
        const char *name;
        int valueCount;
        std::vector<int> valueItems;
        int timeCount;
        std::vector<int> timeItems;
    } cases[] = {
        {"value count with its last item alone", kHuge, {kHuge - 1}, 4, {0, 1, 2, 3}},
        {"time count with its last item alone", 4, {0, 1, 2, 3}, 1 << 30, {(1 << 30) - 1}},
        {"value count with a gap before its last item", 8, {0, 1, 2, 3, 7}, 8, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto doubles = [](const char *item, int count, const std::vector<int> &indices) {
            return XmlTest::CWriter([=](IWriteDataStream &v) {
                bool ok = v.WriteInt((std::string(item) + "Count").c_str(), count);
                // Writes the listed indices and nothing else, which is how a count can promise
                // more items than the document holds.
                for (int i : indices)
                    ok = v.WriteDouble((std::string(item) + std::to_string(i)).c_str(), i) && ok;
                return ok;
            });
        };
        const auto stored = [&](IWriteDataStream &s) {
            return s.WriteInt("version", 1) && s.WriteObject("values", doubles("value", c.valueCount, c.valueItems)) &&
                   s.WriteObject("times", doubles("time", c.timeCount, c.timeItems)) && s.WriteInt("currentIndex", 1) &&
                   s.WriteInt("mask", 3) && s.WriteInt("pointsCount", 2) && s.WriteDouble("duration", 1) &&
                   s.WriteDouble("pointsPerSecond", 1) && s.WriteDouble("defaultValue", 7);
        };
        for (bool differential : {false, true}) {
            SCOPED_TRACE(differential ? "differential" : "full");
            CSweptValues swept = Make(4, {{0, 1}, {1, 2}});
            const bool read = XmlTest::Document(stored, differential)->ReadObject("object", swept);
            // The full read must fail and the differential one succeed, but in both modes the
            // buffer may not exceed its former four slots.
            EXPECT_EQ(differential, read);
            EXPECT_LE(swept.GetSlotCount(), 4);
        }
    }
}

TEST(SweptValues, DifferentialStreamKeepsWhatItLacks) {
    CSweptValues swept = Make(4, {{0, 10}, {1, 20}});
    swept.SetDuration(3);
    // The document holds the default value and nothing else; in a differential read the absent
    // duration, samples and indices keep their state.
    EXPECT_TRUE(XmlTest::Document([](IWriteDataStream &s) { return s.WriteDouble("defaultValue", 5); }, true)
                    ->ReadObject("object", swept));
    EXPECT_EQ(5.0, swept.GetDefaultValue());
    EXPECT_EQ(3.0, swept.GetDuration());
    EXPECT_EQ(15.0, swept.Compute(-0.5));

    // The same document read in full lacks required entries, so the read fails and the history
    // kept so far is dropped.
    EXPECT_FALSE(XmlTest::Document([](IWriteDataStream &s) {
                     return s.WriteDouble("defaultValue", 5);
                 })->ReadObject("object", swept));
    EXPECT_EQ(0, swept.GetSlotCount());
}

TEST(SweptValues, FactoryMakesAnUnsizedHistory) {
    std::unique_ptr<IFunction> f(Wexel::Runtime::CreateObjectAs<IFunction>(CSweptValues::ClassID));
    ASSERT_TRUE(f);
    EXPECT_EQ(0.0, f->Compute(0));
    // The class is a function of one argument, so asking the factory for it as a binary function
    // yields null.
    EXPECT_EQ(nullptr, Wexel::Runtime::CreateObjectAs<IBinaryFunction>(CSweptValues::ClassID));
}

} // namespace

} // namespace SweptValuesTest
