/*
 * Exercises the caches that hand out bitmaps, masks and cursors by file path. The tests write
 * small picture or cursor files, ask a cache for them and follow the share counts, entry counts
 * and GDI handles through purges. A returned object is the caller's to delete and counts as one
 * share beside the cache's own. The fixtures compare the process's object counts around each test,
 * so shares and caches are locals that are gone before TearDown.
 */
#include "Wexel/Graphics/Bitmaps/BitmapDrawing.h"
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Resources/Cursor.h"
#include "Wexel/Graphics/Resources/GraphicResourcesManager.h"
#include "Wexel/Graphics/Resources/ResourcesManager.h"

#include "Graphics/Support/GDIObjectsLevel.h"
#include "Graphics/Pixels/BMPFiles.h"
#include "Graphics/Pixels/PNGFiles.h"
#include "Graphics/Support/TempFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace ResourcesManagerTest {

using namespace Wexel::Graphics;
using GraphicsTest::CGDIObjectsLevel;
using GraphicsTest::CTempFile;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::GUI::CCursor;
using Wexel::GUI::CResourcesManager;

// A 4 x 2 picture: opaque white on the left half, transparent black on the right.
std::vector<uint8_t> HalfTransparentPNG() {
    // Four samples a pixel, row by row. Columns 0 and 1 get alpha 255, columns 2 and 3 alpha 0,
    // which the mask test reads at x = 1 and x = 2.
    std::vector<uint8_t> samples;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            samples.insert(samples.end(), {255, 255, 255, uint8_t(x < 2 ? 255 : 0)});
    return PNGFiles::Encode(PNGFiles::Picture8(4, 2, PNG_COLOR_TYPE_RGBA, samples));
}

// Only the first column takes the grey; the other three stay white. With 0 the file serves as a
// mask that hides column 0, with 255 it is a plain white picture.
std::vector<uint8_t> OpaqueBMP(uint8_t grey) {
    return BMPFiles::MakeBMP(4, 2, 24, [&](int x, int) {
        const uint8_t value = x == 0 ? grey : 255;
        return BMPFiles::CBGRA{value, value, value, 255};
    });
}

class GraphicResources : public CGDIObjectsLevel {};

TEST_F(GraphicResources, OneFileIsLoadedOnceAndSharedUntilPurged) {
    CTempFile file("shared.png", HalfTransparentPNG());
    CGraphicResourcesManager cache;
    bool hasAlpha = false;
    std::unique_ptr<ISharedBitmap> first(cache.GetBitmap(file.Path(), &hasAlpha));
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(hasAlpha);
    std::unique_ptr<ISharedBitmap> second(cache.GetBitmap(file.Path()));
    EXPECT_EQ(first->GetHandle(), second->GetHandle());
    // The two callers and the cache hold one share each.
    EXPECT_EQ(3, first->GetShareCount());
    // the file went: the cache answers without it
    EXPECT_TRUE(file.CanBeDeleted());
    std::unique_ptr<ISharedBitmap> third(cache.GetBitmap(file.Path()));
    EXPECT_NE(nullptr, third);
    third.reset();

    // still held outside: a purge of the unused keeps it
    HBITMAP handle = first->GetHandle();
    // This leaves two shares, the caller's and the cache's. Purge(false) drops an entry only when
    // the cache's share is the last one, so the entry count stays 1.
    second.reset();
    cache.Purge(false);
    EXPECT_EQ(1, cache.GetBitmapEntryCount());
    first.reset();
    // The cache's own share still keeps the bitmap alive. The purge that follows releases it, and
    // the GDI object goes with it.
    EXPECT_FALSE(IsDeleted(handle));
    cache.Purge(false);
    EXPECT_EQ(0, cache.GetBitmapEntryCount());
    EXPECT_TRUE(IsDeleted(handle));
}

