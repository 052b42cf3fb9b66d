// The script proxies of data-model objects: kinds, the operators of each script type, implicit
// casts, no capture around script writes, and "Dead object access" once the skin is gone.
#include "Wexel/DataModel/Objects/CaptureCurve.h"
#include "Wexel/DataModel/Objects/CaptureString.h"
#include "Wexel/DataModel/Objects/CaptureSurface.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"
#include "Wexel/SkinEngine/Script/ASProxyBase.h"
#include "Wexel/SkinEngine/Script/ASProxyBlock.h"
#include "Wexel/SkinEngine/Script/ASProxyKind.h"

#include "SkinEngine/Script/ScriptObjectsFixture.h"

namespace ScriptProxiesTest {

using namespace Wexel;
using namespace Wexel::DataModel::Objects;
using namespace Wexel::AppEngineAngelScript;
class ScriptProxies : public ScriptTest::ScriptObjects {};

// A line through the origin, so the expected results are easy to work out: slope 3 gives 6 at 2
// and 15 at 5.
class CLine : public Math::IFunction {
public:
    explicit CLine(double slope) : m_slope(slope) {}
    double Compute(double x) const override { return m_slope * x; }
    // The caller owns the new copy.
    IFunction *Clone() const override { return new CLine(m_slope); }
    const char *GetTypeID() const override { return "{B61C0F9E-3D57-4C7D-9F1A-6A0C5E2B7D11}"; }
    bool SerializeTo(Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Serialization::IReadDataStream &) override { return true; }

private:
    double m_slope;
};

class CProduct : public Math::IBinaryFunction {
public:
    double Compute(double x, double y) const override { return x * y; }
    IBinaryFunction *Clone() const override { return new CProduct(); }
    const char *GetTypeID() const override { return "{0E4C8D7A-92B1-4F0E-8C55-3A7D2E9B1C44}"; }
    bool SerializeTo(Serialization::IWriteDataStream &) const override { return true; }
    bool DeSerializeFrom(const Serialization::IReadDataStream &) override { return true; }
};

// The kind follows the interface under which an object is exposed, not its class: the same
// CCaptureParam is a Param through ICaptureParam and a ConstParam through its const interface. The
// objects live on the stack, so they are wrapped with 0, where the fixture passes 1 for those the
// dictionary is to own.
TEST(ScriptProxyKinds, AWritableObjectIsOfItsWritableKind) {
    CCaptureParam param;
    std::unique_ptr<Runtime::IDynamicObject> writable(
        Runtime::MakeDynamicObject(static_cast<ICaptureParam *>(&param), 0));
    std::unique_ptr<Runtime::IDynamicObject> readOnly(
        Runtime::MakeDynamicObject(static_cast<IConstCaptureParam *>(&param), 0));
    CCaptureString text;
    std::unique_ptr<Runtime::IDynamicObject> string(
        Runtime::MakeDynamicObject(static_cast<ICaptureString *>(&text), 0));
    Runtime::CDynamicObject group;
    EXPECT_EQ(kParamProxy, GetProxyKind(writable.get()));
    EXPECT_STREQ("Param", GetProxyTypeName(GetProxyKind(writable.get())));
    EXPECT_EQ(kConstParamProxy, GetProxyKind(readOnly.get()));
    EXPECT_EQ(kStringProxy, GetProxyKind(string.get()));
    EXPECT_EQ(kObjectProxy, GetProxyKind(&group));
    // Null and kinds out of range fall back to the plain object, so the lookups need no check
    // before them.
    EXPECT_EQ(kObjectProxy, GetProxyKind(nullptr));
    EXPECT_STREQ("Object", GetProxyTypeName(42));
    EXPECT_EQ(GetProxySize(kObjectProxy), GetProxySize(-1));
}

TEST_F(ScriptProxies, ParamOperatorsSetTheValueWithoutACapture) {
    CCaptureParam &gain = AddParam("gain", 0.25);
    int captures = 0;
    struct CCount : Core::ICommand {
        int &count;
        explicit CCount(int &c) : count(c) {}
        void Execute() override { ++count; }
    } counter(captures);
    // One counter listens to both events, so a count of zero rules out a capture as well as a
    // release.
    gain.GetCaptureEvent().AddListener(counter);
    gain.GetReleaseEvent().AddListener(counter);
    Bind();
    struct CCase {
        const char *script;
        double value;
    };
    // The cases run in order on one parameter, each starting from the value the last one left:
    // 0.25 + 1 = 1.25, and later 2 * 2 - 1 = 3, then 12 / 3 = 4. Moving or removing a case changes
    // those after it. The values are exact in binary, which allows the comparison with EXPECT_EQ.
    const CCase cases[] = {
        {"gain += 1;", 1.25},
        {"gain = true;", 1.0},
        {"gain = false;", 0.0},
        {"gain = 0.5; gain++;", 1.5},
        {"gain--;", 0.5},
        {"gain *= 4;", 2.0},
        {"gain /= 8;", 0.25},
        {"gain -= 1.25;", -1.0},
        {"gain = gain + 3;", 2.0},
        {"gain = gain * gain - 1;", 3.0},
        {"gain = 12 / (gain / 1);", 4.0},
    };
    for (const CCase &c : cases) {
        EXPECT_TRUE(Run(c.script)) << c.script << "\n" << Messages();
        EXPECT_EQ(c.value, gain.GetValue()) << c.script;
    }
    EXPECT_EQ(0, captures);
    // The counter is a local and the parameter lives until the fixture clears the dictionary, so
    // the listeners must go first.
    gain.GetCaptureEvent().RemoveListener(counter);
    gain.GetReleaseEvent().RemoveListener(counter);
}

TEST_F(ScriptProxies, AssignmentsAndIncrementsGiveTheProxyItself) {
    CCaptureParam &gain = AddParam("gain", 0.25);
    Bind();
    // gain goes to 1, 2 and 3, then q = 7 writes through the handle. It reaches gain only if the
    // increment returned the proxy and not a copy of the value.
    EXPECT_TRUE(Run("Wx::Param@ p = (gain = true); p += 1; Wx::Param@ q = gain++; q = 7;")) << Messages();
    EXPECT_EQ(7, gain.GetValue());
}

TEST_F(ScriptProxies, StringsCurvesSurfacesAndActionsAnswerTheirOperators) {
    CCaptureString &name = AddObject<ICaptureString>("name", new CCaptureString("dist"));
    AddObject<ICaptureString>("suffix", new CCaptureString("ortion"));
    AddObject<ICaptureCurve>("curve", new CCaptureCurve(new CLine(3)));
    // Starts without a function, so its later result can come only from the script's copy = curve.
    CCaptureCurve &copy = AddObject<ICaptureCurve>("copy", new CCaptureCurve());
    AddObject<ICaptureSurface>("surface", new CCaptureSurface(new CProduct()));
    CCaptureParam &result = AddParam("result");
    int runs = 0;
    struct CRun : Core::ICommand {
        int &count;
        explicit CRun(int &c) : count(c) {}
        void Execute() override { ++count; }
    };
    AddObject<IConstAction>("go", new CAction(new CRun(runs), true));
    Bind();
    // name becomes "dist" + "ortion", then gains "!" and the suffix once more.
    EXPECT_TRUE(Run("string s = name + suffix; name = s; name += \"!\"; name += suffix;")) << Messages();
    EXPECT_STREQ("distortion!ortion", name.GetValue());
    EXPECT_TRUE(Run("result = curve(2) + surface(3, 4); copy = curve; go(); go();")) << Messages();
    // curve(2) is 3 * 2 = 6 and surface(3, 4) is 12.
    EXPECT_EQ(18, result.GetValue());
    EXPECT_EQ(15, copy.GetValue().Compute(5));
    EXPECT_EQ(2, runs);
}

TEST_F(ScriptProxies, BaseAndCompositeTypesCastToTheirBases) {
    AddParam("gain");
    // dsp is a parameter and also the prefix of dsp.mix, so its type is a generated composite that
    // must still convert to the parameter's types.
    AddParam("dsp");
    AddParam("dsp.mix");
    Bind();
    EXPECT_TRUE(Run("Wx::ConstParam@ c = gain; Wx::Object@ o = gain;")) << Messages();
    EXPECT_TRUE(Run("Wx::Param@ p = dsp; Wx::ConstParam@ c = dsp; Wx::Object@ o = dsp; p = dsp.mix + 1;"))
        << Messages();
    // The base type converts to its own bases only.
    EXPECT_FALSE(Run("Wx::Object@ o = gain; Wx::Param@ p = o;"));
}

TEST_F(ScriptProxies, DisconnectedProxiesRaiseDeadObjectAccess) {
    CCaptureParam &gain = AddParam("gain", 0.25);
    AddObject<ICaptureString>("name", new CCaptureString("name"));
    Bind("Wx::Param@ kept; Wx::ConstString@ text;");
    ASSERT_TRUE(Run("@kept = gain; @text = name;")) << Messages();
    CASProxyBlock &block = *m_engine->GetObjectModel().GetBlock();
    // The test's own reference keeps the block valid through the Reset until the Release at the
    // end.
    block.AddRef();
    // The skin's objects go away: the engine's model disconnects every proxy and lets go of the block.
    m_engine->GetObjectModel().Reset();
    // Covers a write, a read, a compound assignment, a string conversion and a concatenation.
    for (const char *script :
         {"kept = 0.5;", "double v = kept;", "kept += 1;", "string s = text;", "string s = \"a\"; s = s + text;"}) {
        m_log.Clear();
        EXPECT_FALSE(Run(script)) << script;
        // Run names its script "test" and each text is a single line, hence the position.
        EXPECT_TRUE(m_log.Contains("E: Exception: Dead object access in test(1:")) << script << "\n" << Messages();
    }
    // None of the failed writes reached the native parameter.
    EXPECT_EQ(0.25, gain.GetValue());
    // A dead-object exception is not for scripts to catch.
    m_log.Clear();
    EXPECT_FALSE(Run("try { kept = 1; } catch { }"));
    EXPECT_TRUE(m_log.Contains("Dead object access"));
    // Scripts still hold the block: it goes with their last handle.
    ASSERT_TRUE(Run("@kept = null; @text = null;"));
    block.Release();
}

// The destructors that the engine's teardown runs meet the values of the skin they require as dead
// objects: the proxies are disconnected before the teardown and freed after it (a destructor that
// added to a value wrote into the freed proxy).
TEST_F(ScriptProxies, DestructorsAtTheTeardownMeetDisconnectedProxies) {
    CCaptureParam &gone = AddParam("gone", 0.25);
    // Each round binds a new engine over the same dictionary, so a write that got through would
    // also show in later rounds.
    for (const char *body : {"gone += 1;", "gone = 1;", "gone++;", "double v = gone; gone = v + 1;"}) {
        SCOPED_TRACE(body);
        // The global a is destroyed with the engine's scripts, which runs its destructor during
        // Disconnect.
        Bind(std::string("class A { ~A() { ") + body + " } }\nA a;\n");
        m_log.Clear();
        // The destructor isn't started through Run, which would pass a log, so the engine's
        // message log has to catch its exception.
        m_engine->GetEngine().SetMessageLog(&m_log);
        m_engine->Disconnect();
        EXPECT_EQ(0.25, gone.GetValue());
        EXPECT_TRUE(m_log.Contains("E: Exception: Dead object access in skin.as(1:")) << Messages();
    }
}

} // namespace ScriptProxiesTest
