// The script object model: skin ids as global variables of generated classes in "Wx", proxies at
// their offsets, collections indexed as their items change, and event subscriptions.
#include "Wexel/SkinEngine/Script/ASCollectionProxy.h"
#include "Wexel/SkinEngine/Script/ASEventProviderProxy.h"
#include "Wexel/SkinEngine/Script/ASProxyBlock.h"

#include "SkinEngine/Script/ScriptObjectsFixture.h"

namespace ScriptObjectModelTest {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;

// Gives the suite its name; each test gets a fresh dictionary and engine from the fixture.
class ScriptObjectModel : public ScriptTest::ScriptObjects {};

// Dots in an id make members: dsp.gain and dsp.mix become two properties of one generated class,
// whose instance is the global dsp, while the undotted gain is a plain Wx::Param. An id that is
// both an object and a prefix, such as fx with fx.amount, gets a class that is still callable as
// fx().
TEST_F(ScriptObjectModel, SkinIdsBecomeGlobalsOfGeneratedClasses) {
    AddParam("dsp.gain");
    AddParam("dsp.mix");
    AddParam("gain");
    AddParam("preset.default");
    AddObject<IConstAction>("fx", new CAction());
    AddParam("fx.amount");
    AddParam("deep.eq.low.freq");
    Bind();
    const std::string dsp = GlobalDeclaration("dsp");
    EXPECT_EQ(0u, dsp.rfind("Wx::_Object_Class", 0)) << dsp;
    EXPECT_EQ("Wx::Param gain", GlobalDeclaration("gain"));
    EXPECT_EQ(0u, GlobalDeclaration("fx").rfind("Wx::_Action_Class", 0)) << GlobalDeclaration("fx");
    // The declaration reads "type name", so the text before the space is the type to look up.
    asITypeInfo *type = m_engine->GetEngine().GetEngine()->GetTypeInfoByDecl(dsp.substr(0, dsp.find(' ')).c_str());
    ASSERT_NE(type, nullptr);
    ASSERT_EQ(2u, type->GetPropertyCount());
    EXPECT_STREQ("Wx::Param gain", type->GetPropertyDeclaration(0, true));
    EXPECT_STREQ("Wx::Param mix", type->GetPropertyDeclaration(1, true));
    // The member default is reached as defaultValue, because default is a reserved word in
    // AngelScript.
    EXPECT_TRUE(Run("dsp.gain = 0.5; dsp.mix = dsp.gain * 2; gain = dsp.mix + 1;"
                    "preset.defaultValue = 3; fx.amount = 4; fx(); deep.eq.low.freq = 5;"))
        << Messages();
    // Read back from the dictionary, the values show that the script wrote to the native
    // parameters: mix is 0.5 * 2 = 1 and gain is 1 + 1 = 2.
    EXPECT_EQ(0.5, m_dictionary.GetParam("dsp.gain", false)->GetValue());
    EXPECT_EQ(1.0, m_dictionary.GetParam("dsp.mix", false)->GetValue());
    EXPECT_EQ(2.0, m_dictionary.GetParam("gain", false)->GetValue());
    EXPECT_EQ(3.0, m_dictionary.GetParam("preset.default", false)->GetValue());
    EXPECT_EQ(4.0, m_dictionary.GetParam("fx.amount", false)->GetValue());
    EXPECT_EQ(5.0, m_dictionary.GetParam("deep.eq.low.freq", false)->GetValue());
}

// The bad ids have an empty part, an unclosed index and text after an index. Bind also compiles,
// so none of them may break the declarations of the rest.
TEST_F(ScriptObjectModel, MalformedIdsAreLeftOutFromTheBadPart) {
    AddParam("good");
    AddParam("a..b");
    AddParam("c[1");
    AddParam("d[1]x.y");
    Bind();
    EXPECT_EQ("Wx::Param good", GlobalDeclaration("good"));
    EXPECT_TRUE(Run("good = 1;")) << Messages();
}

TEST_F(ScriptObjectModel, CollectionsAreIndexedAsTheirItemsChange) {
    ScriptTest::CTestCollection &bands = AddCollection("bands", "freq", 4);
    Bind("Wx::Param@ kept;");
    // Items get 0, 10, 20 and 30, and kept holds a handle to the last one's proxy past the shrink
    // below.
    ASSERT_TRUE(Run("for (uint i = 0; i < 4; ++i) bands[i].freq = 10 * i; @kept = bands[3].freq;")) << Messages();
    EXPECT_EQ(30, bands.Item(3).GetValue());
    bands.SetCount(2);
    struct CCase {
        const char *script;
        const char *exception;
    };
    // uint(-1) is the largest index, so the bounds check can't be passed by wrapping round. The
    // handle in kept outlives its item and must raise an exception, not reach the deleted
    // parameter.
    const CCase shrunk[] = {
        {"bands[2].freq = 1;", "Index out of bounds"},
        {"bands[uint(-1)].freq = 1;", "Index out of bounds"},
        {"kept = 1;", "Dead object access"},
    };
    for (const CCase &c : shrunk) {
        // Cleared so that an exception of the previous case can't satisfy this one.
        m_log.Clear();
        EXPECT_FALSE(Run(c.script)) << c.script;
        EXPECT_TRUE(m_log.Contains(std::string("E: Exception: ") + c.exception)) << c.script << "\n" << Messages();
    }
    EXPECT_TRUE(Run("bands[1].freq = 11;"));
    EXPECT_EQ(11, bands.Item(1).GetValue());
    bands.SetCount(6);
    EXPECT_TRUE(Run("bands[5].freq = 55; bands[0].freq = 1;")) << Messages();
    EXPECT_EQ(55, bands.Item(5).GetValue());
    EXPECT_EQ(1, bands.Item(0).GetValue());
}

TEST_F(ScriptObjectModel, NewItemsAreUninitializedUntilTheChangeEnds) {
    AddCollection("bands", "freq", 2);
    Bind();
    // The collection is the skin's one top-level object, so its proxy lies at offset 0. The cast
    // is unchecked; the kind is asserted before the pointer is used as a collection.
    auto *collection =
        static_cast<AppEngineAngelScript::CASCollectionProxy *>(m_engine->GetObjectModel().GetBlock()->FindProxyAt(0));
    ASSERT_NE(collection, nullptr);
    ASSERT_EQ(AppEngineAngelScript::kCollectionProxy, collection->GetKind());
    // Called directly, without the collection's changed event, this leaves the proxy in the middle
    // of a change: index 2 is within the count but has no item yet.
    collection->SetElementCount(3);
    EXPECT_FALSE(Run("bands[2].freq = 1;"));
    EXPECT_TRUE(m_log.Contains("E: Exception: Uninitialized element at Index")) << Messages();
}

TEST_F(ScriptObjectModel, EventsCallTheirSubscribersWhileAScriptRuns) {
    CCaptureParam &level = AddParam("level");
    AddEvent("changed", level.GetValueChangedEventProvider());
    CCaptureParam &count = AddParam("count");
    // Steps of 1, 10 and 100 let the sum tell which subscribers ran and how often.
    Bind("class Listener { double step; Listener(double s) { step = s; } void OnChanged() { count += step; } }\n"
         "Listener a(1); Listener b(100);\n"
         "void Ten() { count += 10; }");
    ASSERT_TRUE(Run("changed += Ten; changed += Ten; changed += Wx::CallbackFunc(b.OnChanged);"
                    "changed += Wx::CallbackFunc(a.OnChanged);"))
        << Messages();
    // A change made by native code alone runs no script.
    level.SetValue(0.5);
    EXPECT_EQ(0, count.GetValue());
    // A change made by a script runs every subscription in order, nested, before the script goes on.
    EXPECT_TRUE(Run("level = 1; count *= 2;")) << Messages();
    // Setting level adds 10 + 10 + 100 + 1 = 121 before the next statement doubles it to 242;
    // callbacks run after the script would leave 121.
    EXPECT_EQ(242, count.GetValue());
    // Removing b's delegate leaves a's, subscribed later with the same method; each -= takes one
    // subscription of a function.
    EXPECT_TRUE(Run("changed -= Wx::CallbackFunc(b.OnChanged); changed -= Ten; count = 0; level = 2;")) << Messages();
    // One Ten and a's delegate remain: 10 + 1.
    EXPECT_EQ(11, count.GetValue());
    EXPECT_TRUE(Run("changed -= Ten; changed -= Wx::CallbackFunc(a.OnChanged); changed -= Ten; count = 0; level = 3;"))
        << Messages();
    // The third removal of Ten finds no subscription and does nothing, so the script still runs to
    // its end.
    EXPECT_EQ(0, count.GetValue());
}

TEST_F(ScriptObjectModel, EventsOfAGoneSkinRaiseDeadObjectAccess) {
    CCaptureParam &level = AddParam("level");
    AddEvent("changed", level.GetValueChangedEventProvider());
    Bind("Wx::Event@ kept; void Ten() {}");
    ASSERT_TRUE(Run("@kept = changed; kept += Ten;")) << Messages();
    // Drops the object model while the script's handle and the native event provider both live on.
    m_engine->GetObjectModel().Reset();
    for (const char *script : {"kept += Ten;", "kept -= Ten;"}) {
        m_log.Clear();
        EXPECT_FALSE(Run(script)) << script;
        EXPECT_TRUE(m_log.Contains("E: Exception: Dead object access")) << script << "\n" << Messages();
    }
    // The provider still notifies here; the dropped subscription must not be reached through it.
    level.SetValue(1);
}

} // namespace ScriptObjectModelTest
