// COLLECTION and FOREACH in model documents: the items each builds and their identifiers, counts
// clamped by the document, the "count" parameters that scripts and links move, the identifiers the
// pre-parse marks inside the content, the errors of the elements and of their items, and items
// replayed as a parse of their own (numbers read whatever the locale, files they include).
#include "Wexel/SkinEngine/Model/SkinCollection.h"
#include "Wexel/SkinEngine/Model/SkinModelCollectionItem.h"

#include "SkinEngine/Support/ModelTestSupport.h"
#include "Wexel/DataModel/AppEngine/ModelState.h"
#include "Wexel/DataModel/Collection.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <memory>
#include <string>
#include <vector>

namespace CollectionElementsTest {

using SkinTest::CModelDocument;
using Wexel::AppEngine::CCollectionItemBudget;
using Wexel::AppEngine::CSkinCollectionBase;

// A row gives one document and the two sides of its expected result. The absent list usually names
// the first index past the last item, so a collection that builds one item too many fails the row
// as surely as one that builds too few.
struct CItemsCase {
    const char *name;
    std::string content;
    std::vector<std::string> present;
    std::vector<std::string> absent;
};

TEST(CollectionElements, EachItemCreatesItsObjectsUnderItsOwnIdentifier) {
    // The clamps show in the numbers: count 10 with max_count 4 gives items 0 to 3, min_count 2
    // with no count gives items 0 and 1, and a minimum of 5 against a maximum of 1 gives one item,
    // so the maximum wins. A negative count leaves no items, yet 'band' itself exists. A FOREACH
    // over sources of 4 and 2 items builds 2, the shorter source's count.
    const std::vector<CItemsCase> cases = {
        {"count",
         "<COLLECTION id='band' count='3'><PARAM id='$item_id$.gain'/></COLLECTION>",
         {"band", "band[0].gain", "band[1].gain", "band[2].gain", "band[2].gain.max"},
         {"band[3].gain", "band[].gain"}},
        {"max_count",
         "<COLLECTION id='band' count='10' max_count='4'><PARAM id='$item_id$.gain'/></COLLECTION>",
         {"band[3].gain"},
         {"band[4].gain"}},
        {"min_count",
         "<COLLECTION id='band' min_count='2'><PARAM id='$item_id$.gain'/></COLLECTION>",
         {"band[1].gain"},
         {"band[2].gain"}},
        {"min above max",
         "<COLLECTION id='band' min_count='5' max_count='1'><PARAM id='$item_id$.gain'/></COLLECTION>",
         {"band[0].gain"},
         {"band[1].gain"}},
        {"negative",
         "<COLLECTION id='band' count='-3' min_count='-5'><PARAM id='$item_id$.gain'/></COLLECTION>",
         {"band"},
         {"band[0].gain", "band[-1].gain"}},
        {"item_name",
         "<COLLECTION id='band' count='2' item_name='row'><PARAM id='$row$.gain'/></COLLECTION>",
         {"band[0].gain", "band[1].gain"},
         {"$row$.gain"}},
        {"nested",
         "<COLLECTION id='band' count='2'><COLLECTION id='$item_id$.slot' count='2' item_name='slot_id'>"
         "<PARAM id='$slot_id$.x'/></COLLECTION></COLLECTION>",
         {"band[0].slot", "band[1].slot", "band[0].slot[1].x", "band[1].slot[1].x"},
         {"band[1].slot[2].x", "band[].slot[0].x"}},
        {"foreach",
         "<COLLECTION id='a' count='4'/><COLLECTION id='b' count='2'/>"
         "<FOREACH id='f' collection_id='a;b'><PARAM id='$item_id$.x' name='$a_item_id$+$b_item_id$'/></FOREACH>",
         {"f", "f[0].x", "f[1].x"},
         {"f[2].x"}},
        {"foreach without id",
         "<COLLECTION id='a' count='2'/><FOREACH collection_id='a'><PARAM id='x$a_item_id$'/></FOREACH>",
         {"xa[0]", "xa[1]"},
         {"xa[2]"}},
        {"foreach over a foreach",
         "<COLLECTION id='a' count='3'/><FOREACH id='f' collection_id='a'/>"
         "<FOREACH id='g' collection_id='f'><PARAM id='$f_item_id$.y'/></FOREACH>",
         {"f[2].y"},
         {"f[3].y"}},
    };
    for (const CItemsCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new document for each row keeps the identifiers of one row, which reuse 'band', 'a'
        // and 'f', from satisfying or breaking the next.
        CModelDocument document;
        EXPECT_TRUE(document.Load(c.content)) << document.Log().Errors().size();
        for (const std::string &id : c.present)
            EXPECT_TRUE(document.Has(id.c_str())) << id;
        for (const std::string &id : c.absent)
            EXPECT_FALSE(document.Has(id.c_str())) << id;
    }
}

TEST(CollectionElements, AForEachItemNamesTheSourcesItemsOfItsIndex) {
    CModelDocument document;
    // The variable for a source's item is the source's identifier followed by _item_id. For f[1]
    // that makes $a_item_id$ expand to a[1] and $b_item_id$ to b[1], and the parameter's name
    // carries both expansions out to where the test can read them.
    ASSERT_TRUE(document.Load("<COLLECTION id='a' count='4'/><COLLECTION id='b' count='2'/>"
                              "<FOREACH id='f' collection_id='a;b'><PARAM id='$item_id$.x' "
                              "name='$a_item_id$+$b_item_id$'/></FOREACH>"));
    EXPECT_STREQ("a[1]+b[1]", document.Param("f[1].x").GetInfo().GetName());
}

TEST(CollectionElements, TheCountParameterBuildsAndDeletesItems) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<PARAM id='master' max='10'/>"
                              "<COLLECTION id='band' count='2' max_count='6'><PARAM id='$item_id$.gain' max='10'/>"
                              "<PARAM_LINK from='master' to='$item_id$.gain'/></COLLECTION>"
                              "<PARAM id='n' max='100' default='2'/><PARAM_LINK from='n' to='band.count'/>",
                              true));
    auto &count = document.Param("band.count");
    // The count parameter takes its range from the element: max_count 6 becomes its maximum, and
    // the count of 2 becomes both its default and its starting value.
    EXPECT_EQ(6.0, count.GetInfo().GetMax());
    EXPECT_EQ(2.0, count.GetInfo().GetDefault());
    EXPECT_EQ(2.0, count.GetValue());
    struct CStep {
        double count;
        int items;
    };
    // The steps grow, shrink to one, empty the collection and grow again, so items are also
    // rebuilt after all of them were deleted.
    for (const CStep step : {CStep{5, 5}, CStep{1, 1}, CStep{0, 0}, CStep{3, 3}}) {
        SCOPED_TRACE(step.count);
        count.SetValue(step.count);
        EXPECT_EQ(step.items, static_cast<int>(count.GetValue()));
        // All six indices that max_count allows are checked after each step. At a count of 3,
        // items 0 to 2 must exist and 3 to 5 must be gone, which catches both leftovers and gaps.
        for (int i = 0; i < 6; ++i) {
            const std::string id = "band[" + std::to_string(i) + "].gain";
            EXPECT_EQ(i < step.items, document.Has(id.c_str())) << id;
        }
        // Item 0 is deleted at the step to 0 and built anew at the step to 3. Writing master
        // afterwards shows that the rebuilt item got a working link of its own.
        document.Param("master").SetValue(step.count);
        // At a count of 0 there is no band[0].gain to read, so only the steps with items check the
        // link.
        if (step.items > 0) {
            EXPECT_EQ(step.count, document.Param("band[0].gain").GetValue()) << "the items' links follow";
        }
    }
    // n ranges up to 100 and the count up to 6, yet 4 arrives as 4: the link carries the plain
    // value, not its share of the range.
    document.Param("n").SetValue(4);
    EXPECT_TRUE(document.Has("band[3].gain"));
    EXPECT_FALSE(document.Has("band[4].gain")) << "a link moves the count too";
}

