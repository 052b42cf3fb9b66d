/*
 * Checks the path from a font description to a GDI font and back, and who owns the font on the
 * way. A description notifies real changes, CFont makes its own HFONT from one, and CSharedFont
 * obtains its HFONT from a CFontManager that counts users per description. Both font classes pick
 * up a changed description when GetHandle is next called. Pixel heights are compared with direct
 * measurements, also while a font file is added and removed. The fixture counts objects after the
 * locals of a test are gone, so fonts and managers must have released their handles by then.
 */
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontManager.h"
#include "Wexel/Graphics/Fonts/SharedFont.h"

#include "Graphics/Support/GDIObjectsLevel.h"
#include "Support/EventCounter.h"
#include "Support/TestFileNames.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

namespace FontTest {

using namespace Wexel::Graphics;
using GraphicsTest::CGDIObjectsLevel;

LOGFONTA LogFontOf(HFONT font) {
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    // GetObjectA returns the number of bytes it stored, so a full structure proves that the handle
    // is a live font.
    EXPECT_EQ(int(sizeof logFont), GetObjectA(font, sizeof logFont, &logFont));
    return logFont;
}

class FontDescription : public CGDIObjectsLevel {};

TEST_F(FontDescription, OnlyRealChangesNotify) {
    CFontDescription description;
    WexelTest::CEventCounter counter(description.GetChangedEvent());
    int notifications = 0;
    // The steps build on each other and the totals are cumulative. Weight 400 and quality 1 are
    // the defaults, so setting them is silent, and so is assigning an equal copy. The first reset
    // restores several fields but raises the total only from 4 to 5.
    const struct {
        std::function<void()> change;
        int total;
    } steps[] = {
        {[&] { description.SetHeight(12, 1); }, 1},
        {[&] { description.SetHeight(12, 1); }, 1},
        {[&] { description.SetHeight(12, 0); }, 2},
        {[&] { description.SetFaceName("Tahoma"); }, 3},
        {[&] { description.SetFaceName("Tahoma"); }, 3},
        {[&] { description.SetWeight(400); }, 3},
        {[&] { description.SetItalic(true); }, 4},
        {[&] { description.SetQuality(1); }, 4},
        {[&] { description.Assign(CFontDescription(description)); }, 4},
        {[&] { description.ResetToDefaults(); }, 5},
        {[&] { description.ResetToDefaults(); }, 5},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].change();
        // Take hands over the notifications since the last Take, which is why they are summed
        // here.
        notifications += counter.Take();
        EXPECT_EQ(steps[i].total, notifications) << "step " << i;
    }
}

TEST_F(FontDescription, EqualityTakesEveryFieldAndTheHashOnlyTheFaceName) {
    CFontDescription a, b;
    a.SetFaceName("Arial");
    b.SetFaceName("Arial");
    b.SetHeight(20, 1);
    EXPECT_FALSE(EqualFontDescriptions(a, b));
    // Equal descriptions must have equal hashes, but the reverse does not hold: two sizes of one
    // face share a hash and only the equality tells them apart.
    EXPECT_EQ(HashFontDescription(a), HashFontDescription(b));
    // Height 0 in mode 1 is the default, so this undoes the earlier change and the two are equal
    // again.
    b.SetHeight(0, 1);
    EXPECT_TRUE(EqualFontDescriptions(a, b));
    b.SetStrikeOut(true);
    EXPECT_FALSE(EqualFontDescriptions(a, b));
}

// One row of the table: a change applied to a default description, and the LOGFONTA fields that
// the resulting font must report.
struct LogFontCase {
    const char *name;
    std::function<void(CFontDescription &)> describe;
    // The sign carries the height mode: 14 in mode 1 becomes -14, a character height, and 14 in
    // mode 0 stays 14, a cell height.
    LONG height;
    LONG weight;
    // Qualities 1, 2 and 3 map to antialiased, ClearType and not antialiased. Both 0 and the
    // unknown 9 end as DEFAULT_QUALITY.
    BYTE quality;
    BYTE italic, underline, strikeOut;
    // lfFaceName has room for 31 characters and the terminator, so the name of 36 characters is
    // cut after 26 letters and 5 digits.
    const char *faceName;
};

