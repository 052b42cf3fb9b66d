// Every function class of the library stored as a polymorphic member in an XML document and
// read back, both into an empty holder and into an object that is already there.

#include "FunctionTestSupport.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/Core/Serialization/DataObjects/XmlDataObject.h"
#include "Wexel/Math/Functions/Constant.h"
#include "Wexel/Math/Functions/ConstantFunction.h"
#include "Wexel/Math/Functions/FunctionsComposition.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace FunctionStorageTest {

using namespace Wexel::Math;
using namespace Wexel::Serialization;
using FunctionTest::SameValue;
using FunctionTest::SamplePoints;

namespace {

// Writes the member into a document and returns the document's text, so that reading starts
// from a parsed document rather than from the tree that was written.
template <class T> std::string Store(const T *member) {
    // The root and member names must match those in Load, which looks the member up by the same
    // strings.
    CXmlDataObject document("Functions", 0);
    const CTypeSerializer serializer(member);
    EXPECT_TRUE(document.WriteObject("member", serializer));
    char *text = nullptr;
    EXPECT_TRUE(document.SaveToText(&text));
    // SaveToText hands over an array that the caller must free; the holder releases it with
    // delete[] after the text has been copied into the returned string.
    const std::unique_ptr<char[]> owned(text);
    return owned ? owned.get() : "";
}

// Reads the member of a stored document into *target; the reader leaves ownership to the caller.
template <class T> bool Load(const std::string &text, T **target) {
    CXmlDataObject document("Functions", 0);
    EXPECT_TRUE(document.LoadFromText(text.c_str(), text.size()));
    // The reader works on the caller's pointer. A null pointer receives a new object, an object of
    // the stored class is filled in place, and one of another class leads to the pointer being
    // redirected to a new object.
    TRuntimeDeSerializer<T> reader(target);
    return document.ReadObject("member", reader);
}

// Compares the class identifiers first, since two different classes could agree at the sample
// points, and then the values without any tolerance.
void ExpectSameCurve(const IFunction &expected, const IFunction &actual) {
    EXPECT_STREQ(expected.GetTypeID(), actual.GetTypeID());
    for (double x : SamplePoints())
        EXPECT_TRUE(SameValue(expected.Compute(x), actual.Compute(x))) << "at " << x;
}

void ExpectSameSurface(const IBinaryFunction &expected, const IBinaryFunction &actual) {
    EXPECT_STREQ(expected.GetTypeID(), actual.GetTypeID());
    // Even positions supply x and odd ones y, which keeps the number of pairs to about a quarter
    // of the full square. The sample list places its special values with alternating signs, so x
    // and y get different ones; NaN, at position 21, occurs only as y.
    for (std::size_t i = 0; i < SamplePoints().size(); i += 2)
        for (std::size_t j = 1; j < SamplePoints().size(); j += 2) {
            const double x = SamplePoints()[i], y = SamplePoints()[j];
            EXPECT_TRUE(SameValue(expected.Compute(x, y), actual.Compute(x, y))) << "at " << x << ", " << y;
        }
}

// Gives one object per curve class in the table, plus the constant curve. Named functions are
// cloned because the list deletes what it holds, and the shared instances must not be deleted. The
// constant is added by hand as it has no row in the table.
std::vector<std::unique_ptr<IFunction>> EveryCurveClass() {
    std::vector<std::unique_ptr<IFunction>> curves;
    for (const auto &f : FunctionTest::NamedFunctions)
        curves.emplace_back(f.shared()->Clone());
    curves.emplace_back(new CConstantFunction(-3.25));
    return curves;
}

// The counterpart for surfaces; here the shared accessor returns a reference, not a pointer. A new
// binary class joins the storage tests by getting a row in NamedBinaryFunctions.
std::vector<std::unique_ptr<IBinaryFunction>> EverySurfaceClass() {
    std::vector<std::unique_ptr<IBinaryFunction>> surfaces;
    for (const auto &f : FunctionTest::NamedBinaryFunctions)
        surfaces.emplace_back(f.shared().Clone());
    surfaces.emplace_back(new CConstantBinaryFunction(-3.25));
    return surfaces;
}

} // namespace

