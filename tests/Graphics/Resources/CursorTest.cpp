#include "Wexel/Graphics/Resources/Cursor.h"

#include "Graphics/Support/TempFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace CursorTest {

using Wexel::GUI::CCursor;

// A monochrome 32 x 32 cursor file, hot spot (15, 15).
std::vector<uint8_t> MonochromeCursorFile() {
    std::vector<uint8_t> file(6 + 16 + 40 + 8 + 128 + 128, 0);
    file[2] = 2, file[4] = 1;
    file[6] = 32, file[7] = 32;
    file[10] = 15, file[12] = 15;
    file[14] = uint8_t(40 + 8 + 256), file[15] = 1;
    file[18] = 22;
    file[22] = 40, file[26] = 32, file[30] = 64;
    file[34] = 1, file[36] = 1;
    file[66] = file[67] = file[68] = 255;
    return file;
}

bool IsLiveCursor(HCURSOR cursor) {
    ICONINFO info = {};
    if (!GetIconInfo(cursor, &info))
        return false;
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    return true;
}

// A cursor loaded from a file is a USER object: the last holder destroys it (DeleteObject, which
// was used before, left it alive); a system cursor is shared and outlives every holder.
TEST(Cursor, ALoadedCursorIsDestroyedWithItsLastHolderAndASystemOneNever) {
    GraphicsTest::CTempFile file("owned.cur", MonochromeCursorFile());
    std::unique_ptr<CCursor> loaded(Wexel::GUI::CreateCursorFromFile(file.Path()));
    ASSERT_NE(nullptr, loaded);
    HCURSOR handle = loaded->GetHandle();
    ASSERT_TRUE(IsLiveCursor(handle));
    std::unique_ptr<CCursor> clone(loaded->Clone());
    loaded.reset();
    EXPECT_TRUE(IsLiveCursor(handle)) << "destroyed while a clone holds it";
    clone.reset();
    EXPECT_FALSE(IsLiveCursor(handle)) << "the owned cursor leaked";

    HCURSOR system = LoadCursor(nullptr, IDC_HAND);
    std::unique_ptr<CCursor> shared(new CCursor(system, false));
    shared.reset();
    EXPECT_TRUE(IsLiveCursor(system));
    EXPECT_EQ(system, LoadCursor(nullptr, IDC_HAND));
}

} // namespace CursorTest