class GDIFont : public CGDIObjectsLevel {};

TEST_F(GDIFont, DescriptionsBecomeLogFonts) {
    const LogFontCase cases[] = {
        {"default", [](CFontDescription &) {}, 0, 400, ANTIALIASED_QUALITY, 0, 0, 0, ""},
        {"character height", [](CFontDescription &d) { d.SetHeight(14, 1); }, -14, 400, ANTIALIASED_QUALITY, 0, 0, 0,
         ""},
        {"cell height", [](CFontDescription &d) { d.SetHeight(14, 0); }, 14, 400, ANTIALIASED_QUALITY, 0, 0, 0, ""},
        {"ClearType bold", [](CFontDescription &d) { d.SetQuality(2), d.SetWeight(700); }, 0, 700,
         CLEARTYPE_QUALITY, 0, 0, 0, ""},
        {"not antialiased", [](CFontDescription &d) { d.SetQuality(3); }, 0, 400, NONANTIALIASED_QUALITY, 0, 0, 0, ""},
        {"default quality", [](CFontDescription &d) { d.SetQuality(0); }, 0, 400, DEFAULT_QUALITY, 0, 0, 0, ""},
        {"unknown quality", [](CFontDescription &d) { d.SetQuality(9); }, 0, 400, DEFAULT_QUALITY, 0, 0, 0, ""},
        {"styles", [](CFontDescription &d) { d.SetItalic(true), d.SetUnderline(true), d.SetStrikeOut(true); }, 0, 400,
         ANTIALIASED_QUALITY, 1, 1, 1, ""},
        {"long face name", [](CFontDescription &d) { d.SetFaceName("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"); }, 0,
         400, ANTIALIASED_QUALITY, 0, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
    };
    for (const LogFontCase &c : cases) {
        CFontDescription description;
        c.describe(description);
        HFONT font = CreateFontFromDescription(description);
        ASSERT_NE(nullptr, font) << c.name;
        const LOGFONTA logFont = LogFontOf(font);
        EXPECT_EQ(c.height, logFont.lfHeight) << c.name;
        EXPECT_EQ(c.weight, logFont.lfWeight) << c.name;
        EXPECT_EQ(c.quality, logFont.lfQuality) << c.name;
        EXPECT_EQ(c.italic, logFont.lfItalic) << c.name;
        EXPECT_EQ(c.underline, logFont.lfUnderline) << c.name;
        EXPECT_EQ(c.strikeOut, logFont.lfStrikeOut) << c.name;
        EXPECT_EQ(ANSI_CHARSET, logFont.lfCharSet) << c.name;
        EXPECT_STREQ(c.faceName, logFont.lfFaceName) << c.name;

        // and back: the description read from the font is the one it was made from, but for the
        // cut face name and the quality that has no description of its own
        CFontDescription read;
        FillDescriptionFromFont(font, read);
        EXPECT_EQ(description.GetHeight(), read.GetHeight()) << c.name;
        // Height 0 has no sign to tell the mode, and is read back as mode 1, the default.
        EXPECT_EQ(description.GetHeightMode(), read.GetHeightMode()) << c.name;
        // Quality 9 was stored as DEFAULT_QUALITY, so it comes back as 0. The others survive the
        // round trip.
        EXPECT_EQ(description.GetQuality() > 3 ? 0 : description.GetQuality(), read.GetQuality()) << c.name;
        EXPECT_EQ(description.IsItalic(), read.IsItalic()) << c.name;
        EXPECT_STREQ(c.faceName, read.GetFaceName()) << c.name;
        DeleteObject(font);
    }
}

TEST_F(GDIFont, PixelHeightIsTheCharacterHeight) {
    HDC screen = GetDC(nullptr);
    CFontDescription description;
    description.SetFaceName("Arial");
    description.SetHeight(14, 1);
    CFont characterHeight(description);
    // In mode 1 the requested height already is the character height, so the answer is exact.
    EXPECT_EQ(14.0, characterHeight.GetPixelHeight(screen));
    description.SetHeight(14, 0);
    CFont cellHeight(description);
    const double pixels = cellHeight.GetPixelHeight(screen);
    EXPECT_GT(pixels, 0.0);
    // A cell also holds the internal leading, so its character height can be at most the 14 that
    // were asked for.
    EXPECT_LE(pixels, 14.0);
    // Without a font the height is zero, not an error.
    EXPECT_EQ(0.0, GetFontPixelHeight(nullptr, screen));
    ReleaseDC(nullptr, screen);
}

// Cell-height fonts are measured once and answered from then on: each size keeps its own height,
// asked again or after another.
TEST_F(GDIFont, ACellHeightFontsPixelHeightIsItsOwnWhenAskedAgain) {
    HDC screen = GetDC(nullptr);
    double previous = 0.0;
    std::vector<double> first;
    for (int size : {10, 14, 20, 32}) {
        CFontDescription description;
        description.SetFaceName("Arial");
        description.SetHeight(size, 0);
        CFont font(description);
        const double pixels = font.GetPixelHeight(screen);
        // The sizes rise, so each height must exceed the one before. An answer left over from the
        // previous size would be equal and fail.
        EXPECT_GT(pixels, previous) << size;
        EXPECT_LE(pixels, size) << size;
        EXPECT_EQ(pixels, font.GetPixelHeight(screen)) << size;
        first.push_back(pixels);
        previous = pixels;
    }
    int index = 0;
    // New fonts with the same descriptions now ask again, after size 32 was measured last. If only
    // the latest height were remembered, size 10 would get the answer for 32.
    for (int size : {10, 14, 20, 32}) {
        CFontDescription description;
        description.SetFaceName("Arial");
        description.SetHeight(size, 0);
        EXPECT_EQ(first[index++], CFont(description).GetPixelHeight(screen)) << size;
    }
    ReleaseDC(nullptr, screen);
}

// A face that no font of the system has, as a skin's own font would bring: a copy of the free font
// that Wine's drive has, its family renamed in its name table (to a name of the same length, in its
// ASCII and UTF-16 records) and its cell made deeper below the baseline (the OS/2 table's Windows
// descent, by which Windows sizes the cell), so that it measures otherwise than any face Wine
// substitutes for an unknown name. Empty when the font is missing.
const char *const ProbeFace = "Wexel Cell Probe";

std::string MakeProbeFontFile() {
    std::ifstream in("Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSansMono.ttf", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string font = bytes.str();
    // The search goes on behind the inserted text, so a replacement is not scanned again. Both
    // names have 16 characters, which keeps every table at its offset in the file.
    const auto renameAll = [&font](const std::string &from, const std::string &to) {
        for (std::size_t at = font.find(from); at != std::string::npos; at = font.find(from, at + to.size()))
            font.replace(at, from.size(), to);
    };
    // Name records hold UTF-16 with the high byte first, so each ASCII character gets a zero byte
    // in front: D becomes 00 44.
    const auto utf16 = [](const std::string &text) {
        std::string wide;
        for (char c : text)
            wide += std::string(1, '\0') + c;
        return wide;
    };
    renameAll("DejaVu Sans Mono", ProbeFace);
    renameAll(utf16("DejaVu Sans Mono"), utf16(ProbeFace));
    // Going through unsigned char keeps bytes above 127 positive, so 0xFF reads as 255 and does
    // not spill sign bits into the combined values.
    const auto byteAt = [&font](std::size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(font[at])); };
    // Font files store numbers with the high byte first: the bytes 01 02 give 258.
    const auto u16At = [&byteAt](std::size_t at) { return byteAt(at) << 8 | byteAt(at + 1); };
    bool deepened = false;
    // The table count is at offset 4 of the 12-byte header. The size is tested first, so the count
    // is not read from an empty string when the file could not be opened.
    for (unsigned table = 0; font.size() > 12 && table < u16At(4) && !deepened; ++table) {
        // Table records take 16 bytes each and follow the header, so table 2 has its record at 12
        // + 32 = 44.
        const std::size_t entry = 12 + 16 * table;
        if (font.compare(entry, 4, "OS/2") != 0)
            continue;
        // The record holds the table's 32-bit offset at byte 8, read here as two halves. The
        // Windows descent is 76 bytes into the OS/2 table.
        const std::size_t winDescent = (u16At(entry + 8) << 16 | u16At(entry + 10)) + 76;
        // The tripled value is written back high byte first: 500 would become 1500, stored as 05
        // DC.
        const unsigned deeper = u16At(winDescent) * 3;
        font[winDescent] = static_cast<char>(deeper >> 8);
        font[winDescent + 1] = static_cast<char>(deeper & 0xFF);
        deepened = true;
    }
    // Both edits are needed. Without the new name the face would not be found, and without the
    // deeper cell it might measure like its substitute.
    if (!deepened || font.find(ProbeFace) == std::string::npos)
        return "";
    const std::string path = WexelTest::TestTempPath("probe.ttf");
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(path, std::ios::binary) << font;
    return path;
}

// The character height of a cell-height font as the device measures it now, past any table.
double MeasuredPixelHeight(const IFontDescription &description, HDC dc) {
    HFONT font = CreateFontFromDescription(description);
    HDC memoryDC = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memoryDC, font);
    TEXTMETRICA metrics;
    // Zeroed so that a failed call leaves a leading of 0 instead of a random value.
    std::memset(&metrics, 0, sizeof metrics);
    EXPECT_TRUE(GetTextMetricsA(memoryDC, &metrics));
    // The font must leave the context before it can be deleted.
    SelectObject(memoryDC, previous);
    DeleteDC(memoryDC);
    DeleteObject(font);
    // The cell height less the internal leading: 100 with a leading of 15 gives 85. This holds
    // only for a description in height mode 0.
    return description.GetHeight() - metrics.tmInternalLeading;
}