TEST_F(GraphicResources, AFailedLoadIsRememberedUntilAFullPurge) {
    CGraphicResourcesManager cache;
    // The temporary file is gone at the end of this statement, while the string keeps its own copy
    // of the path. The name therefore refers to no file until the test writes one.
    const std::string missing = std::string(CTempFile("probe", {}).Path()) + "-arrives-later.png";
    bool hasAlpha = true;
    EXPECT_EQ(nullptr, cache.GetBitmap(missing.c_str(), &hasAlpha));
    EXPECT_FALSE(hasAlpha);
    {
        std::FILE *file = std::fopen(missing.c_str(), "wb");
        const std::vector<uint8_t> png = HalfTransparentPNG();
        std::fwrite(png.data(), 1, png.size(), file);
        std::fclose(file);
    }
    // The file exists now, but the remembered failure answers without trying it again.
    // Purge(false) keeps that failed entry; only Purge(true) makes the next call load the file.
    EXPECT_EQ(nullptr, cache.GetBitmap(missing.c_str()));
    cache.Purge(false);
    EXPECT_EQ(nullptr, cache.GetBitmap(missing.c_str()));
    cache.Purge(true);
    std::unique_ptr<ISharedBitmap> loaded(cache.GetBitmap(missing.c_str()));
    EXPECT_NE(nullptr, loaded);
    loaded.reset();
    cache.Purge(true);
    // No CTempFile owns this path, so the test removes the file itself.
    DeleteFileA(missing.c_str());
    // An empty or null path gives no bitmap and, unlike a missing file, leaves no entry behind.
    EXPECT_EQ(nullptr, cache.GetBitmap(""));
    EXPECT_EQ(nullptr, cache.GetBitmap(nullptr));
    EXPECT_EQ(0, cache.GetBitmapEntryCount());
}

TEST_F(GraphicResources, AMaskedPictureTakesTheMasksGreyAsAlpha) {
    CTempFile picture("picture.bmp", OpaqueBMP(255));
    CTempFile mask("mask.bmp", OpaqueBMP(0));
    CGraphicResourcesManager cache;
    bool hasAlpha = false;
    std::unique_ptr<ISharedBitmap> masked(cache.GetMaskedBitmap(picture.Path(), mask.Path(), &hasAlpha));
    ASSERT_NE(nullptr, masked);
    EXPECT_TRUE(hasAlpha);
    // The mask is black in column 0 and white in column 1, so a white picture gets alpha 0 and 1
    // there.
    EXPECT_EQ(0.0f, GetPixelAlpha(*masked, C2DPoint(0, 1)));
    EXPECT_EQ(1.0f, GetPixelAlpha(*masked, C2DPoint(1, 1)));
    std::unique_ptr<ISharedBitmap> again(cache.GetMaskedBitmap(picture.Path(), mask.Path()));
    EXPECT_EQ(masked->GetHandle(), again->GetHandle());

    // without a mask file: the plain picture with its own flag; without a mask path: GetBitmap
    hasAlpha = true;
    std::unique_ptr<ISharedBitmap> plain(cache.GetMaskedBitmap(picture.Path(), "C:\\missing-mask.bmp", &hasAlpha));
    ASSERT_NE(nullptr, plain);
    EXPECT_FALSE(hasAlpha);
    std::unique_ptr<ISharedBitmap> unmasked(cache.GetMaskedBitmap(picture.Path(), "", &hasAlpha));
    // Equal handles show that the fallback for a missing mask shares the cache entry of the plain
    // picture instead of loading a second copy.
    EXPECT_EQ(plain->GetHandle(), unmasked->GetHandle());
    EXPECT_EQ(nullptr, cache.GetMaskedBitmap("C:\\missing-picture.bmp", mask.Path()));
}

