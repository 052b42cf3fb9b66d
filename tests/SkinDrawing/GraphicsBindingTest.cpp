// The "Wx::Graphics" script namespace on a script engine: its enumerations and bitmaps, drawing at
// pixels through a paint's context, pictures read and written only in the allowed folders, and
// contexts, parts and patterns that die with their paint.
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/Core/System/Files/FinalPath.h"
#include "Wexel/Graphics/Bitmaps/DIBBitmap.h"
#include "Wexel/Graphics/Surface/CurrentDrawSurface.h"
#include "Wexel/Graphics/Surface/DrawSurface.h"
#include "Wexel/SkinDrawing/Bindings/GraphicsBinding.h"
#include "Wexel/SkinDrawing/Bindings/GraphicsScriptObjects.h"
#include "Wexel/SkinDrawing/Bindings/ScriptDrawingPass.h"
#include "Wexel/SkinDrawing/Bindings/ScriptFileAccess.h"
#include "Wexel/SkinEngine/Model/SkinWriteAccess.h"
#include "Wexel/SkinEngine/Script/ASEngine.h"

#include "SkinDrawing/ScriptEngineFixture.h"
#include "Support/FolderLinks.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace GraphicsBindingTest {

using Wexel::AngelScriptEngine::CScriptBitmap;
using Wexel::AngelScriptEngine::CScriptDrawingPass;
using Wexel::Core::C2DSize;
using Wexel::Graphics::CDIBBitmap;
using Wexel::Graphics::IDrawSurface;

// Called by scripts, which hand over a reference with the handle: it has to be released here, and
// only after the depth is read, as the release may destroy the bitmap. A null handle gives -1.
int BitsOf(CScriptBitmap *bitmap) {
    const int bits = bitmap ? bitmap->GetBitmap().GetBitsPerPixel() : -1;
    if (bitmap)
        bitmap->Release();
    return bits;
}

// The path as a script's string literal writes it.
std::string ScriptText(const std::string &path) {
    // Each backslash is doubled, as the script compiler reads a single one as the start of an
    // escape: a\b becomes a\\b. Nothing else is escaped, so the path must hold no double quote.
    std::string text;
    for (char c : path)
        text += c == '\\' ? std::string("\\\\") : std::string(1, c);
    return text;
}

// The folder the tests' scripts may use, made afresh.
std::string AllowedFolder() {
    // CreateDirectoryA makes one level at a time, so the parent comes first. When a folder exists
    // the call just fails, and what is inside it stays.
    CreateDirectoryA("SkinDrawing", nullptr);
    CreateDirectoryA("SkinDrawing\\allowed", nullptr);
    char full[MAX_PATH] = {};
    GetFullPathNameA("SkinDrawing\\allowed", MAX_PATH, full, nullptr);
    return full;
}

// A white 32-bit picture with a surface over it, which scripts draw on inside a paint.
class CPicture {
public:
    // Painted white, then left with black as the source, so a script that sets no colour draws in
    // black.
    explicit CPicture(int size = 20)
        : m_bitmap(C2DSize(size, size), 32), m_surface(m_bitmap.CreateDrawSurface(nullptr)) {
        m_surface->GetSource().SetRGB(1, 1, 1);
        m_surface->Paint();
        m_surface->GetSource().SetRGB(0, 0, 0);
    }
    IDrawSurface &Surface() { return *m_surface; }
    // 0xRRGGBB of the pixel.
    uint32_t At(int x, int y) {
        // Drawing may still be pending in the surface, so it is flushed before the bitmap's memory
        // is read.
        m_surface->Flush();
        Wexel::Core::C2DSize size;
        m_bitmap.GetSize(size);
        // Four bytes a pixel, blue first, and rows without padding. In a picture 20 wide, pixel
        // (14, 14) starts at byte (14 * 20 + 14) * 4 = 1176. The fourth byte is left out of the
        // result.
        const auto *pixel = static_cast<const uint8_t *>(m_bitmap.GetBits()) + (y * size.width + x) * 4;
        return (pixel[2] << 16) | (pixel[1] << 8) | pixel[0];
    }
    // Reads a fixed 20 by 20 area, the default size, so a picture made smaller must not be asked
    // for it.
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                pixels.push_back(At(x, y));
        return pixels;
    }