// Wine keeps the fonts it realised last for a LOGFONTA, used or not (ten of them), even across an
// added or removed font file, where Windows realises the font afresh: realising a dozen others
// makes it measure the font the face gives now.
void FlushWinesRealisedFonts(const IFontDescription &description, HDC dc) {
    // Works on a copy, so the caller's description keeps its own height while the face and the
    // other fields carry over.
    CFontDescription other(description);
    // Twelve heights, 200 to 211, are more than the ten fonts kept, and none of them is the 100
    // that the test measures.
    for (int height = 200; height < 212; ++height) {
        other.SetHeight(height, 0);
        // The result is dropped. Measuring is what makes the system realise the font.
        MeasuredPixelHeight(other, dc);
    }
}

// A face is substituted until a font file brings it (a skin's LOAD_FONT), and again once the file
// is removed (the skin's unload): a cell-height font's character height is the face's of the
// moment, never one measured before the fonts changed.
TEST_F(GDIFont, ACellHeightFontsPixelHeightFollowsTheFontsAddedAndRemoved) {
    const std::string file = MakeProbeFontFile();
    ASSERT_FALSE(file.empty());
    HDC screen = GetDC(nullptr);
    CFontDescription description;
    description.SetFaceName(ProbeFace);
    description.SetHeight(100, 0);
    // Asked before the file is added, so that a height for this very description is already known
    // when the fonts change.
    const double substituted = CFont(description).GetPixelHeight(screen);
    EXPECT_EQ(MeasuredPixelHeight(description, screen), substituted);
    ASSERT_TRUE(AddPrivateFontFile(file.c_str()));
    FlushWinesRealisedFonts(description, screen);
    const double own = MeasuredPixelHeight(description, screen);
    ASSERT_NE(substituted, own) << "the face's own font measures as its substitute did: nothing to tell apart";
    // The description is the same as before, so a height remembered from the substitute would show
    // up here as the wrong answer.
    EXPECT_EQ(own, CFont(description).GetPixelHeight(screen));
    RemovePrivateFontFile(file.c_str());
    FlushWinesRealisedFonts(description, screen);
    // Compared with a new measurement, since what counts is the face as it is now, whichever font
    // stands in for it.
    EXPECT_EQ(MeasuredPixelHeight(description, screen), CFont(description).GetPixelHeight(screen));
    ReleaseDC(nullptr, screen);
    DeleteFileA(file.c_str());
}