TEST_F(GraphicResources, MouseMasksAreOneBitAndAlphaMasksNeedAlpha) {
    CTempFile transparent("alpha.png", HalfTransparentPNG());
    CTempFile opaque("opaque.bmp", OpaqueBMP(0));
    CGraphicResourcesManager cache;
    std::unique_ptr<ISharedBitmap> alphaMask(cache.GetAlphaMouseMask(transparent.Path()));
    ASSERT_NE(nullptr, alphaMask);
    EXPECT_EQ(1, alphaMask->GetBitsPerPixel());
    // Opaque pixels turn white in the mask and transparent ones black: column 1 has alpha 255,
    // column 2 alpha 0.
    EXPECT_EQ(CRGBColor(255, 255, 255), GetPixelColor(*alphaMask, C2DPoint(1, 1)));
    EXPECT_EQ(CRGBColor(0, 0, 0), GetPixelColor(*alphaMask, C2DPoint(2, 1)));
    std::unique_ptr<ISharedBitmap> sameMask(cache.GetAlphaMouseMask(transparent.Path()));
    EXPECT_EQ(alphaMask->GetHandle(), sameMask->GetHandle());

    // Taken before the failing call: a picture without alpha yields no mask and must not add an
    // entry either.
    const int masks = cache.GetMaskEntryCount();
    EXPECT_EQ(nullptr, cache.GetAlphaMouseMask(opaque.Path()));
    EXPECT_EQ(masks, cache.GetMaskEntryCount());

    std::unique_ptr<ISharedBitmap> mouseMask(cache.GetMouseMask(opaque.Path()));
    ASSERT_NE(nullptr, mouseMask);
    EXPECT_EQ(1, mouseMask->GetBitsPerPixel());
    // GetMouseMask works from the colours, so it accepts the opaque picture: the black first
    // column stays black and the white rest stays white.
    EXPECT_EQ(CRGBColor(0, 0, 0), GetPixelColor(*mouseMask, C2DPoint(0, 0)));
    EXPECT_EQ(CRGBColor(255, 255, 255), GetPixelColor(*mouseMask, C2DPoint(3, 1)));
}

TEST_F(GraphicResources, UncachedLoadsFallBackToThePlainPicture) {
    CTempFile picture("plain.bmp", OpaqueBMP(255));
    bool hasAlpha = true;
    std::unique_ptr<ISharedBitmap> plain(
        CGraphicResourcesManager::LoadMaskedBitmap(picture.Path(), "C:\\missing.bmp", &hasAlpha));
    ASSERT_NE(nullptr, plain);
    EXPECT_FALSE(hasAlpha);
    // These loads are static and bypass the cache, so the caller holds the only share and deleting
    // it frees the bitmap.
    EXPECT_EQ(1, plain->GetShareCount());
    EXPECT_EQ(nullptr, CGraphicResourcesManager::LoadSharedBitmap("C:\\missing.bmp"));
}

// A monochrome 32 x 32 cursor file.
std::vector<uint8_t> CursorFile() {
    // Directory 6, entry 16, bitmap header 40, two palette colours 8, then two masks. Each mask is
    // 32 rows of 32 bits, 4 * 32 = 128 bytes. Numbers in the file are little-endian, low byte
    // first.
    std::vector<uint8_t> file(6 + 16 + 40 + 8 + 128 + 128, 0);
    file[2] = 2, file[4] = 1;                                     // cursor directory, one entry
    file[6] = 32, file[7] = 32;                                   // 32 x 32
    file[10] = 1, file[12] = 1;                                   // hot spot (1, 1)
    // The size is 304, too large for one byte: the cast keeps 304 - 256 = 48, and the next byte
    // holds the 1 for 256.
    file[14] = uint8_t(40 + 8 + 256), file[15] = 1;               // bytes of the image
    file[18] = 22;                                                // the image's offset
    file[22] = 40, file[26] = 32, file[30] = 64;                  // header, width, height of both masks
    file[34] = 1, file[36] = 1;                                   // planes, bits per pixel
    file[70 - 8 + 4] = file[70 - 8 + 5] = file[70 - 8 + 6] = 255; // palette: black, white
    return file;
}

class ResourcesManager : public CGDIObjectsLevel {};

TEST_F(ResourcesManager, CursorsAreLoadedOnceAndEveryCallerGetsItsOwn) {
    CTempFile file("arrow.cur", CursorFile());
    CResourcesManager resources;
    std::unique_ptr<CCursor> first(resources.GetCursor(file.Path()));
    ASSERT_NE(nullptr, first);
    std::unique_ptr<CCursor> second(resources.GetCursor(file.Path()));
    ASSERT_NE(nullptr, second);
    // Each caller gets a separate CCursor to delete, while the handle inside is shared.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->GetHandle(), second->GetHandle());
    EXPECT_EQ(3, first->GetShareCount());
    EXPECT_EQ(1, resources.GetCursorEntryCount());
    // Unlike a bitmap entry, a cursor entry is dropped although callers still hold shares. Their
    // cursors stay valid, and the count falls from 3 to 2.
    resources.Purge(false);
    EXPECT_EQ(0, resources.GetCursorEntryCount());
    EXPECT_EQ(2, first->GetShareCount());
    EXPECT_EQ(nullptr, resources.GetCursor("C:\\missing.cur"));
    EXPECT_EQ(nullptr, resources.GetCursor(""));
    EXPECT_EQ(0, resources.GetCursorEntryCount());
}

