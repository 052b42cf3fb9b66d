// The elements that create objects and links: the exact error of each element, the values the
// objects start with, groups and their aliases, and the persistence and exposure lists.
#include "Wexel/DataModel/ObjectsGroup.h"
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureCustomProperty.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

#include "SkinEngine/Support/ModelTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ObjectElementsTest {

using SkinTest::CModelDocument;

TEST(ElementErrors, EachElementReportsWhatIsMissing) {
    struct CCase {
        const char *content;
        // The errors in the order they are written, without the closing fatal error, which the
        // loop appends to the list of each case.
        std::vector<std::string> errors;
    };
    // A missing id and an empty one give the same message, as the first two PARAM cases show. When
    // both ends of a link or connection are missing, one error is written: STRING_LINK names its
    // to attribute and PARAM_CONNECTION its id2. In the list 'a;;a' the empty middle part is
    // looked up like any other identifier, so its message begins with nothing before the colon.
    // The CURVE_VALUE_PARAM with its two identifiers swapped reports both, curve first, so one
    // failed lookup does not hide the next.
    const std::vector<CCase> cases = {
        {"<PARAM/>", {"Cannot create parameter, id field is empty."}},
        {"<PARAM id=''/>", {"Cannot create parameter, id field is empty."}},
        {"<CURVE/>", {"Cannot create curve, id field is empty."}},
        {"<SURFACE/>", {"Cannot create surface, id field is empty."}},
        {"<STRING/>", {"Cannot create string, id field is empty."}},
        {"<PROPERTY/>", {"Cannot create property, id field is empty."}},
        {"<GROUP/>", {"Cannot create group, id field is empty."}},
        {"<PARAM id='a'/><GROUP id='g' object_ids='a;a' object_aliases=';y'/>",
         {"Cannot create group with empty alias."}},
        {"<CURVE_VALUE_PARAM x_param_id='x'/>", {"Cannot create curve, id field is empty."}},
        {"<CURVE id='c'/><CURVE_VALUE_PARAM id='v' curve_id='c'/>", {"Cannot create curve, an id field is missing."}},
        {"<SURFACE_VALUE_PARAM/>", {"Cannot create surface, id field is empty."}},
        {"<SURFACE id='s'/><PARAM id='x'/><SURFACE_VALUE_PARAM id='v' surface_id='s' x_param_id='x'/>",
         {"Cannot create surface, an id field is missing."}},
        {"<FORMULA_PARAM formula='1'/>", {"Cannot create param, id field is empty."}},
        {"<FORMULA_PARAM id='f'/>", {"Cannot create param, invalid formula."}},
        {"<FORMULA_PARAM id='f' formula='1 +'/>", {"Cannot create param, invalid formula."}},
        {"<FORMULA_CURVE formula='x'/>", {"Cannot create curve, id field is empty."}},
        {"<FORMULA_CURVE id='f' formula='x * ('/>", {"Cannot create curve, invalid formula."}},
        {"<FORMULA_SURFACE id=''/>", {"Cannot create surface, id field is empty."}},
        {"<FORMULA_SURFACE id='f' formula=')'/>", {"Cannot create surface, invalid formula."}},
        {"<PARAM_LINK from='a'/>", {"PARAM_LINK: invalid link, missing to attribute."}},
        {"<PARAM_LINK to='a'/>", {"PARAM_LINK: invalid link, missing from attribute."}},
        {"<STRING_LINK/>", {"STRING_LINK: invalid link, missing to attribute."}},
        {"<CURVE_MULTI_LINK from='a;b'/>", {"CURVE_MULTI_LINK: invalid link, missing to attribute."}},
        {"<PARAM_CONNECTION id2='a'/>", {"PARAM_CONNECTION: invalid connection, missing id1 attribute."}},
        {"<PARAM_CONNECTION/>", {"PARAM_CONNECTION: invalid connection, missing id2 attribute."}},
        {"<PARAM id='a'/><PARAM id='b'/><PARAM_LINK from='a' to='b' formula='x +'/>",
         {"Cannot create curve for link, invalid formula."}},
        {"<PARAM id='a'/><PARAM id='b'/><PARAM_MULTI_LINK from='a' to='b' formula='('/>",
         {"Cannot create curve for link, invalid formula."}},
        {"<PARAM id='a'/><STRING id='s'/><PARAM_LINK from='a' to='s'/>",
         {"s: Unknown parameter identifier (wrong object type)."}},
        {"<PARAM id='a'/><PARAM_MULTI_LINK from='a;;a' to='a'/>", {": Unknown identifier (object does not exist)."}},
        {"<CURVE id='c'/><PARAM id='x'/><CURVE_VALUE_PARAM id='v' curve_id='x' x_param_id='c'/>",
         {"x: Unknown read only curve identifier (wrong object type).",
          "c: Unknown read only parameter identifier (wrong object type)."}},
        {"<PARAM id='a'/><GROUP id='g' object_ids='a;b'/>", {"b: Unknown identifier (object does not exist)."}},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.content);
        // A fresh document for each case keeps the identifiers and messages of one case out of the
        // next; several cases use the same id.
        CModelDocument document;
        EXPECT_FALSE(document.Load(c.content));
        // Copied because the cases are const and the fatal error has to be added at the end.
        std::vector<std::string> expected = c.errors;
        expected.push_back("Fatal error: model parsing failed");
        // Comparing whole vectors checks the text, the order and the number of errors, so an extra
        // message fails the case as surely as a missing one.
        EXPECT_EQ(document.Log().Errors(), expected);
    }
}