TEST_F(GDIFont, AFontTakesItsDescriptionFromAnAttachedGDIFont) {
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    logFont.lfHeight = -11;
    logFont.lfWeight = 700;
    std::strcpy(logFont.lfFaceName, "Tahoma");
    // The font takes over the handle and reads its description from it: lfHeight -11 becomes
    // height 11 in mode 1.
    CFont font(CreateFontIndirectA(&logFont));
    EXPECT_EQ(11, font.GetDescription().GetHeight());
    EXPECT_EQ(1, font.GetDescription().GetHeightMode());
    EXPECT_EQ(700, font.GetDescription().GetWeight());
    EXPECT_STREQ("Tahoma", font.GetDescription().GetFaceName());
    // attached, not out of date: the handle is the attached font
    HFONT attached = font.GetHandle();
    logFont.lfHeight = 0;
    font.Attach(CreateFontIndirectA(&logFont));
    // Attaching another font deletes the one held before, so handles obtained earlier must not be
    // used afterwards.
    EXPECT_TRUE(IsDeleted(attached));
    EXPECT_EQ(0, font.GetDescription().GetHeight());
    EXPECT_EQ(1, font.GetDescription().GetHeightMode());
}

TEST_F(GDIFont, DetachHandsTheFontOverAndMakesNoNewOneUntilTheDescriptionChanges) {
    CFontDescription description;
    description.SetFaceName("Arial");
    CFont font(description);
    // No handle has been asked for yet, so Detach itself has to make the font that it hands over.
    HFONT detached = font.Detach();
    ASSERT_NE(nullptr, detached);
    // The description is unchanged since Detach, so nothing calls for a new font and the handle
    // stays null.
    EXPECT_EQ(nullptr, font.GetHandle());
    font.GetDescription().SetHeight(20, 1);
    HFONT fresh = font.GetHandle();
    EXPECT_NE(nullptr, fresh);
    EXPECT_EQ(-20, LogFontOf(fresh).lfHeight);
    EXPECT_FALSE(IsDeleted(detached));
    // After Detach the font belongs to the caller, and the CFont no longer deletes it.
    DeleteObject(detached);
}

