// The "OpenGL" script namespace on a script engine: what it registers, enumerated from the engine,
// the header's values, and the lighting and material calls that refuse arrays shorter than what
// OpenGL reads.
#include "Wexel/SkinDrawing/Bindings/OpenGLBinding.h"
#include "Wexel/SkinEngine/Script/ASEngine.h"

#include "SkinDrawing/ScriptEngineFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace OpenGLBindingTest {

// Checks what a request for the "OpenGL" namespace adds to a script engine, then runs short
// scripts against it. SetUp passes a null namespace, so each test makes the request itself before
// it runs a script. Scripts hand numbers back through the fixture's "result" and messages through
// its log. No OpenGL context is made current here: the scripts either only use constants or are
// expected to stop before the OpenGL call.
class OpenGLBinding : public SkinDrawingTest::CScriptEngineFixture {
protected:
    // The namespace is requested by each test, which counts what it registers.
    void SetUp() override { SetUpEngine(&Wexel::AngelScriptEngine::AddOpenGLNamespaceBinding, nullptr); }
    struct CCounts {
        asUINT typedefs, properties, functions;
    };
    CCounts Counts() const {
        asIScriptEngine &engine = *m_engine.GetEngine();
        return {engine.GetTypedefCount(), engine.GetGlobalPropertyCount(), engine.GetGlobalFunctionCount()};
    }
};

TEST_F(OpenGLBinding, RegistersTheHeadersTypesConstantsAndFunctionsOnceInTheGlobalNamespace) {
    asIScriptEngine &engine = *m_engine.GetEngine();
    // The engine already holds other registrations, at least the fixture's "result" property, so
    // the expected numbers are differences between two snapshots and not totals.
    const CCounts before = Counts();
    ASSERT_TRUE(m_engine.RequestNamespace("OpenGL"));
    const CCounts after = Counts();
    EXPECT_EQ(14u, after.typedefs - before.typedefs);
    EXPECT_EQ(572u, after.properties - before.properties);
    EXPECT_EQ(187u, after.functions - before.functions);

    std::set<std::string> names;
    // The new entries are taken to sit behind the old ones, at indexes from the first count up to
    // the second.
    for (asUINT i = before.properties; i < after.properties; ++i) {
        const char *name = nullptr;
        const char *nameSpace = nullptr;
        engine.GetGlobalPropertyByIndex(i, &name, &nameSpace);
        EXPECT_STREQ("", nameSpace) << name;
        names.insert(name);
    }
    // The set drops repeats, so a constant registered twice would leave 571 names here although
    // the count above still gave 572.
    EXPECT_EQ(572u, names.size()) << "no name twice";
    for (asUINT i = before.functions; i < after.functions; ++i)
        EXPECT_STREQ("", engine.GetGlobalFunctionByIndex(i)->GetNamespace());
    for (const char *declaration :
         {"void glAccum(GLenum op, GLfloat value)", "GLenum glGetError()", "GLboolean glIsEnabled(GLenum cap)",
          "GLuint glGenLists(GLsizei range)", "GLint glRenderMode(GLenum mode)",
          "void glLightfv(GLenum light, GLenum pname, const array<GLfloat>&)",
          "void glMaterialiv(GLenum light, GLenum pname, const array<GLint>&)"})
        EXPECT_NE(nullptr, engine.GetGlobalFunctionByDecl(declaration)) << declaration;

    // A second request must succeed and yet add nothing.
    EXPECT_TRUE(m_engine.RequestNamespace("OpenGL"));
    const CCounts again = Counts();
    EXPECT_EQ(after.properties, again.properties);
    EXPECT_EQ(after.functions, again.functions);
}

TEST_F(OpenGLBinding, ConstantsHaveTheHeadersValuesAndTypes) {
    ASSERT_TRUE(m_engine.RequestNamespace("OpenGL"));
    struct CCase {
        const char *expression;
        // A double holds 4294967295 exactly; a constant registered as a signed 32-bit integer
        // would come back as -1 and fail.
        double value;
    } const cases[] = {
        {"GL_POINTS", 0},
        {"GL_ZERO", 0},
        {"GL_FALSE", 0},
        {"GL_NONE", 0},
        {"GL_NO_ERROR", 0},
        {"GL_TRUE", 1},
        {"GL_VERSION_1_1", 1},
        {"GL_EXT_bgra", 1},
        {"GL_ALL_ATTRIB_BITS", 1048575},
        {"GL_CLIENT_ALL_ATTRIB_BITS", 4294967295.0},
        {"GL_CURRENT_BIT", 1},
        {"GL_CLIENT_VERTEX_ARRAY_BIT", 2},
        {"GL_TRIANGLES", 4},
        {"GL_LIGHT0", 0x4000},
        {"GL_LOGIC_OP", 0x0BF1},
        {"GL_TEXTURE_COMPONENTS", 0x1003},
        {"GL_BGRA_EXT", 0x80E1},
    };
    for (const CCase &test : cases) {
        // None of the cases expects -1, so a script that runs without setting the result fails
        // even where 0 is expected.
        m_result = -1;
        EXPECT_TRUE(Run(std::string("result = ") + test.expression + ";")) << Messages();
        EXPECT_EQ(test.value, m_result) << test.expression;
    }
    EXPECT_FALSE(Run("GL_TRIANGLES = 5;")) << "constants are read-only";
}

TEST_F(OpenGLBinding, LightingAndMaterialArraysShorterThanTheCallReadsEndTheScriptBeforeTheCall) {
    ASSERT_TRUE(m_engine.RequestNamespace("OpenGL"));
    // Each array is too short for its name: GL_POSITION reads four values and gets three,
    // GL_SPOT_DIRECTION reads three and gets two, GL_SHININESS reads one and gets none.
    const char *const calls[] = {
        "glLightfv(GL_LIGHT0, GL_POSITION, array<GLfloat> = {1, 2, 3});",
        "glLightfv(GL_LIGHT0, GL_AMBIENT, array<GLfloat>());",
        "glLightiv(GL_LIGHT0, GL_SPOT_DIRECTION, array<GLint> = {1, 2});",
        "glLightfv(GL_LIGHT0, GL_SPOT_CUTOFF, array<GLfloat>());",
        "glMaterialfv(GL_FRONT, GL_DIFFUSE, array<GLfloat> = {1});",
        "glMaterialiv(GL_FRONT, GL_COLOR_INDEXES, array<GLint> = {1, 2});",
        "glMaterialfv(GL_FRONT, GL_SHININESS, array<GLfloat>());",
        // A name no call knows is given the most any reads.
        "glMaterialfv(GL_FRONT, 12345, array<GLfloat> = {1, 2, 3});",
    };
    for (const char *call : calls) {
        // Run also returns false for text that doesn't compile, so the message is what proves the
        // refusal; clearing the log keeps an earlier call's message from passing for this one's.
        m_log.Clear();
        EXPECT_FALSE(Run(call)) << call;
        EXPECT_TRUE(m_log.Contains(": the parameter reads ")) << call << "\n" << Messages();
    }
}

} // namespace OpenGLBindingTest