TEST_F(ResourcesManager, ACursorLivesUntilItsLastCloneAndAnAdapterGivesItBack) {
    HCURSOR system = LoadCursor(nullptr, IDC_ARROW);
    // The false marks the handle as not owned, so the last holder's end must leave the system
    // cursor alive.
    auto original = std::make_unique<CCursor>(system, false);
    std::unique_ptr<CCursor> clone(original->Clone());
    original.reset();
    EXPECT_EQ(system, clone->GetHandle());
    EXPECT_EQ(1, clone->GetShareCount());
    clone.reset();
    EXPECT_EQ(system, LoadCursor(nullptr, IDC_ARROW));

    CTempFile file("adapted.cur", CursorFile());
    std::unique_ptr<CCursor> loaded(Wexel::GUI::CreateCursorFromFile(file.Path()));
    ASSERT_NE(nullptr, loaded);
    Wexel::GUI::CCursorAdapter adapter(loaded->GetHandle());
    // Detach hands the handle over and empties the adapter, so a second call has nothing to
    // return.
    HCURSOR taken = adapter.Detach();
    EXPECT_EQ(loaded->GetHandle(), taken);
    EXPECT_EQ(nullptr, adapter.GetHandle());
    EXPECT_EQ(nullptr, adapter.Detach());
}

TEST(ResourcesManagerInstance, IsOneForTheProcessWithTheDefaultFont) {
    EXPECT_EQ(&Wexel::GUI::GetResourcesManager(), &Wexel::GUI::GetResourcesManager());
    EXPECT_EQ(GetStockObject(DEFAULT_GUI_FONT), Wexel::GUI::GetDefaultGUIFontHandle());
    CFontDescription stock;
    // Compares the description read back from the stock font with the one the library reports, so
    // the handle and the description cannot drift apart.
    FillDescriptionFromFont(Wexel::GUI::GetDefaultGUIFontHandle(), stock);
    EXPECT_TRUE(EqualFontDescriptions(stock, Wexel::GUI::GetDefaultFontDescription()));
}

// Two editors on two GUI threads load the same picture: each thread gets its own copy from a cache
// of its own, so that the shares of one bitmap, counted without a lock, are never taken on two
// threads at once.
TEST_F(GraphicResources, EachThreadHasAnImageCacheOfItsOwn) {
    CTempFile file("threads.png", HalfTransparentPNG());
    CResourcesManager resources;
    CGraphicResourcesManager &mine = resources.GetGraphicResources();
    // Repeated calls on one thread must return the same cache, or nothing would be shared between
    // them.
    EXPECT_EQ(&mine, &resources.GetGraphicResources());
    std::unique_ptr<ISharedBitmap> own(mine.GetBitmap(file.Path()));
    CGraphicResourcesManager *theirs = nullptr;
    HBITMAP theirBitmap = nullptr;
    std::thread other([&] {
        theirs = &resources.GetGraphicResources();
        {
            // The inner scope ends this share before the purge below, which would otherwise keep
            // the entry as still in use.
            std::unique_ptr<ISharedBitmap> bitmap(theirs->GetBitmap(file.Path()));
            theirBitmap = bitmap ? bitmap->GetHandle() : nullptr;
        }
        resources.Purge(false);
    });
    // Joining comes before the assertions: it makes the thread's results visible here, and a
    // failed ASSERT returns from the test, which would terminate the process if the thread were
    // still joinable.
    other.join();
    ASSERT_NE(nullptr, own);
    EXPECT_NE(&mine, theirs);
    EXPECT_NE(nullptr, theirBitmap);
    // The comparison is meaningful because this thread held its bitmap throughout, so its handle
    // value could not be reused for the other one.
    EXPECT_NE(own->GetHandle(), theirBitmap);
    // The other thread's purge left this thread's cache alone.
    EXPECT_EQ(1, mine.GetBitmapEntryCount());
    // The other thread has ended, yet its cache is still read here: it has to live as long as the
    // manager, not the thread.
    EXPECT_EQ(0, theirs->GetBitmapEntryCount());
    own.reset();
    resources.Purge(true);
    EXPECT_EQ(0, mine.GetBitmapEntryCount());
}

} // namespace ResourcesManagerTest