TEST_F(GDIFont, ACloneHasItsOwnGDIFont) {
    CFontDescription description;
    description.SetFaceName("Arial");
    std::unique_ptr<IFont> original(new CFont(description));
    std::unique_ptr<IFont> clone(original->Clone());
    HFONT first = original->GetHandle();
    // Both fonts are alive at this point, so different handles mean two separate GDI objects.
    EXPECT_NE(first, clone->GetHandle());
    EXPECT_TRUE(EqualFontDescriptions(original->GetDescription(), clone->GetDescription()));
    // Destroying the original deletes its own font only.
    original.reset();
    EXPECT_TRUE(IsDeleted(first));
    EXPECT_FALSE(IsDeleted(clone->GetHandle()));
}

class SharedFont : public CGDIObjectsLevel {};

TEST_F(SharedFont, EqualDescriptionsShareOneGDIFontUntilTheLastGoes) {
    CFontManager manager;
    CFontDescription description;
    description.SetFaceName("Arial");
    description.SetHeight(13, 1);
    // Held by pointers so that the test decides when each user goes.
    auto first = std::make_unique<CSharedFont>(manager, description);
    auto second = std::make_unique<CSharedFont>(manager, description);
    HFONT font = first->GetHandle();
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(font, second->GetHandle());
    // Users are counted per description, and each CSharedFont that took the handle counts as one.
    EXPECT_EQ(2, manager.GetUserCount(description));
    first.reset();
    EXPECT_EQ(1, manager.GetUserCount(description));
    EXPECT_FALSE(IsDeleted(font));
    second.reset();
    // The entry goes with its last user, so the manager does not keep unused fonts for later.
    EXPECT_EQ(0, manager.GetFontCount());
    EXPECT_TRUE(IsDeleted(font));
}