private:
    // Declared before the surface that draws into it, so it is built first and destroyed last.
    CDIBBitmap m_bitmap;
    std::unique_ptr<IDrawSurface> m_surface;
};

class GraphicsBinding : public SkinDrawingTest::CScriptEngineFixture {
protected:
    // Gives each test an engine with the namespace bound, and two folders with different rights:
    // scripts read below m_folder and write below m_dataFolder. The data folder is deleted first,
    // so files of an earlier test cannot make a later one pass.
    void SetUp() override {
        SetUpEngine(&Wexel::AngelScriptEngine::AddGraphicsNamespaceBinding, "Wx::Graphics");
        asIScriptEngine &engine = *m_engine.GetEngine();
        // Must follow SetUpEngine, because the declaration names the Bitmap type that the binding
        // registers.
        engine.RegisterGlobalFunction("int BitsOf(Wx::Graphics::Bitmap@)", asFUNCTION(BitsOf), asCALL_CDECL);
        m_folder = AllowedFolder();
        m_dataFolder = m_folder + "\\data\\";
        Wexel::System::DeleteFolderTree(m_dataFolder.c_str());
        Wexel::AngelScriptEngine::CScriptFileAccess &access = Wexel::AngelScriptEngine::CScriptFileAccess::Of(engine);
        access.AddFolder(m_folder.c_str());
        access.SetWriteAccess(
            std::make_shared<Wexel::AppEngine::CSkinWriteAccess>(m_dataFolder, Wexel::System::GetFileSystemResolver()));
    }
    // Runs the text as the paint of the picture: "ctx" is the paint's context.
    bool Paint(CPicture &picture, const std::string &text) {
        // The pass makes the picture the current paint for as long as it lives. It ends on return,
        // whether the script succeeded or not, and the script's context ends with it.
        CScriptDrawingPass pass(picture.Surface());
        return Run("Wx::Graphics::Context@ ctx = Wx::Graphics::GetCurrentContext();\n" + text);
    }

    // An absolute path, without a trailing backslash.
    std::string m_folder;
    // The skin's data folder, below the skin's own here.
    std::string m_dataFolder;
};

TEST_F(GraphicsBinding, EnumerationsAndBitmapsReadAsDeclared) {
    // A bitmap made without a format has 32 bits. A zero or negative size gives an empty bitmap
    // and no exception: (-3, 5) reports a height of 0.
    struct CCase {
        const char *expression;
        double value;
    } const cases[] = {
        {"Wx::Graphics::k8Bits", 8},
        {"Wx::Graphics::k24Bits", 24},
        {"Wx::Graphics::k32Bits", 32},
        {"Wx::Graphics::kExtendPad", 3},
        {"Wx::Graphics::kFilterBilinear", 4},
        {"Wx::Graphics::kFilterGaussian", 5},
        {"Wx::Graphics::kFontSlantItalic", 1},
        {"Wx::Graphics::kFontWeightBold", 1},
        {"BitsOf(Wx::Graphics::CreateBitmap(3, 2))", 32},
        {"BitsOf(Wx::Graphics::CreateBitmap(3, 2, Wx::Graphics::k8Bits))", 8},
        {"BitsOf(Wx::Graphics::CreateBitmap(3, 2, Wx::Graphics::k24Bits))", 24},
        {"Wx::Graphics::CreateBitmap(7, 5).width", 7},
        {"Wx::Graphics::CreateBitmap(7, 5).height", 5},
        {"Wx::Graphics::CreateBitmap(0, 5).width", 0},
        {"Wx::Graphics::CreateBitmap(-3, 5).height", 0},
        {"Wx::Graphics::CreateBitmap(4, 4).BuildContext() is null ? 0 : 1", 1},
    };
    for (const CCase &test : cases)
        EXPECT_EQ(test.value, Result(std::string("result = ") + test.expression + ";")) << test.expression;
}

