// The path the file system uses: links to folders (made on the Unix side under Wine, as a link that
// was there before would be) are followed, what does not exist yet is appended as written, and a
// network or device path is never asked for. A file that a document names opens only when that
// path lies in a trusted folder.
#include "Wexel/Core/System/Files/FinalPath.h"

#include "Wexel/Core/System/Files/FileSystem.h"

#include "Support/FolderLinks.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <memory>
#include <string>

namespace FinalPathTest {

using namespace Wexel::System;

// root: trusted\ (real\, in -> real, out -> ..\elsewhere), elsewhere\secret.txt.
class FinalPath : public testing::Test {
protected:
    void SetUp() override {
        const std::unique_ptr<char[]> temp(GetTempFolder());
        m_root = std::string(temp.get()) + "WexelFinalPath-" + std::to_string(GetCurrentProcessId());
        ASSERT_TRUE(CreateFolder(Path("trusted\\real").c_str()));
        ASSERT_TRUE(CreateFolder(Path("elsewhere").c_str()));
        std::ofstream(Path("elsewhere\\secret.txt")) << "secret";
        ASSERT_TRUE(WexelTest::MakeFolderLink(Path("trusted\\in"), Path("trusted\\real")));
        ASSERT_TRUE(WexelTest::MakeFolderLink(Path("trusted\\out"), Path("elsewhere")));
        m_final = GetFinalPath(m_root.c_str());
        ASSERT_FALSE(m_final.empty());
    }
    void TearDown() override {
        WexelTest::RemoveFolderLink(Path("trusted\\in"));
        WexelTest::RemoveFolderLink(Path("trusted\\out"));
        DeleteFolderTree(m_root.c_str());
    }
    std::string Path(const std::string &relative) const { return m_root + "\\" + relative; }
    std::string Final(const std::string &relative) const { return m_final + "\\" + relative; }

    std::string m_root;
    // The root's own final path (the temporary folder's long name).
    std::string m_final;
};

TEST_F(FinalPath, LinksAreFollowedAndWhatIsMissingIsAppended) {
    struct {
        std::string path;
        std::string final;
    } const cases[] = {
        {Path("trusted\\real"), Final("trusted\\real")},
        {Path("trusted\\in"), Final("trusted\\real")},
        {Path("trusted/in/new/x.png"), Final("trusted\\real\\new\\x.png")},
        {Path("trusted\\out\\secret.txt"), Final("elsewhere\\secret.txt")},
        {Path("trusted\\out\\missing\\x"), Final("elsewhere\\missing\\x")},
        {Path("trusted\\out\\..\\real\\x"), Final("trusted\\real\\x")},
        // Windows drops the dots that end a name.
        {Path("trusted\\new\\x."), Final("trusted\\new\\x")},
        // What reaches beyond the local drives.
        {Path("trusted\\nul"), ""},
        {"\\\\host\\share\\x", ""},
        {"\\\\?\\" + Path("trusted"), ""},
        {"\\\\.\\" + Path("trusted"), ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.final, GetFinalPath(c.path.c_str())) << c.path;
}

// A document (a host's project, a preset) names a file through a link: one that leads out of the
// trusted folder is refused, one that stays inside opens.
TEST_F(FinalPath, ADocumentsFileOpensOnlyWhereItsLinksLeadInsideATrustedFolder) {
    const std::vector<std::string> trusted = {Path("trusted")};
    std::ofstream(Path("trusted\\real\\Blue.xml")) << "<SKIN/>";
    struct {
        std::string path;
        EDocumentFileFault fault;
    } const cases[] = {
        {Path("trusted\\real\\Blue.xml"), EDocumentFileFault::kNone},
        {Path("trusted\\in\\Blue.xml"), EDocumentFileFault::kNone},
        {Path("trusted\\out\\secret.txt"), EDocumentFileFault::kOutside},
        {Path("trusted\\out\\missing.xml"), EDocumentFileFault::kOutside},
        {Path("trusted\\..\\elsewhere\\secret.txt"), EDocumentFileFault::kOutside},
        {"\\\\host\\share\\Blue.xml", EDocumentFileFault::kNetworkOrDevice},
        {"\\\\?\\" + Path("trusted\\real\\Blue.xml"), EDocumentFileFault::kNetworkOrDevice},
        {Path("trusted\\real\\COM1.xml"), EDocumentFileFault::kNetworkOrDevice},
        {"real\\Blue.xml", EDocumentFileFault::kNotFullPath},
        {"", EDocumentFileFault::kNoPath},
    };
    for (const auto &c : cases)
        EXPECT_EQ(static_cast<int>(c.fault), static_cast<int>(CheckDocumentFile(c.path.c_str(), trusted))) << c.path;
    // Wine reads "..." as "..": wherever it leads, it is not inside.
    EXPECT_NE(static_cast<int>(EDocumentFileFault::kNone),
              static_cast<int>(CheckDocumentFile(Path("trusted\\...\\elsewhere\\secret.txt").c_str(), trusted)));
    EXPECT_EQ(static_cast<int>(EDocumentFileFault::kNoFolder),
              static_cast<int>(CheckDocumentFile(Path("trusted\\real\\Blue.xml").c_str(), {"", "\\\\host\\share"})));
    // A trusted folder reached through a link is judged where it leads, as the file is.
    EXPECT_EQ(static_cast<int>(EDocumentFileFault::kNone),
              static_cast<int>(CheckDocumentFile(Path("trusted\\real\\Blue.xml").c_str(), {Path("trusted\\in")})));
    EXPECT_EQ(static_cast<int>(EDocumentFileFault::kOutside),
              static_cast<int>(CheckDocumentFile(Path("trusted\\real\\Blue.xml").c_str(), {Path("trusted\\out")})));
}

} // namespace FinalPathTest