TEST_F(SharedFont, AChangedDescriptionGivesBackTheOldFontAtTheNextHandle) {
    // Declared before the fonts and therefore destroyed after them: they give their handles back
    // to the manager when they go.
    CFontManager manager;
    CFontDescription description;
    description.SetFaceName("Arial");
    CSharedFont changing(manager, description);
    CSharedFont keeping(manager, description);
    HFONT shared = changing.GetHandle();
    EXPECT_EQ(shared, keeping.GetHandle());
    changing.GetDescription().SetFaceName("Tahoma");
    // only marked: the exchange waits for the next GetHandle
    EXPECT_EQ(2, manager.GetUserCount(description));
    // This call returns one use of Arial and acquires Tahoma. The local description still says
    // Arial, so its user count drops from 2 to 1 while the manager now holds two fonts.
    HFONT own = changing.GetHandle();
    EXPECT_NE(shared, own);
    EXPECT_EQ(1, manager.GetUserCount(description));
    EXPECT_EQ(2, manager.GetFontCount());
    EXPECT_EQ(shared, keeping.GetHandle());
    EXPECT_STREQ("Tahoma", LogFontOf(own).lfFaceName);
}

TEST_F(SharedFont, ClonesShareTheirManagersFont) {
    CFontManager manager;
    CFontDescription description;
    description.SetFaceName("Arial");
    CSharedFont font(manager, description);
    std::unique_ptr<IFont> clone(font.Clone());
    EXPECT_EQ(font.GetHandle(), clone->GetHandle());
    // A clone is a user of its own, so the font lives until both have gone.
    EXPECT_EQ(2, manager.GetUserCount(description));
}

TEST_F(SharedFont, AManagerDeletesTheFontsStillHeldWhenItGoes) {
    // Kept outside the block so that the handles can be examined after the manager is destroyed.
    HFONT arial, tahoma;
    {
        CFontManager manager;
        CFontDescription description;
        description.SetFaceName("Arial");
        arial = manager.Acquire(description);
        // A second use of Arial that is not released. It adds a user but no font, so the count
        // below is 2, not 3, and the manager deletes the font despite the open uses.
        manager.Acquire(description);
        description.SetFaceName("Tahoma");
        tahoma = manager.Acquire(description);
        EXPECT_EQ(2, manager.GetFontCount());
    }
    EXPECT_TRUE(IsDeleted(arial));
    EXPECT_TRUE(IsDeleted(tahoma));
}

TEST_F(SharedFont, ReleasingAnUnknownDescriptionDoesNothing) {
    CFontManager manager;
    CFontDescription description;
    manager.Release(description);
    EXPECT_EQ(0, manager.GetFontCount());
}

// Uses no counting fixture, because the default font outlives the test and would appear as an
// object left behind.
TEST(DefaultFont, IsTheSystemsGUIFontSharedThroughTheProcessManager) {
    IFont &font = GetDefaultFont();
    EXPECT_EQ(&font, &GetDefaultFont());
    ASSERT_NE(nullptr, font.GetHandle());
    CFontDescription stock;
    FillDescriptionFromFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), stock);
    EXPECT_TRUE(EqualFontDescriptions(stock, font.GetDescription()));
    // At least one, since other code in the process may use the same font through this manager.
    EXPECT_GE(GetFontManager().GetUserCount(stock), 1);
    // Stock objects belong to the system, so reading the description must leave this one alive.
    EXPECT_NE(0u, GetObjectType(GetStockObject(DEFAULT_GUI_FONT)));
}

} // namespace FontTest
