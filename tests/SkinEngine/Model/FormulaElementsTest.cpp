// The formula elements: objects whose value is a formula over other objects of the model, bound
// by name at build time, following their sources and relaying their captures as one gesture.
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

#include "SkinEngine/Support/ModelTestSupport.h"
#include "Support/EventCounter.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace FormulaElementsTest {

using SkinTest::CModelDocument;
using WexelTest::CEventCounter;

// The formula stands before the declaration of "b", so its names can only be bound once the whole
// model has been read. With the defaults it gives 2 * 2 + 1 + 10 = 15, where `a.max` reads the
// range limit of "a"; the maximum of 100 leaves room for the result.
TEST(FormulaParam, FollowsItsSourcesWhereverTheyAreDeclared) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='a' max='10' default='2'/>"
                              "<FORMULA_PARAM id='f' formula='a * 2 + b + a.max' max='100' name='Sum'/>"
                              "<PARAM id='b' max='10' default='1'/>"));
    const auto *f = document.Objects().GetConstParam("f", false);
    ASSERT_NE(f, nullptr);
    // The value is computed, so the element is available as a read-only parameter and the writable
    // lookup returns null.
    EXPECT_EQ(document.Objects().GetParam("f", false), nullptr);
    EXPECT_STREQ(f->GetInfo().GetName(), "Sum");
    EXPECT_EQ(f->GetInfo().GetMax(), 100);
    EXPECT_EQ(f->GetValue(), 15);
    CEventCounter changes(f->GetValueChangedEventProvider());
    document.Param("a").SetValue(3);
    EXPECT_EQ(f->GetValue(), 17);
    // One change of "a" gives 3 * 2 + 1 + 10 = 17 and a single event, although the formula
    // mentions "a" both as a value and through its maximum.
    EXPECT_EQ(changes.Take(), 1);
}

// The formula's capture lasts from the first source captured to the last one released. Capturing
// "b" while "a" is held adds no second event, and releasing "a" ends nothing while "b" is still
// held.
TEST(FormulaParam, CapturesOfItsSourcesAreRelayedAsOneGesture) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='a' max='1'/><PARAM id='b' max='1'/><FORMULA_PARAM id='f' formula='a + b'/>"));
    const auto *f = document.Objects().GetConstParam("f", false);
    CEventCounter captures(f->GetCaptureEvent());
    CEventCounter releases(f->GetReleaseEvent());
    document.Param("a").Capture();
    document.Param("b").Capture();
    document.Param("a").Release();
    EXPECT_EQ(captures.Take(), 1);
    EXPECT_EQ(releases.Take(), 0);
    document.Param("b").Release();
    EXPECT_EQ(releases.Take(), 1);
    EXPECT_FALSE(f->IsCaptured());
}

// The variable is "x" unless the element names another, so "inX" and "inT" are the same function:
// 2 * 3 = 6. The surface names both of its variables and gives 10 - 1 * 3 = 7.
TEST(FormulaCurve, TheVariableIsNamedByTheElement) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='k' max='10' default='3'/><FORMULA_CURVE id='inX' formula='x * k'/>"
                              "<FORMULA_CURVE id='inT' formula='t * k' variable='t' x_max='5' y_name='Out'/>"
                              "<FORMULA_SURFACE id='s' formula='u - v * k' x_variable='u' y_variable='v'/>"));
    const auto *inX = document.Objects().GetConstCurve("inX", false);
    const auto *inT = document.Objects().GetConstCurve("inT", false);
    EXPECT_EQ(inX->GetValue().Compute(2), 6);
    EXPECT_EQ(inT->GetValue().Compute(2), 6);
    // Renaming the variable to "t" does not rename the axis attributes: the range and the label
    // are still set through `x_max` and `y_name`.
    EXPECT_EQ(inT->GetInfo().GetXAxis().GetMax(), 5);
    EXPECT_STREQ(inT->GetInfo().GetYAxis().GetName(), "Out");
    EXPECT_EQ(document.Objects().GetConstSurface("s", false)->GetValue().Compute(10, 1), 7);
    // A parameter used in the formula stays bound after loading, so the curve gives 2 * 4 = 8
    // without being rebuilt.
    document.Param("k").SetValue(4);
    EXPECT_EQ(inT->GetValue().Compute(2), 8);
}

// How a name is used decides what it is looked up as: a bare name must be a parameter, a name with
// an argument must be a curve. So "a" fails as a curve and "c" fails as a parameter although both
// exist, and the parameters are searched before the curves.
TEST(FormulaElements, VariablesAreLookedUpByKindParametersFirst) {
    CModelDocument document;
    EXPECT_FALSE(document.Load("<PARAM id='a' max='1'/><CURVE id='c'/>"
                               "<FORMULA_SURFACE id='s' formula='q(x) + p + a(y) + c'/>"
                               "<FORMULA_CURVE id='u' formula='shape(x) * 2'/>"));
    // Within a kind, the formula's own order of its names.
    const std::vector<std::string> errors = document.Log().Errors();
    // An assertion and not an expectation, because the iterator ranges and the index below would
    // run past the end of a shorter list.
    ASSERT_EQ(errors.size(), 6u);
    // Compared as a set, since only the grouping by kind is fixed and not the order of two names
    // within it.
    EXPECT_EQ(std::set<std::string>(errors.begin(), errors.begin() + 2),
              (std::set<std::string>{"p: Unknown identifier (object does not exist).",
                                     "c: Unknown read only parameter identifier (wrong object type)."}));
    EXPECT_EQ(std::set<std::string>(errors.begin() + 2, errors.begin() + 4),
              (std::set<std::string>{"q: Unknown identifier (object does not exist).",
                                     "a: Unknown read only curve identifier (wrong object type)."}));
    EXPECT_EQ(errors[4], "shape: Unknown identifier (object does not exist).");
    // An unbound curve variable stands for the identity.
    EXPECT_EQ(document.Objects().GetConstCurve("u", false)->GetValue().Compute(3), 6);
}

// A formula that cannot be parsed fails the load even if nothing refers to its element, because
// pre-processing has to read it to learn which identifiers it uses.
TEST(FormulaElements, AFormulaIsReadInThePrePassWhetherOrNotItIsUsed) {
    CModelDocument document;
    EXPECT_FALSE(document.Load("<FORMULA_PARAM id='f' formula='1 +'/>", true));
    EXPECT_EQ(document.Log().Errors(), (std::vector<std::string>{"f: cannot create object (invalid formula)",
                                                                 "Fatal error: model parsing failed"}));

    // The unused formula element itself is dropped, but "a" remains: reading the formula has
    // already marked its names as used.
    CModelDocument unused;
    EXPECT_TRUE(unused.Load("<PARAM id='a'/><FORMULA_PARAM id='f' formula='a + 1'/>", true));
    EXPECT_FALSE(unused.Has("f"));
    EXPECT_TRUE(unused.Has("a"));
}

} // namespace FormulaElementsTest