TEST(CollectionElements, AForEachCountFollowsItsSourcesAndReadsOnly) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<COLLECTION id='a' count='3' exposed='true'><PARAM id='$item_id$.v' max='1'/>"
                              "</COLLECTION><FOREACH id='f' collection_id='a' exposed='true'><PARAM_LINK "
                              "from='$a_item_id$.v' to='$item_id$.v'/><PARAM id='$item_id$.v' max='1'/></FOREACH>",
                              true));
    // This pointer is kept and read again after a.count changes, so the FOREACH must keep the same
    // count parameter while its items come and go.
    const auto *count = document.Objects().GetConstParam("f.count", true);
    ASSERT_NE(nullptr, count);
    // Read-only here means that the identifier yields no writable interface at all, not that
    // writes to it are ignored.
    EXPECT_EQ(nullptr, document.Objects().GetParam("f.count", false));
    EXPECT_EQ(3.0, count->GetValue());
    // Lowering the source from 3 items to 1 has to take f[1] and f[2] along, because their links
    // start at a[1].v and a[2].v, which are deleted.
    document.Param("a.count").SetValue(1);
    EXPECT_EQ(1.0, count->GetValue());
    EXPECT_FALSE(document.Has("f[1].v"));
    // In the item's content the link stands before the parameter it feeds, so the order of the two
    // elements must not matter when an item is built.
    document.Param("a[0].v").SetValue(1);
    EXPECT_EQ(1.0, document.Param("f[0].v").GetValue());
    // Growing to 4 passes the initial count of 3, so f[3].v belongs to an item that did not exist
    // when the document was loaded.
    document.Param("a.count").SetValue(4);
    EXPECT_TRUE(document.Has("f[3].v"));
}

