// A fixture whose tests leave the process's GDI and USER object counts level. Wine reports 0 for
// both counts, so the tests also check that the very objects they saw made are gone (IsDeleted)
// right after the code under test let go of them.
#pragma once

#include "Graphics/Support/GuiResources.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>

namespace GraphicsTest {

class CGDIObjectsLevel : public ::testing::Test {
protected:
    void SetUp() override { m_level.emplace(); }
    void TearDown() override { m_level.reset(); }

    static bool IsDeleted(HGDIOBJ object) { return GetObjectType(object) == 0; }

private:
    std::optional<CGuiResourcesLevel> m_level;
};

} // namespace GraphicsTest