TEST_F(GraphicsBinding, ContextDrawsAtPixels) {
    CPicture quarter;
    // Degrees: from 0 to 90 is the lower right quarter, y growing downward.
    ASSERT_TRUE(Paint(quarter, "ctx.path.MoveTo(10, 10); ctx.path.Arc(10, 10, 9, 0, 90); ctx.path.Close();"
                               "ctx.FillPath();"))
        << Messages();
    // The four points are mirror images about the centre (10, 10), each about 6 away and so inside
    // the radius of 9. A wrong direction or unit of the angles would blacken another one.
    EXPECT_EQ(0x000000u, quarter.At(14, 14));
    EXPECT_EQ(0xFFFFFFu, quarter.At(5, 14));
    EXPECT_EQ(0xFFFFFFu, quarter.At(14, 5));
    EXPECT_EQ(0xFFFFFFu, quarter.At(5, 5));

    // The path outlives the stroke: the fill that follows fills the same rectangle; Clear starts
    // a new one.
    CPicture kept;
    ASSERT_TRUE(Paint(kept, "ctx.path.Rectangle(4, 4, 8, 8); ctx.StrokePath(); ctx.source.SetRGB(0, 0, 1);"
                            "ctx.FillPath(); ctx.path.Clear(); ctx.path.Rectangle(15, 15, 3, 3);"
                            "ctx.source.SetRGB(1, 0, 0); ctx.FillPath();"))
        << Messages();
    // Still blue after the red fill: without the Clear, the second FillPath would have covered the
    // first rectangle too.
    EXPECT_EQ(0x0000FFu, kept.At(8, 8));
    EXPECT_EQ(0xFF0000u, kept.At(16, 16));
    EXPECT_EQ(0xFFFFFFu, kept.At(13, 16));

    // A gradient pattern of the context's factory as the source.
    CPicture gradient;
    ASSERT_TRUE(Paint(gradient, "Wx::Graphics::GradientDrawPattern@ g = ctx.patterns.NewLinearGradient(0, 0, 20, 0);"
                                "g.AddColorStopRGB(0, 1, 0, 0); g.AddColorStopRGB(1, 0, 0, 1);"
                                "g.SelectAsSource(); ctx.Paint();"))
        << Messages();
    // Pixel 1 has its centre at 1.5 of 20, where red is still about 0.925 * 255 = 236, above 0xE0
    // = 224. Pixel 18 is the mirror case for blue.
    EXPECT_GT(gradient.At(1, 10) >> 16, 0xE0u);
    EXPECT_GT(gradient.At(18, 10) & 0xFF, 0xE0u);
}

TEST_F(GraphicsBinding, EquivalentDrawingsGiveTheSamePixels) {
    struct CCase {
        const char *first;
        const char *second;
    } const cases[] = {
        // A quarter turn backwards is three forwards.
        {"ctx.transform.Translate(10, 10); ctx.transform.Rotate(-90); ctx.path.Rectangle(0, 0, 8, 3); ctx.FillPath();",
         "ctx.transform.Translate(10, 10); ctx.transform.Rotate(270); ctx.path.Rectangle(0, 0, 8, 3); ctx.FillPath();"},
        {"ctx.transform.Rotate(0); ctx.path.Rectangle(2, 3, 8, 5); ctx.FillPath();",
         "ctx.path.Rectangle(2, 3, 8, 5); ctx.FillPath();"},
        // Without a mask, painting through it is painting.
        {"ctx.path.Rectangle(2, 2, 6, 6); ctx.ClipWithPath(); ctx.source.SetRGB(0, 1, 0); ctx.PaintWithMask();",
         "ctx.path.Rectangle(2, 2, 6, 6); ctx.ClipWithPath(); ctx.source.SetRGB(0, 1, 0); ctx.Paint();"},
    };
    for (const CCase &test : cases) {
        // Each script gets a picture of its own, since transforms, clips and paths would otherwise
        // carry over from the first to the second.
        CPicture first;
        CPicture second;
        ASSERT_TRUE(Paint(first, test.first)) << Messages();
        ASSERT_TRUE(Paint(second, test.second)) << Messages();
        EXPECT_EQ(first.Pixels(), second.Pixels()) << test.first;
        // Two scripts that draw nothing would also give equal pixels, so the result must differ
        // from an untouched picture.
        EXPECT_NE(CPicture().Pixels(), first.Pixels()) << test.first;
    }
}