TEST(CollectionElements, ThePreParseMarksTheIdentifiersItemsUse) {
    CModelDocument document;
    // The second argument turns the pre-parse on, and objects that nothing refers to are then left
    // out. master is declared after the collection and named only by the link inside its content,
    // so it survives only if the pre-parse looks into that content with the item names expanded.
    ASSERT_TRUE(document.Load("<COLLECTION id='band' count='2'><PARAM id='$item_id$.gain' max='1'/>"
                              "<PARAM id='$item_id$.unused'/><PARAM_LINK from='master' to='$item_id$.gain'/>"
                              "</COLLECTION><PARAM id='master' max='1'/><PARAM id='other'/>",
                              true));
    for (const char *id : {"master", "band[0].gain", "band[1].gain"})
        EXPECT_TRUE(document.Has(id)) << id;
    // band.count is missing although the collection exists, since nothing names it. Tests that
    // load with the pre-parse and then move a count therefore link to it or mark the collection
    // exposed or persistent.
    for (const char *id : {"band[0].unused", "other", "band.count"})
        EXPECT_FALSE(document.Has(id)) << id;
    document.Param("master").SetValue(0.5);
    EXPECT_EQ(0.5, document.Param("band[1].gain").GetValue());
}

TEST(CollectionElements, ElementErrorsAndReferencesThatAreNoCollection) {
    struct CCase {
        const char *content;
        std::vector<std::string> errors;
    };
    // An identifier of the wrong kind and one that does not exist give different messages. In the
    // last row one good source does not save the FOREACH: a single unknown name in the list fails
    // the load.
    const std::vector<CCase> cases = {
        {"<COLLECTION count='2'><PARAM id='x$item_id$'/></COLLECTION>",
         {"Cannot create collection, id field is empty."}},
        {"<FOREACH id='f'><PARAM id='x'/></FOREACH>",
         {"Cannot create \"foreach\" collection, collection_id field is empty."}},
        {"<PARAM id='p'/><FOREACH id='f' collection_id='p'/>",
         {"p: Unknown read only collection identifier (wrong object type)."}},
        {"<COLLECTION id='a'/><FOREACH collection_id='a;none'/>",
         {"none: Unknown identifier (object does not exist)."}},
    };
    for (const CCase &c : cases) {
        SCOPED_TRACE(c.content);
        CModelDocument document;
        EXPECT_FALSE(document.Load(c.content));
        std::vector<std::string> expected = c.errors;
        // Every failed load ends with this line. Comparing the whole list, and not searching it,
        // also catches an error that is reported twice or followed by others.
        expected.push_back("Fatal error: model parsing failed");
        EXPECT_EQ(expected, document.Log().Errors());
        EXPECT_FALSE(document.Has("x")) << "a refused element's content creates nothing";
        EXPECT_FALSE(document.Has("x[0]"));
    }
}