TEST(ObjectElements, ObjectsStartAtTheirDefaults) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='p' min='-5' max='5' default='2' name='Gain' unit='dB' comment='c'/>"
                              "<PARAM id='q' min='1' max='5'/>"
                              "<CURVE id='c' x_max='10' y_min='-1' y_max='1' y_default='0.5' y_name='Level'/>"
                              "<SURFACE id='s' z_max='4' z_default='3'/>"
                              "<STRING id='t' default='hello' name='Title'/><STRING id='u'/>"
                              "<PROPERTY id='r' name='Prop'/>"));
    const auto &p = document.Param("p");
    // The default of 2 lies inside the range of -5 to 5 and is taken as it is.
    EXPECT_EQ(p.GetValue(), 2);
    EXPECT_STREQ(p.GetInfo().GetName(), "Gain");
    EXPECT_STREQ(p.GetInfo().GetUnit(), "dB");
    EXPECT_STREQ(p.GetInfo().GetComment(), "c");
    // No default is given, so the parameter starts at its minimum of 1; zero would lie outside its
    // range of 1 to 5.
    EXPECT_EQ(document.Param("q").GetValue(), 1);
    const auto *curve = document.Objects().GetConstCurve("c", false);
    // The pointer is dereferenced in the lines below, so a failed lookup has to end the test here.
    ASSERT_NE(curve, nullptr);
    // A new curve is flat at y_default: any x within the axis, here 7 of 10, gives 0.5.
    EXPECT_EQ(curve->GetValue().Compute(7), 0.5);
    EXPECT_EQ(curve->GetInfo().GetXAxis().GetMax(), 10);
    EXPECT_STREQ(curve->GetInfo().GetYAxis().GetName(), "Level");
    // The surface is likewise constant at z_default, so the point (1, 2) is an arbitrary choice.
    EXPECT_EQ(document.Objects().GetConstSurface("s", false)->GetValue().Compute(1, 2), 3);
    EXPECT_STREQ(document.Objects().GetConstString("t", false)->GetValue(), "hello");
    // A string without a default holds an empty text and not a null pointer; EXPECT_STREQ would
    // tell the two apart.
    EXPECT_STREQ(document.Objects().GetConstString("u", false)->GetValue(), "");
    EXPECT_STREQ(document.Objects().GetConstCustomProperty("r", false)->GetInfo().GetName(), "Prop");
}

