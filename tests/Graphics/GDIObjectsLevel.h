// The GDI and USER objects a test creates are counted: the process's counts (GetGuiResources) must
// be the same after the test as before it. Wine reports 0 for both, so the tests also check that the
// very objects they saw made are gone (IsDeleted) right after the code under test let go of them.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

namespace GraphicsTest {

class CGDIObjectsLevel : public ::testing::Test {
protected:
    void SetUp() override {
        m_gdiObjects = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
        m_userObjects = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
    }
    void TearDown() override {
        EXPECT_EQ(m_gdiObjects, GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) << "GDI objects left behind";
        EXPECT_EQ(m_userObjects, GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)) << "USER objects left behind";
    }

    static bool IsDeleted(HGDIOBJ object) { return GetObjectType(object) == 0; }

private:
    DWORD m_gdiObjects = 0;
    DWORD m_userObjects = 0;
};

} // namespace GraphicsTest