TEST(CollectionElements, AnItemsErrorsAreReportedUnderItsNameAndFailTheBuild) {
    CModelDocument document;
    // The count is 2 but the faulty link is reported once, under band[] with an empty index, and
    // not again for band[0] and band[1].
    EXPECT_FALSE(document.Load("<COLLECTION id='band' count='2'><PARAM id='$item_id$.gain'/>"
                               "<PARAM_LINK from='missing' to='$item_id$.gain'/></COLLECTION>"));
    const std::vector<std::string> expected = {"band[]: missing: Unknown identifier (object does not exist).",
                                               "Fatal error: model parsing failed"};
    EXPECT_EQ(expected, document.Log().Errors());
}

TEST(CollectionElements, AnItemBuiltLaterReportsItsErrorsToTheModelsLog) {
    CModelDocument document;
    // The sources for the empty index and for items 0 and 1 are all declared, so the load passes.
    // Only src.band[2] is lacking, which first matters when the count reaches 3.
    ASSERT_TRUE(document.Load("<PARAM id='src.band[]'/><PARAM id='src.band[0]'/><PARAM id='src.band[1]'/>"
                              "<COLLECTION id='band' count='2'><PARAM id='$item_id$.gain'/>"
                              "<PARAM_LINK from='src.$item_id$' to='$item_id$.gain'/></COLLECTION>"));
    document.Log().Clear();
    document.Param("band.count").SetValue(3);
    // The failed link does not undo the item: the parameter created beside it stays, unlike at
    // load, where the same error fails the whole document.
    EXPECT_TRUE(document.Has("band[2].gain")) << "the item is kept";
    const std::vector<std::string> expected = {"band[2]: src.band[2]: Unknown identifier (object does not exist)."};
    EXPECT_EQ(expected, document.Log().Errors());
}

TEST(CollectionElements, ACountRaisedFarBeyondReasonBuildsAtMostTheLimit) {
    CModelDocument document;
    ASSERT_TRUE(document.Load("<COLLECTION id='band'><PARAM id='$item_id$.gain'/></COLLECTION>"));
    document.Log().Clear();
    // Both values lie beyond the limit and differ from each other, so the second is a real change
    // that is held as well. The single warning, naming the first value, shows that holding is not
    // reported each time.
    document.Param("band.count").SetValue(static_cast<double>(INT_MAX));
    document.Param("band.count").SetValue(static_cast<double>(INT_MAX) - 1);
    EXPECT_EQ((std::vector<std::string>{"band: count 2147483647 held at 256: a collection holds 0 to 256 items"}),
              document.Log().Warnings())
        << "once";
    const int limit = CSkinCollectionBase::kMaxCount;
    EXPECT_EQ(static_cast<double>(limit), document.Param("band.count").GetValue());
    // The limit is a number of items, so the last index is one less: with 256 items band[255]
    // exists and band[256] does not.
    EXPECT_TRUE(document.Has(("band[" + std::to_string(limit - 1) + "].gain").c_str()));
    EXPECT_FALSE(document.Has(("band[" + std::to_string(limit) + "].gain").c_str()));
    document.Param("band.count").SetValue(0);
    EXPECT_FALSE(document.Has("band[0].gain"));
}