TEST_F(GraphicsBinding, PicturesAreSavedAsPNGIntoTheSkinsDataFolderAndLoadedInTheAllowedFoldersOnly) {
    // The extension is appended to the name as given, not put in place of another: "saved.bmp" is
    // written as "saved.bmp.png".
    const std::string saved = m_dataFolder + "saved.bmp.png";
    DeleteFileA(saved.c_str());
    EXPECT_EQ(1, Result("Wx::Graphics::Bitmap@ b = Wx::Graphics::CreateBitmap(6, 4);"
                        "result = Wx::Graphics::SaveImageFile(b, \"saved.bmp\") ? 1 : 0;"))
        << Messages();
    std::ifstream file(saved, std::ios::binary);
    char signature[4] = {};
    file.read(signature, 4);
    // P is no hexadecimal digit, so the escape ends after 89 and the literal is the four bytes
    // read above.
    EXPECT_EQ(std::string("\x89PNG"), std::string(signature, 4)) << "a PNG file, named so";
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((m_dataFolder + "saved.bmp").c_str()));
    // A file is loaded by its extension: a relative path is in the skin's folder, else in its data
    // folder, where a picture saved again replaces the one there.
    for (int time = 0; time < 2; ++time)
        EXPECT_EQ(1, Result("result = Wx::Graphics::SaveImageFile(Wx::Graphics::CreateBitmap(6, 4), \"cache/saved\") "
                            "? 1 : 0;"))
            << Messages();
    EXPECT_EQ(6, Result("result = Wx::Graphics::LoadImageFile(\"cache/saved.png\").width;")) << Messages();
    // An absolute path is accepted for loading when it leads into an allowed folder, while the
    // same form is refused for saving further down.
    EXPECT_EQ(6, Result("result = Wx::Graphics::LoadImageFile(\"" + ScriptText(m_dataFolder) +
                        "cache\\\\saved.png\").width;"));
    // A missing file inside the folders is no error for the script: it gets a null handle and goes
    // on.
    EXPECT_EQ(1, Result("result = Wx::Graphics::LoadImageFile(\"missing.png\") is null ? 1 : 0;"));

    // Elsewhere nothing is written, and the script stops with an exception: nor in the skin's
    // folder, nor by climbing out of the data folder, nor over a file that is no PNG picture.
    char outsideFull[MAX_PATH] = {};
    GetFullPathNameA("SkinDrawing\\outside.png", MAX_PATH, outsideFull, nullptr);
    const std::string outside(outsideFull);
    // Leftovers of an earlier run are removed, so that finding no file after the loop shows that
    // nothing was written.
    for (const std::string &path : {outside, m_folder + "\\skin.png"})
        DeleteFileA(path.c_str());
    // The data folder was removed in SetUp and exists again thanks to the saves above, so this
    // file can be made only after them.
    const std::string notes = m_dataFolder + "notes.png";
    { std::ofstream(notes, std::ios::binary) << "notes"; }
    // The names reach the script through ScriptText, so they stand here as plain paths. From the
    // data folder, "..\..\outside.png" climbs to the very file held in outside. "notes" and
    // "cache" get their extension added and so meet the text file notes.png and the folder
    // cache.png.
    struct {
        std::string path;
        const char *message;
    } const refused[] = {
        {"..\\skin.png", "a picture is saved only inside the skin's data folder"},
        {"..\\..\\outside.png", "a picture is saved only inside the skin's data folder"},
        {"sub/../../outside.png", "a picture is saved only inside the skin's data folder"},
        {"\\\\.\\COM1", "a picture is saved only inside the skin's data folder"},
        {"nul", "a picture is saved only inside the skin's data folder"},
        {"saved.png:stream", "a picture is saved only inside the skin's data folder"},
        {"C:\\windows\\win.ini", "a picture is saved only inside the skin's data folder"},
        {"?", "a picture is saved only inside the skin's data folder"},
        {outside, "a picture is saved only inside the skin's data folder"},
        {m_dataFolder + "absolute.png", "a picture is saved only inside the skin's data folder"},
        {"notes", "the file there is not a PNG picture, and stays"},
        {"cache", "the file there is not a PNG picture, and stays"},
    };
    // A folder bearing the name of the picture to save; it has to be there before the loop reaches
    // "cache".
    CreateDirectoryA((m_dataFolder + "cache.png").c_str(), nullptr);
    for (const auto &test : refused) {
        // Cleared for each case, or the message of an earlier one would satisfy the check.
        m_log.Clear();
        EXPECT_FALSE(
            Run("Wx::Graphics::SaveImageFile(Wx::Graphics::CreateBitmap(2, 2), \"" + ScriptText(test.path) + "\");"))
            << test.path;
        EXPECT_TRUE(m_log.Contains((std::string("SaveImageFile: ") + test.message).c_str())) << Messages();
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(outside.c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((m_folder + "\\skin.png").c_str()));
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((m_dataFolder + "absolute.png").c_str()));
    // The refusal must also leave the file's content alone, not just report it.
    std::ifstream kept(notes, std::ios::binary);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ("notes", text);
    // These are already written as script text: four backslashes here are two in the script and
    // one in the path.
    for (const char *path : {"..\\\\outside.png", "sub/../../outside.png", "\\\\\\\\.\\\\COM1", "saved.bmp:stream",
                             "C:\\\\windows\\\\win.ini", "?"}) {
        m_log.Clear();
        EXPECT_FALSE(Run(std::string("Wx::Graphics::LoadImageFile(\"") + path + "\");")) << path;
        EXPECT_TRUE(m_log.Contains("LoadImageFile: the file is outside the skin's folder")) << Messages();
    }
}

