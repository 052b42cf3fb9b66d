// Each third-party library links statically into a Windows program and does real work under Wine.
#include <GL/glew.h>
#include <angelscript.h>
#include <boost/unordered_map.hpp>
#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>
#include <scriptstdstring/scriptstdstring.h>
#include <tinyxml2.h>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/PlatformUtils.hpp>

#include <cstdio>
#include <cstring>
#include <string>

#include "ExprLexer.h"
#include "ExprParser.h"

namespace LibrariesTest {

namespace {

TEST(Libraries, Tinyxml2ParsesAndPrints) {
    // The second item makes the sibling walk matter: reading the first alone would give 3, not 3 +
    // 4 = 7.
    tinyxml2::XMLDocument doc;
    ASSERT_EQ(doc.Parse("<root><item value=\"3\"/><item value=\"4\"/></root>"), tinyxml2::XML_SUCCESS);
    int sum = 0;
    for (auto *e = doc.RootElement()->FirstChildElement("item"); e; e = e->NextSiblingElement("item"))
        sum += e->IntAttribute("value");
    EXPECT_EQ(sum, 7);
    // With no file the printer writes to memory, and compact mode leaves out line breaks and
    // indents, so the output can equal the source text byte for byte.
    tinyxml2::XMLPrinter printer(nullptr, true);
    doc.Print(&printer);
    EXPECT_STREQ(printer.CStr(), "<root><item value=\"3\"/><item value=\"4\"/></root>");
}

// Receives both content and error events from one parse. The reader only borrows it, so it has to
// outlive the call to parse.
class CountingHandler : public xercesc::DefaultHandler {
public:
    void startElement(const XMLCh *const, const XMLCh *const, const XMLCh *const,
                      const xercesc::Attributes &attrs) override {
        ++elements;
        attributes += static_cast<int>(attrs.getLength());
    }
    // The default handler throws here; counting instead lets parse return, so that malformed text
    // shows up as a failed expectation.
    void fatalError(const xercesc::SAXParseException &) override { ++errors; }
    int elements = 0, attributes = 0, errors = 0;
};

TEST(Libraries, XercesSax2CountsElements) {
    // Xerces needs this before any other use. The inner block then destroys the reader and the
    // source before Terminate takes down the platform they rely on.
    xercesc::XMLPlatformUtils::Initialize();
    {
        // The bytes C3 A9 are one two-byte UTF-8 character, so the attribute value exercises
        // decoding. Elements a, b and c give 3, attributes x and y give 2.
        const char text[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a x=\"\xC3\xA9\"><b/><c y=\"1\"/></a>";
        xercesc::MemBufInputSource source(reinterpret_cast<const XMLByte *>(text), std::strlen(text), "mem");
        std::unique_ptr<xercesc::SAX2XMLReader> reader(xercesc::XMLReaderFactory::createXMLReader());
        CountingHandler handler;
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        reader->parse(source);
        EXPECT_EQ(handler.elements, 3);
        EXPECT_EQ(handler.attributes, 2);
        EXPECT_EQ(handler.errors, 0);
    }
    xercesc::XMLPlatformUtils::Terminate();
}

TEST(Libraries, CairoDrawsAndWritesPng) {
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t *cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0, 0, 1);
    cairo_rectangle(cr, 0, 0, 16, 16);
    cairo_fill(cr);
    cairo_destroy(cr);
    // Pending drawing must reach the image memory before the pixels are read directly.
    cairo_surface_flush(surface);
    auto *pixels = reinterpret_cast<uint32_t *>(cairo_image_surface_get_data(surface));
    // ARGB32 holds alpha in the top byte of a native 32-bit word, so opaque blue is ff0000ff.
    // Pixel 0 lies in the filled 16 by 16 corner; pixel 31, the end of the first row, lies outside
    // it and stays transparent.
    EXPECT_EQ(pixels[0], 0xff0000ffu);
    EXPECT_EQ(pixels[31], 0u);
    ASSERT_EQ(cairo_surface_write_to_png(surface, "libraries_cairo.png"), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);

    // Reading back through libpng's simplified interface checks the file independently of cairo.
    // The struct must be zeroed and carry the version before the read begins; that call parses the
    // header, which is enough for the size.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, "libraries_cairo.png"));
    EXPECT_EQ(image.width, 32u);
    EXPECT_EQ(image.height, 32u);
    png_image_free(&image);
    std::remove("libraries_cairo.png");
}

// Its signature and calling convention must match the declaration registered with the script
// engine, which can't check the pointer against it.
int NativeAdd(int a, int b) {
    return a + b;
}

TEST(Libraries, AngelScriptCallsRegisteredFunction) {
    asIScriptEngine *engine = asCreateScriptEngine();
    ASSERT_NE(engine, nullptr);
    // The script uses the string type, so it has to be registered before the module is built.
    RegisterStdString(engine);
    ASSERT_GE(engine->RegisterGlobalFunction("int nativeAdd(int, int)", asFUNCTION(NativeAdd), asCALL_CDECL), 0);
    asIScriptModule *module = engine->GetModule("m", asGM_ALWAYS_CREATE);
    // The length of 'ab' is 2, so the script returns 40 + 2 = 42 and the result depends on both
    // the string add-on and the native call.
    module->AddScriptSection("s", "int run() { string s = 'ab'; return nativeAdd(40, int(s.length())); }");
    ASSERT_GE(module->Build(), 0);
    asIScriptContext *context = engine->CreateContext();
    context->Prepare(module->GetFunctionByDecl("int run()"));
    ASSERT_EQ(context->Execute(), asEXECUTION_FINISHED);
    // The return value is meaningful only once execution has finished, hence the assertion before
    // it.
    EXPECT_EQ(static_cast<int>(context->GetReturnDWord()), 42);
    context->Release();
    engine->ShutDownAndRelease();
}

// Runs text through the generated lexer and parser, returns the value of the prog rule and stores
// the combined error count. Each stage pulls from the one made before it: parser from tokens,
// tokens from lexer, lexer from input.
int Evaluate(const char *text, int *errors) {
    pANTLR3_INPUT_STREAM input = antlr3StringStreamNew(
        (pANTLR3_UINT8)text, ANTLR3_ENC_8BIT, static_cast<ANTLR3_UINT32>(std::strlen(text)), (pANTLR3_UINT8) "t");
    pExprLexer lexer = ExprLexerNew(input);
    pANTLR3_COMMON_TOKEN_STREAM tokens = antlr3CommonTokenStreamSourceNew(ANTLR3_SIZE_HINT, TOKENSOURCE(lexer));
    pExprParser parser = ExprParserNew(tokens);
    int value = parser->prog(parser);
    *errors = static_cast<int>(parser->pParser->rec->state->errorCount + lexer->pLexer->rec->state->errorCount);
    // Freed in reverse order of creation, as each object refers to the one before it.
    parser->free(parser);
    tokens->free(tokens);
    lexer->free(lexer);
    input->close(input);
    return value;
}

TEST(Libraries, GeneratedAntlrParserEvaluates) {
    // Starting at -1 shows that Evaluate really writes the count.
    int errors = -1;
    // Multiplication has to bind tighter: 1 + 6 = 7, where plain left to right would give 9. The
    // second expression gives 9 - 2 = 7 and adds brackets and spaces.
    EXPECT_EQ(Evaluate("1+2*3", &errors), 7);
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(Evaluate("(1+2)*3 - 4/2", &errors), 7);
    EXPECT_EQ(errors, 0);
}

TEST(Libraries, GlewAnswersWithoutContext) {
    // Both calls return strings built into GLEW, so no OpenGL context is needed. Linking another
    // GLEW version fails this line.
    EXPECT_STREQ(reinterpret_cast<const char *>(glewGetString(GLEW_VERSION)), "2.2.0");
    EXPECT_STREQ(reinterpret_cast<const char *>(glewGetErrorString(GLEW_OK)), "No error");
}

TEST(Libraries, BoostUnorderedMap) {
    boost::unordered_map<std::string, int> map;
    // A thousand distinct keys make the table grow and rehash several times before the lookup.
    for (int i = 0; i < 1000; ++i)
        map["k" + std::to_string(i)] = i;
    EXPECT_EQ(map.size(), 1000u);
    EXPECT_EQ(map.at("k777"), 777);
}

} // namespace

} // namespace LibrariesTest