TEST(CollectionElements, NestedCollectionsBuildNoMoreItemsThanTheDocumentsBudget) {
    CModelDocument document;
    // The first number bounds the items and the second the elements they expand to; the second is
    // large enough here to play no part. The budget has to be set before the load that spends it.
    document.Factory().SetCollectionItemBudget(std::make_shared<CCollectionItemBudget>(10, 100000));
    EXPECT_FALSE(document.Load("<COLLECTION id='a' count='4' exposed='true'><COLLECTION id='$item_id$.b' count='4' "
                               "item_name='j'><PARAM id='$j$.x'/></COLLECTION></COLLECTION>"));
    // Each outer item costs five: itself and its four inner ones. a[0] and a[1] use up all 10, so
    // a[2] is refused, and a[3] is left out without a message of its own.
    const std::vector<std::string> expected = {"a[2]: not built: the document's collections hold 10 items at most",
                                               "Fatal error: model parsing failed"};
    EXPECT_EQ(expected, document.Log().Errors());
    for (const char *id : {"a[0].b[3].x", "a[1].b[3].x"})
        EXPECT_TRUE(document.Has(id)) << id;
    for (const char *id : {"a[2].b", "a[2].b[0].x", "a[3].b"})
        EXPECT_FALSE(document.Has(id)) << id;
    // Going down to one outer item leaves 5 of 10 in use, and a[1] needs the other 5 again.
    // Without the return of deleted items' share it would be refused.
    document.Param("a.count").SetValue(1);
    document.Param("a.count").SetValue(2);
    EXPECT_TRUE(document.Has("a[1].b[3].x")) << "deleted items give their room back";
}

TEST(CollectionElements, ACountTheDocumentGivesBeyondTheLimitIsReportedAsHeld) {
    CModelDocument document;
    // The minimum of -5 lets -3 through, so it is the collection's own range of 0 to 256 that
    // holds it. This is a warning only, and the load succeeds.
    ASSERT_TRUE(document.Load("<COLLECTION id='band' count='-3' min_count='-5'><PARAM id='$item_id$.gain'/>"
                              "</COLLECTION>"));
    EXPECT_EQ((std::vector<std::string>{"band: count -3 held at 0: a collection holds 0 to 256 items"}),
              document.Log().Warnings());
}

// Each item's parse had the whole document's element limit: 1,024 items built 128,000 objects.
// The items' parses share one parse's limits.
TEST(CollectionElements, ItemsTogetherParseNoMoreElementsThanTheDocumentsBudget) {
    CModelDocument document;
    document.Factory().SetCollectionItemBudget(std::make_shared<CCollectionItemBudget>(1000, 50));
    // Each item has six parameters, so items 0 to 7 take 48 of the 50 elements. band[8] starts
    // with two left and is cut short, while band[9] finds none and is not begun, hence the two
    // different messages.
    EXPECT_FALSE(document.Load("<COLLECTION id='band' count='10' exposed='true'><PARAM id='$item_id$.a'/>"
                               "<PARAM id='$item_id$.b'/><PARAM id='$item_id$.c'/><PARAM id='$item_id$.d'/>"
                               "<PARAM id='$item_id$.e'/><PARAM id='$item_id$.f'/></COLLECTION>"));
    const std::vector<std::string> expected = {
        "band[8]: 'PARAM': the document expands to more than 50 elements; the rest of it is skipped",
        "band[9]: not built: the document's collection items expand to more than 50 elements together",
        "Fatal error: model parsing failed"};
    EXPECT_EQ(expected, document.Log().Errors());
    EXPECT_TRUE(document.Has("band[7].f"));
    EXPECT_FALSE(document.Has("band[8].f"));
    EXPECT_FALSE(document.Has("band[9].a"));
    // Two items need 12 elements, which are there only if emptying the collection returned what
    // the first items had used.
    document.Param("band.count").SetValue(0);
    document.Param("band.count").SetValue(2);
    EXPECT_TRUE(document.Has("band[1].f")) << "deleted items give their elements back";
}