// Folders of the data folder that are links (made on the Unix side under Wine, as one that was
// there before would be): a picture is never saved, nor loaded, through a link that leads out of
// the folders, and is saved where a link that stays inside leads.
TEST_F(GraphicsBinding, APictureIsSavedAndLoadedOnlyWhereALinkLeadsInside) {
    char outsideFull[MAX_PATH] = {};
    GetFullPathNameA("SkinDrawing\\linked", MAX_PATH, outsideFull, nullptr);
    const std::string outside(outsideFull);
    const std::string inside = m_dataFolder + "real";
    // The data folder comes before the one inside it; SetUp has just deleted both.
    for (const std::string &folder : {m_dataFolder, outside, inside})
        Wexel::System::CreateFolder(folder.c_str());
    // "out" leads to a folder beside the skin's, "in" to a folder that is itself in the data
    // folder. Without the links the checks below would prove nothing, hence the assertion.
    ASSERT_TRUE(WexelTest::MakeFolderLink(m_dataFolder + "out", outside));
    ASSERT_TRUE(WexelTest::MakeFolderLink(m_dataFolder + "in", inside));
    { std::ofstream(outside + "\\kept.png", std::ios::binary) << "kept"; }
    // The cases are a new file, a folder that does not exist yet, and an existing file. The last
    // one is not a PNG either, yet the message is about the place: where a path leads is checked
    // before what is there.
    for (const char *path : {"out/x.png", "out\\\\sub\\\\x", "out/kept.png"}) {
        m_log.Clear();
        EXPECT_FALSE(
            Run(std::string("Wx::Graphics::SaveImageFile(Wx::Graphics::CreateBitmap(2, 2), \"") + path + "\");"))
            << path;
        EXPECT_TRUE(m_log.Contains("SaveImageFile: a picture is saved only inside the skin's data folder"))
            << Messages();
    }
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((outside + "\\x.png").c_str()));
    // Not even the missing folder may be created on the far side of the link before the save is
    // refused.
    EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((outside + "\\sub").c_str()));
    std::ifstream kept(outside + "\\kept.png", std::ios::binary);
    std::string text;
    std::getline(kept, text);
    EXPECT_EQ("kept", text);
    EXPECT_EQ(1, Result("result = Wx::Graphics::SaveImageFile(Wx::Graphics::CreateBitmap(3, 2), \"in/x\") ? 1 : 0;"))
        << Messages();
    // Looked up by the real folder, which shows that the picture went through the link and did not
    // replace it.
    EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((inside + "\\x.png").c_str()));
    // Loading starts from the skin's folder and so needs the "data/" prefix, which saving does
    // without.
    EXPECT_EQ(3, Result("result = Wx::Graphics::LoadImageFile(\"data/in/x.png\").width;")) << Messages();
    m_log.Clear();
    EXPECT_FALSE(Run("Wx::Graphics::LoadImageFile(\"data/out/kept.png\");"));
    EXPECT_TRUE(m_log.Contains("LoadImageFile: the file is outside the skin's folder")) << Messages();
    // The links go before the folder that one of them points to, so none is left pointing at
    // nothing.
    WexelTest::RemoveFolderLink(m_dataFolder + "out");
    WexelTest::RemoveFolderLink(m_dataFolder + "in");
    Wexel::System::DeleteFolderTree(outside.c_str());
}