TEST(FunctionStorage, EveryCurveIsRecreatedFromItsStoredForm) {
    for (const auto &curve : EveryCurveClass()) {
        SCOPED_TRACE(curve->GetTypeID());
        // Starting from null forces the reader to create the object from the stored class
        // identifier alone.
        IFunction *read = nullptr;
        ASSERT_TRUE(Load(Store(curve.get()), &read));
        ASSERT_NE(nullptr, read);
        // Takes ownership only after the null check, and before the comparison, so the object is
        // freed whatever the comparison finds.
        const std::unique_ptr<IFunction> owned(read);
        ExpectSameCurve(*curve, *read);
    }
}

TEST(FunctionStorage, EverySurfaceIsRecreatedFromItsStoredForm) {
    for (const auto &surface : EverySurfaceClass()) {
        SCOPED_TRACE(surface->GetTypeID());
        IBinaryFunction *read = nullptr;
        ASSERT_TRUE(Load(Store(surface.get()), &read));
        ASSERT_NE(nullptr, read);
        const std::unique_ptr<IBinaryFunction> owned(read);
        ExpectSameSurface(*surface, *read);
    }
}

TEST(FunctionStorage, AStoredMemberOfTheSameClassIsReadInPlace) {
    for (const auto &curve : EveryCurveClass()) {
        SCOPED_TRACE(curve->GetTypeID());
        const std::unique_ptr<IFunction> existing(curve->Clone());
        IFunction *target = existing.get();
        // The target already has the stored class, so the pointer must come back unchanged. If it
        // were replaced, existing would still own the old object and nobody would own the new one.
        ASSERT_TRUE(Load(Store(curve.get()), &target));
        EXPECT_EQ(existing.get(), target);
    }
    for (const auto &surface : EverySurfaceClass()) {
        SCOPED_TRACE(surface->GetTypeID());
        const std::unique_ptr<IBinaryFunction> existing(surface->Clone());
        IBinaryFunction *target = existing.get();
        ASSERT_TRUE(Load(Store(surface.get()), &target));
        EXPECT_EQ(existing.get(), target);
    }
}

TEST(FunctionStorage, ConstantsTakeTheStoredValueInPlace) {
    const CConstantFunction storedCurve(-3.25);
    CConstantFunction curve(7);
    IFunction *curveTarget = &curve;
    // IFunction is spelled out because the template would otherwise deduce the concrete class from
    // the argument, while the reader works through the interface.
    ASSERT_TRUE(Load(Store<IFunction>(&storedCurve), &curveTarget));
    EXPECT_EQ(&curve, curveTarget);
    EXPECT_EQ(-3.25, curve.GetValue());

    // 0.1 has no exact binary form, so the exact comparison below also shows that the text keeps
    // enough digits to restore the same double.
    const CConstantBinaryFunction storedSurface(0.1);
    CConstantBinaryFunction surface(7);
    IBinaryFunction *surfaceTarget = &surface;
    ASSERT_TRUE(Load(Store<IBinaryFunction>(&storedSurface), &surfaceTarget));
    EXPECT_EQ(&surface, surfaceTarget);
    EXPECT_EQ(0.1, surface.GetValue());
}

TEST(FunctionStorage, AStoredMemberOfAnotherClassReplacesTheExistingOne) {
    // Lives on the stack, so the reader must not delete it when the stored class differs; it may
    // only point target elsewhere.
    CConstantFunction existing(7);
    IFunction *target = &existing;
    ASSERT_TRUE(Load(Store(GetSharedTodBFunction()), &target));
    ASSERT_NE(&existing, target);
    const std::unique_ptr<IFunction> owned(target);
    ExpectSameCurve(*GetSharedTodBFunction(), *target);
    // The replaced object is neither destroyed nor overwritten and still returns its own 7.
    EXPECT_EQ(7.0, existing.Compute(0));
}

