/*
 * Checks a named tree of folders that hold items and sub-folders, filled through the concrete type
 * and read back through its interface view.
 */
#include "Wexel/Core/Containers/Folder.h"

#include <gtest/gtest.h>

namespace FolderTest {

using Wexel::Containers::Folder;
using Wexel::Containers::IFolder;

TEST(FolderTest, HoldsItemsAndSubFoldersThatKeepTheirAddressWhileItGrows) {
    Folder<int, int> root("User Presets");
    Folder<int, int> &first = root.AddSubFolder("Bank A");
    first.AddItem(4);
    // Twenty more sub-folders make the list grow while the reference to the first one is held.
    // That reference must stay valid, so growth may not move folders already added.
    for (int i = 0; i < 20; ++i)
        root.AddSubFolder("More");
    root.AddItem(7);
    root.AddItem(9);

    const IFolder<int> &view = root;
    EXPECT_STREQ("User Presets", view.GetName());
    ASSERT_EQ(21, view.GetSubFolders().GetCount());
    EXPECT_EQ(&first, &view.GetSubFolders().GetAt(0));
    EXPECT_STREQ("Bank A", view.GetSubFolders().GetAt(0).GetName());
    ASSERT_EQ(1, first.GetItems().GetCount());
    EXPECT_EQ(4, first.GetItems().GetAt(0));
    ASSERT_EQ(2, view.GetItems().GetCount());
    EXPECT_EQ(9, view.GetItems().GetAt(1));

    // Clear empties the folder but keeps its name.
    root.Clear();
    EXPECT_STREQ("User Presets", root.GetName());
    EXPECT_EQ(0, root.GetSubFolders().GetCount());
    EXPECT_EQ(0, root.GetItems().GetCount());
}

} // namespace FolderTest
