#pragma once
// Counts the process's GDI and USER objects: a test that creates GDI objects checks that the
// counts are level when its objects are gone.

#include <windows.h>

#include <gtest/gtest.h>

namespace GraphicsTest {

struct CGuiResources {
    DWORD gdi = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    DWORD user = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
};

// Fails the test when the counts differ from those at construction.
class CGuiResourcesLevel {
public:
    ~CGuiResourcesLevel() {
        const CGuiResources after;
        EXPECT_EQ(m_before.gdi, after.gdi) << "GDI objects leaked";
        EXPECT_EQ(m_before.user, after.user) << "USER objects leaked";
    }

private:
    CGuiResources m_before;
};

} // namespace GraphicsTest