TEST_F(GraphicsBinding, WhatAScriptKeepsOfAPaintDiesWithIt) {
    // The handles are globals of a script module, so they outlive the single scripts run
    // afterwards and can be used once the paint is over.
    ASSERT_TRUE(m_engine.AddScriptSection("kept",
                                          "Wx::Graphics::Context@ kept; Wx::Graphics::DrawPath@ path;"
                                          "Wx::Graphics::DrawPattern@ pattern;",
                                          &m_log));
    ASSERT_TRUE(m_engine.Build(&m_log)) << Messages();
    EXPECT_EQ(1, Result("result = Wx::Graphics::GetCurrentContext() is null ? 1 : 0;")) << "outside a paint";
    CPicture picture;
    // Keeps one object of each kind, and leaves a saved state and a translation open on purpose.
    ASSERT_TRUE(Paint(picture, "@kept = ctx; @path = ctx.path; @pattern = ctx.patterns.NewRGB(1, 0, 0);"
                               "ctx.SaveState(); ctx.transform.Translate(10, 10);"))
        << Messages();
    // Every use must end in a script exception with this message, including a call to the factory
    // reached through the dead context.
    for (const char *use :
         {"kept.Paint();", "path.LineTo(1, 1);", "pattern.SelectAsSource();", "kept.patterns.NewRGB(0, 0, 0);"}) {
        m_log.Clear();
        EXPECT_FALSE(Run(use)) << use;
        EXPECT_TRUE(m_log.Contains("the drawing context is no longer valid")) << Messages();
    }
    // The save the script left open was undone: the painter's own drawing is where it was.
    picture.Surface().GetPath().Rectangle(0, 0, 2, 2);
    picture.Surface().FillPath();
    // Had the translation by (10, 10) remained, the square would lie at 10 to 12 and this pixel
    // would be white.
    EXPECT_EQ(0x000000u, picture.At(1, 1));
    // Letting go of handles whose paint has ended is still allowed, unlike using them.
    EXPECT_EQ(1, Result("@kept = null; @path = null; @pattern = null; result = 1;"));

    // A restore without its save would undo the painter's state: refused.
    picture.Surface().SaveState();
    picture.Surface().GetTransform().Translate(5, 5);
    m_log.Clear();
    EXPECT_FALSE(Paint(picture, "ctx.RestoreState();"));
    EXPECT_TRUE(m_log.Contains("RestoreState without a matching SaveState")) << Messages();
    // Filling keeps the path, so the square from before has to be cleared or it would be filled
    // again.
    picture.Surface().GetPath().Clear();
    picture.Surface().GetPath().Rectangle(0, 0, 2, 2);
    picture.Surface().GetSource().SetRGB(0, 0, 1);
    picture.Surface().FillPath();
    // The square from 0 to 2 lands at 5 to 7 while the painter's translation holds. If the
    // script's restore had taken effect, it would lie at the corner and this pixel would not be
    // blue.
    EXPECT_EQ(0x0000FFu, picture.At(6, 6));
    // Pairs with the SaveState made before the refused script.
    picture.Surface().RestoreState();
}

TEST_F(GraphicsBinding, HostileBitmapRequestsEndTheScript) {
    // The first asks for 100000 * 100000 * 4 bytes, 40 billion. The second casts a number to the
    // enumeration that is none of the formats 8, 24 and 32 used above. Both must end in a script
    // exception that names the function.
    for (const char *request : {"Wx::Graphics::CreateBitmap(100000, 100000);",
                                "Wx::Graphics::CreateBitmap(4, 4, Wx::Graphics::EPixelFormat(16));"}) {
        m_log.Clear();
        EXPECT_FALSE(Run(request)) << request;
        EXPECT_TRUE(m_log.Contains("CreateBitmap: ")) << Messages();
    }
}

} // namespace GraphicsBindingTest