TEST(CollectionElements, APersistentCollectionKeepsItsCountAndItsItemsValuesInTheState) {
    const std::string content = "<COLLECTION id='band' count='1' persistent='true'><PARAM id='$item_id$.gain' "
                                "max='1' persistent='true'/></COLLECTION>";
    Wexel::AppEngine::CModelState state;
    {
        CModelDocument document;
        ASSERT_TRUE(document.Load(content, true));
        // The count goes first, because at the document's count of 1 there is no band[2].gain to
        // write to.
        document.Param("band.count").SetValue(3);
        document.Param("band[2].gain").SetValue(0.5);
        document.Model().StoreState(state);
    }
    CModelDocument restored;
    ASSERT_TRUE(restored.Load(content, true));
    // This guards the checks below: the document alone builds one item, so a band[2] found later
    // can only come from the state.
    ASSERT_FALSE(restored.Has("band[2].gain"));
    // The value of band[2].gain has no object to go to until the count is back at 3, so the
    // restore must end with both in place.
    restored.Model().RestoreState(state, false);
    ASSERT_TRUE(restored.Has("band[2].gain"));
    EXPECT_EQ(0.5, restored.Param("band[2].gain").GetValue());
}

TEST(CollectionElements, ItemsIncludeFilesAndSeeTheirItemVariablesThere) {
    SkinTest::CSkinFolder folder("collection-include");
    folder.Write("parts/band.xml", "<BAND><PARAM id='$item_id$.gain' max='1' default='0.25'/>"
                                   "<PARAM_LINK from='master' to='$item_id$.gain'/></BAND>");
    // The model is a real file here because the INCLUDE path is relative: parts/band.xml lies in a
    // folder beside model.xml.
    const std::string model =
        folder.Write("model.xml", "<MODEL><PARAM id='master' max='1' default='0.25'/><COLLECTION id='band' "
                                  "count='2'><INCLUDE file='parts/band.xml'/></COLLECTION></MODEL>");
    // With the pre-parse on, master is referred to only from inside the included file, so it is
    // kept only if the pre-parse follows includes within an item too.
    for (bool prePass : {false, true}) {
        SCOPED_TRACE(prePass);
        CModelDocument document;
        ASSERT_TRUE(document.Factory().ParseModel(model.c_str(), prePass));
        ASSERT_TRUE(document.Has("band[1].gain"));
        EXPECT_EQ(0.25, document.Param("band[1].gain").GetValue());
        document.Param("master").SetValue(0.75);
        EXPECT_EQ(0.75, document.Param("band[0].gain").GetValue());
    }
}

// A host may run in a locale whose decimal separator is a comma: items read the document's numbers
// with a point as the document's own parse does.
TEST(CollectionElements, ItemsReadNumbersWithAPointInAnyLocale) {
    const char *previous = std::setlocale(LC_ALL, nullptr);
    // The string returned by setlocale may be overwritten by later calls, so the name is copied
    // before the loop tries others.
    const std::string saved = previous ? previous : "C";
    const char *const locales[] = {"German_Germany.1252", "de_DE.UTF-8", "de_DE", "fr_FR.UTF-8"};
    const char *chosen = nullptr;
    // A successful call already switches the process to that locale, so the loop stops there. A
    // failed one changes nothing, which is why the skip below has nothing to restore.
    for (const char *name : locales)
        if (std::setlocale(LC_ALL, name)) {
            chosen = name;
            break;
        }
    if (!chosen)
        GTEST_SKIP() << "no locale with a decimal comma here";
    CModelDocument document;
    // The result is stored, not asserted, since a failed ASSERT returns from the test and would
    // leave the foreign locale set for the tests that follow.
    const bool loaded = document.Load("<PARAM id='n' max='8'/><COLLECTION id='band' count='1'>"
                                      "<VARIABLE id='quarter' formula='1/4'/>"
                                      "<PARAM id='$item_id$.a' max='1' default='0.5'/><PARAM id='$item_id$.b' "
                                      "max='1' default='$quarter$'/></COLLECTION>");
    double a = -1.0;
    double b = -1.0;
    if (loaded) {
        // band[1] is built now, from the recorded content and under the comma locale. '0.5' must
        // not stop at the point and become 0, and the 1/4 of $quarter$ passes through text, so it
        // has to be written and read with the same separator.
        document.Param("band.count").SetValue(2);
        a = document.Param("band[1].a").GetValue();
        b = document.Param("band[1].b").GetValue();
    }
    std::setlocale(LC_ALL, saved.c_str());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(0.5, a);
    EXPECT_EQ(0.25, b);
}

} // namespace CollectionElementsTest
