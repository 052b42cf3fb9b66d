// The factory collections built from a filter's information records and output objects.
#include "Wexel/Audio/Plugin/CaptureObjectFactories.h"

#include "Audio/DSP/Support/StubFilter.h"
#include "Audio/Plugin/FactoryTestSupport.h"
#include "DataModel/Objects/CaptureTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace CaptureObjectFactoriesTest {

using namespace Wexel::Audio::Plugin;
using namespace Wexel::DataModel::Objects;
using PluginTest::CNumberValue;
using PluginTest::CObjectsTestFilter;
using WexelTest::CCountingLock;

namespace {

// Builds every kind of factory collection over a test filter and checks its count, names, created
// values and locking. Input collections take the filter's records and a lock; output collections
// also take the filter's output objects, whose current values they hand out as new objects that
// the caller deletes. The two counting locks are separate so that a test can tell which side was
// locked, and gtest makes a fresh fixture for each test, so the counts do not carry over. The last
// test uses a stub filter of its own instead.
class CaptureObjectFactories : public ::testing::Test {
protected:
    CObjectsTestFilter dsp;
    CCountingLock inputLock;
    CCountingLock outputLock;
};

TEST_F(CaptureObjectFactories, InputFactoriesStartAtTheDSPsDefaults) {
    CInputStringFactories strings(dsp.GetInputStringInfos(), &inputLock);
    CInputCurveFactories curves(dsp.GetInputCurveInfos(), &inputLock);
    CInputSurfaceFactories surfaces(dsp.GetInputSurfaceInfos(), &inputLock);
    CInputCustomPropertyFactories customProperties(dsp.GetInputCustomPropertyInfos(), &inputLock);
    ASSERT_EQ(2, strings.GetCount());
    ASSERT_EQ(1, curves.GetCount());
    ASSERT_EQ(1, surfaces.GetCount());
    ASSERT_EQ(1, customProperties.GetCount());

    EXPECT_STREQ("Note", strings.GetAt(1).GetInfo().GetName());
    EXPECT_STREQ("Shape", curves.GetAt(0).GetInfo().GetName());
    EXPECT_STREQ("Field", surfaces.GetAt(0).GetInfo().GetName());
    EXPECT_STREQ("Setting", customProperties.GetAt(0).GetInfo().GetName());

    // The caller owns what CreateValue returns: a string is an array and needs delete[], while the
    // other kinds are single objects freed with delete.
    char *title = strings.GetAt(0).CreateValue();
    EXPECT_STREQ("untitled", title);
    delete[] title;
    Wexel::Math::IFunction *shape = curves.GetAt(0).CreateValue();
    EXPECT_EQ(0.25, shape->Compute(0.7));
    // The curve must be a separate object from the record's default, or the delete below would
    // destroy the object the record still refers to.
    EXPECT_NE(&dsp.GetInputCurveInfos().GetAt(0).GetDefaultValue(), shape);
    delete shape;
    Wexel::Math::IBinaryFunction *field = surfaces.GetAt(0).CreateValue();
    EXPECT_EQ(0.5, field->Compute(0.1, 0.9));
    delete field;
    IDynamicPropertyValue *setting = customProperties.GetAt(0).CreateValue();
    EXPECT_TRUE(setting->IsEqual(CNumberValue(7)));
    delete setting;
}

TEST_F(CaptureObjectFactories, InputFactoriesAreWrittenThroughTheirInterfaceUnderTheInputLock) {
    CInputStringFactories strings(dsp.GetInputStringInfos(), &inputLock);
    // A new factory already has a change pending. Taking it here leaves nothing pending, so the
    // item taken further down can only come from SetValue.
    EXPECT_TRUE(strings[0].IsChangePending());
    EXPECT_NE(nullptr, strings[0].TakeChangedItem());

    Wexel::Containers::IVector<ICaptureStringFactory> &writable = strings;
    // Earlier calls may have taken the lock already, so the check below looks for growth and not
    // for a fixed count.
    const int locks = inputLock.locks;
    writable.GetAt(0).SetValue("song");
    EXPECT_GT(inputLock.locks, locks);
    EXPECT_EQ(0, inputLock.depth);
    // A change is handed out once: the first take gives "song", the next one null.
    EXPECT_STREQ("song", strings[0].TakeChangedItem()->GetValue());
    EXPECT_EQ(nullptr, strings[0].TakeChangedItem());
    EXPECT_EQ(0, outputLock.locks);
}

TEST_F(CaptureObjectFactories, OutputFactoriesBorrowTheDSPsObjects) {
    COutputStringFactories strings(dsp.GetOutputStringInfos(), dsp.GetOutputStringsValues(), &outputLock);
    COutputCurveFactories curves(dsp.GetOutputCurveInfos(), dsp.GetOutputCurves(), &outputLock);
    COutputSurfaceFactories surfaces(dsp.GetOutputSurfaceInfos(), dsp.GetOutputSurfaces(), &outputLock);
    COutputCustomPropertyFactories customProperties(dsp.GetOutputCustomPropertyInfos(),
                                                    dsp.GetOutputCustomPropertiesValues(), &outputLock);
    ASSERT_EQ(1, strings.GetCount());
    ASSERT_EQ(2, curves.GetCount());
    ASSERT_EQ(1, surfaces.GetCount());
    ASSERT_EQ(1, customProperties.GetCount());
    EXPECT_STREQ("Phase", curves.GetAt(1).GetInfo().GetName());
    EXPECT_STREQ("Report", customProperties.GetAt(0).GetInfo().GetName());

    const Wexel::Containers::IConstVector<IConstCaptureCurveFactory> &readable = curves;
    // The value is set after the collection was built, so reading -0.5 shows that the factory
    // looks at the filter's own object at index 1 and not at a copy made on construction.
    dsp.phase.SetValue(-0.5);
    Wexel::Math::IFunction *phase = readable.GetAt(1).CreateValue();
    EXPECT_EQ(-0.5, phase->Compute(0.0));
    delete phase;
    // Nothing sets this string in the test, and the factory answers null, so there is nothing to
    // free here.
    EXPECT_EQ(nullptr, strings.GetAt(0).CreateValue());
    dsp.report.number = 9;
    IDynamicPropertyValue *report = customProperties.GetAt(0).CreateValue();
    EXPECT_TRUE(report->IsEqual(CNumberValue(9)));
    delete report;
    Wexel::Math::IBinaryFunction *map = surfaces.GetAt(0).CreateValue();
    EXPECT_EQ(2.0, map->Compute(0.0, 0.0));
    delete map;
    EXPECT_GT(outputLock.locks, 0);
    EXPECT_EQ(0, inputLock.locks);

    for (int i = 0; i < curves.GetCount(); ++i)
        EXPECT_TRUE(curves[i].NotifyPendingChange());
}

TEST(CaptureObjectFactoriesOfAFilterWithoutObjects, AreEmpty) {
    DSPTest::CStubFilter dsp(2, 2, {"Gain"});
    CCountingLock lock;
    EXPECT_EQ(0, CInputStringFactories(dsp.GetInputStringInfos(), &lock).GetCount());
    EXPECT_EQ(0, CInputCurveFactories(dsp.GetInputCurveInfos(), &lock).GetCount());
    EXPECT_EQ(0, CInputSurfaceFactories(dsp.GetInputSurfaceInfos(), &lock).GetCount());
    EXPECT_EQ(0, CInputCustomPropertyFactories(dsp.GetInputCustomPropertyInfos(), &lock).GetCount());
    EXPECT_EQ(0, COutputStringFactories(dsp.GetOutputStringInfos(), dsp.GetOutputStringsValues(), &lock).GetCount());
    EXPECT_EQ(0, COutputCurveFactories(dsp.GetOutputCurveInfos(), dsp.GetOutputCurves(), &lock).GetCount());
    // Building, counting and destroying the six empty collections must not take the lock even
    // once.
    EXPECT_EQ(0, lock.locks);
}

} // namespace

} // namespace CaptureObjectFactoriesTest
