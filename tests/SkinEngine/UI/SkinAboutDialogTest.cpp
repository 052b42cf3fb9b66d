// The about box: a skin in a modal tool window, told the product's texts, closed by its skin.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/GUISkinAboutDialog.h"

#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

namespace SkinAboutDialogTest {

using namespace SkinUITest;
using Wexel::AppEngine::CGUISkinAboutDialog;
using Wexel::DataModel::Objects::CProductInfo;
using WexelTest::CLambdaCommand;

TEST(SkinAboutDialog, ShowsTheAboutSkinUntilItsCloseActionRuns) {
    const std::string skin = WriteFile("about.xml", "<SKIN background_color='#3050A0'>"
                                                    "<TEXT value='$SOFTWARE_NAME$ $SOFTWARE_VERSION$' "
                                                    "width='$WIDTH$' height='40'/></SKIN>");
    CGUISkinAboutDialog dialog(skin.c_str());
    dialog.GetSkinWidget().SetShowReport(false);
    // The product texts and WIDTH are handed over before Create, because the client size checked
    // after it depends on them: width='$WIDTH$' becomes 230, beside the literal height of 40.
    dialog.SetProductInfo(CProductInfo("Vorlin", "Quarvex", "1.01", "(c) Vorlin", "distortion"));
    dialog.SetVariable("WIDTH", "230");
    ASSERT_TRUE(dialog.Create(GUITest::SharedTopLevel()));
    EXPECT_EQ("About Quarvex", std::string(dialog.GetTitle()));
    GUITest::PumpMessages();
    RECT client = {};
    // A client rectangle starts at 0, 0, so right and bottom are the width and the height.
    GetClientRect(dialog.GetHandle(), &client);
    EXPECT_EQ(230, client.right) << "the client area follows the skin";
    EXPECT_EQ(40, client.bottom);
    {
        CWindowPicture picture(dialog.GetHandle(), "SkinAboutDialog");
        EXPECT_TRUE(NearColor(CRGBColor(0x30, 0x50, 0xA0), picture.At(2, 2)));
    }

    // The skin's button runs "CloseWindow" from inside the modal loop; the window goes after it.
    Wexel::DataModel::Objects::IConstAction *close =
        dialog.GetSkinWidget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetAction("CloseWindow", false);
    // Stops the test here, before the command below could call through a null pointer inside the
    // modal loop.
    ASSERT_NE(nullptr, close);
    bool closedLater = false;
    // Queued before RunModal, which does not return until the window closes; the loop then runs
    // the command. The captured locals outlive it, since they belong to this function.
    dialog.GetThreadInvoker().InvokeAsync(new CLambdaCommand([&] {
                                              close->Execute();
                                              // Read straight after Execute returns, while the
                                              // command is still running. As the flag starts out
                                              // false, a command that never ran fails the check
                                              // below too.
                                              closedLater = dialog.IsCreated();
                                          }),
                                          true);
    dialog.RunModal();
    EXPECT_TRUE(closedLater) << "the window outlives the action that closes it";
    EXPECT_FALSE(dialog.IsCreated());
    EXPECT_FALSE(dialog.GetSkinWidget().IsLoaded());
}

} // namespace SkinAboutDialogTest
