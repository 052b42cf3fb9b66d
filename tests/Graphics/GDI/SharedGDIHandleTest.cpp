/*
 * Checks the reference-counted record around a GDI handle: it starts with one reference, notifies
 * its listeners of count changes, and deletes the object at the last release only if it owns it.
 */
#include "Wexel/Graphics/GDI/SharedGDIHandle.h"

#include "Graphics/Support/GuiResources.h"
#include "Support/EventCounter.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace SharedGDIHandleTest {

using namespace Wexel::Graphics;

TEST(SharedGDIHandle, TheLastReleaseDeletesAnOwnedObjectAndEveryCountChangeIsNotified) {
    GraphicsTest::CGuiResourcesLevel level;
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ASSERT_NE(nullptr, brush);
    CSharedGDIHandle *record = NewSharedGDIHandle(brush);
    EXPECT_EQ(1, record->count);
    {
        // Limited to this block so that the counter is gone before the last release gives up the
        // record it listens to.
        WexelTest::CEventCounter changes(record->listeners);
        AddSharedGDIHandleReference(*record);
        EXPECT_EQ(2, record->count);
        ReleaseSharedGDIHandle(record);
        EXPECT_EQ(1, record->count);
        EXPECT_EQ(2, changes.Take());
    }
    EXPECT_EQ(OBJ_BRUSH, GetObjectType(brush)) << "alive while one reference is left";
    ReleaseSharedGDIHandle(record);
    EXPECT_EQ(0u, GetObjectType(brush));
}

TEST(SharedGDIHandle, ARecordThatDoesNotOwnItsObjectLeavesItAlive) {
    GraphicsTest::CGuiResourcesLevel level;
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // With false as the second argument the release ends only the record, so the brush is still
    // the test's to delete.
    ReleaseSharedGDIHandle(NewSharedGDIHandle(brush, false));
    EXPECT_EQ(OBJ_BRUSH, GetObjectType(brush));
    DeleteObject(brush);
    // A record may hold no object, and releasing a null record does nothing.
    ReleaseSharedGDIHandle(NewSharedGDIHandle(nullptr));
    ReleaseSharedGDIHandle(nullptr);
}

} // namespace SharedGDIHandleTest