TEST(FunctionStorage, StoredConstantIsRecreatedAndReadInPlace) {
    const CConstant stored(-3.25);
    // One text serves both halves of the test: first for creating a constant from null, then for
    // overwriting the 5 in an existing one.
    const std::string text = Store<IConstant>(&stored);

    IConstant *created = nullptr;
    ASSERT_TRUE(Load(text, &created));
    const std::unique_ptr<IConstant> owned(created);
    ASSERT_NE(nullptr, created);
    EXPECT_STREQ(CConstant::ClassID, created->GetTypeID());
    EXPECT_EQ(-3.25, created->GetValue());

    CConstant existing(5);
    IConstant *target = &existing;
    ASSERT_TRUE(Load(text, &target));
    EXPECT_EQ(&existing, target);
    EXPECT_EQ(-3.25, existing.GetValue());
}

TEST(FunctionStorage, NamedFunctionsStoreNothingButTheirClass) {
    const std::string text = Store(GetSharedNormExp2Function());
    // The class identifier has to be in the text, as it is all that reading has to go by; a named
    // function has no state, so no value member may appear.
    EXPECT_NE(std::string::npos, text.find(TFunction<&FunctionsLibrary::NormExp2>::ClassID));
    EXPECT_EQ(std::string::npos, text.find("value"));

    CXmlDataObject empty("Functions", 0);
    IFunction *function = GetSharedNormExp2Function()->Clone();
    const std::unique_ptr<IFunction> owned(function);
    // Reading from a document without members must succeed, because that is just what a named
    // function writes.
    EXPECT_TRUE(function->DeSerializeFrom(empty));
    EXPECT_TRUE(function->SerializeTo(empty));
    EXPECT_FALSE(empty.Contains("value"));
    std::unique_ptr<IBinaryFunction> surface(GetSharedModuloFunction().Clone());
    EXPECT_TRUE(surface->DeSerializeFrom(empty));
}

// A curve nested deeper than a document can hold is refused when it is stored, instead of being
// stored in a document that can no longer be loaded; every curve that is stored loads back.
TEST(FunctionStorage, CurvesNestedBeyondWhatADocumentHoldsAreRefusedWhenStored) {
    // The depths lie on both sides of the limit: 5, 20 and 30 must be stored, 40 and 200 must be
    // refused. The exact limit between 30 and 40 is left open.
    for (int depth : {5, 20, 30, 40, 200}) {
        SCOPED_TRACE(depth);
        const CConstantFunction leaf(0.75);
        // Keeps each level alive until the document has been written, since top is only a plain
        // pointer into this list.
        std::vector<std::unique_ptr<CFunctionsComposition>> levels;
        const IFunction *top = &leaf;
        // Builds from the inside out: the first level wraps the constant, each later one wraps the
        // level before it, and top ends at the outermost.
        for (int i = 0; i < depth; ++i) {
            levels.emplace_back(new CFunctionsComposition(1));
            levels.back()->SetFunction(0, top);
            top = levels.back().get();
        }
        CXmlDataObject document("Functions", 0);
        const bool stored = document.WriteObject("member", CTypeSerializer(top));
        EXPECT_EQ(depth <= 30, stored);
        // A refused curve leaves nothing to load, so the remaining checks apply to the stored
        // depths only.
        if (!stored)
            continue;
        char *text = nullptr;
        ASSERT_TRUE(document.SaveToText(&text));
        const std::unique_ptr<char[]> owned(text);
        IFunction *loaded = nullptr;
        ASSERT_TRUE(Load(std::string(owned.get()), &loaded));
        const std::unique_ptr<IFunction> holder(loaded);
        ASSERT_NE(nullptr, loaded);
        // The innermost constant ignores -4, and its 0.75 must come out through all the levels
        // unchanged.
        EXPECT_EQ(0.75, loaded->Compute(-4.0));
    }
}

} // namespace FunctionStorageTest