TEST(ObjectElements, GroupMembersTakeTheirAliasesInOrder) {
    CModelDocument document;
    // The group stands before the objects it names, so its members can be resolved only after the
    // later elements have been read. There are three identifiers but two aliases, which leaves the
    // last member without one.
    ASSERT_TRUE(document.Load("<GROUP id='g' object_ids='a;b;c' object_aliases='x;y'/>"
                              "<PARAM id='a'/><STRING id='b'/><PARAM id='c'/>"));
    auto *group = Wexel::Runtime::GetInterface<Wexel::DataModel::IConstObjectsGroup>(*document.Objects().Find("g"));
    ASSERT_NE(group, nullptr);
    const auto &members = group->GetObjects();
    // Aliases pair with identifiers by position: a becomes x and b becomes y. For c no alias is
    // left, so it keeps its own identifier.
    EXPECT_EQ(members.Find("x"), document.Objects().Find("a"));
    EXPECT_EQ(members.Find("y"), document.Objects().Find("b"));
    EXPECT_EQ(members.Find("c"), document.Objects().Find("c"));
    // An alias replaces the identifier inside the group instead of adding a second name, so a
    // member with an alias cannot be found by its id there.
    EXPECT_EQ(members.Find("a"), nullptr);
}

TEST(ObjectElements, ValueParamsReadTheirCurveAndSurfaceOnceLinked) {
    CModelDocument document;
    // Both value parameters come before the curve, the surface and the parameters they refer to,
    // so the references must be resolved after the whole model has been read.
    ASSERT_TRUE(document.Load("<CURVE_VALUE_PARAM id='v' curve_id='c' x_param_id='x'/>"
                              "<SURFACE_VALUE_PARAM id='w' surface_id='s' x_param_id='x' y_param_id='y'/>"
                              "<CURVE id='c' y_max='10' y_default='4'/><SURFACE id='s' z_max='9' z_default='6'/>"
                              "<PARAM id='x' max='1'/><PARAM id='y' max='1'/>"));
    // The curve is flat at 4 and the surface at 6, so the expected values do not depend on where x
    // and y start.
    EXPECT_EQ(document.Objects().GetConstParam("v", false)->GetValue(), 4);
    EXPECT_EQ(document.Objects().GetConstParam("w", false)->GetValue(), 6);
    // A value parameter is computed, so it answers to the read-only lookup above but not to the
    // writable one. The false argument keeps this expected miss out of the log.
    EXPECT_EQ(document.Objects().GetParam("v", false), nullptr);
}

TEST(ObjectElements, PersistenceListsPreferParamIds) {
    CModelDocument document;
    // The first list carries both attributes, with a different parameter in each, so that the
    // result shows which of them was read.
    ASSERT_TRUE(document.Load("<PARAM id='a'/><PARAM id='b'/><PARAM id='c'/><PARAM id='d'/>"
                              "<PERSISTENT_PARAMS param_ids='a' object_ids='b'/>"
                              "<PERSISTENT_OBJECTS object_ids='c'/><EXPOSED_OBJECTS object_ids='d'/>"));
    const auto &persistent = document.Model().GetPersistentObjects();
    EXPECT_NE(persistent.Find("a"), nullptr);
    // With param_ids present, object_ids of the same element is ignored, so b is not persistent.
    EXPECT_EQ(persistent.Find("b"), nullptr);
    // PERSISTENT_OBJECTS adds to the same collection as PERSISTENT_PARAMS: c joins a there.
    EXPECT_NE(persistent.Find("c"), nullptr);
    // Exposing an object does not make it persistent; the two lists are kept apart, and d is found
    // in the exposed one alone.
    EXPECT_EQ(persistent.Find("d"), nullptr);
    EXPECT_NE(document.Model().GetExposedObjects().Find("d"), nullptr);
}

} // namespace ObjectElementsTest
