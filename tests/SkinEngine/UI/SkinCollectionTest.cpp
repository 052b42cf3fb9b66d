// COLLECTION and FOREACH in the user interface of a skin: each item's widgets are built where the
// element stands, bound to the enclosing skin's objects and to the item's own, and built and
// dropped again, in real windows, when the count changes while the skin is open.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Windows/Window.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/GUISkinData.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SkinCollectionTest {

using namespace SkinUITest;
using Wexel::AppEngine::CSkinUIElementsHandler;
using Wexel::AppEngine::CSkinUIExtension;
using Wexel::AppEngine::IConstAppObjectsDictionary;
using Param = Wexel::DataModel::Objects::ICaptureParam;

const CRGBColor Red(255, 0, 0), Blue(0, 0, 255), Green(0, 200, 0), White(255, 255, 255);

// PROBE: an invisible element that records the parameter its "param_id" names once connected.
struct CProbe {
    void Connect(Param &param) { connected = &param; }
    Param *connected = nullptr;
};

class SkinCollection : public ::testing::Test, public CSkinFixture {
protected:
    SkinCollection() : CSkinFixture(400, 120) {
        auto extension = std::make_shared<CSkinUIExtension>();
        extension->AddElement(
            "PROBE",
            [this](CSkinUIElementsHandler &handler, const CSkinUIExtension::Attributes &attributes) {
                m_probes.push_back(std::make_unique<CProbe>());
                handler.Bind(*m_probes.back(), &CProbe::Connect, &IConstAppObjectsDictionary::GetParam,
                             attributes.GetValue("param_id"),
                             handler.GetModelFactory().GetActiveModel().GetParamNotFound());
                return true;
            },
            {"param_id"}, nullptr);
        Widget().AddExtension(extension);
        WritePicture("collection-red.png", C2DSize(20, 20), Red);
        WritePicture("collection-blue.png", C2DSize(10, 20), Blue);
        WritePicture("collection-green.png", C2DSize(10, 20), Green);
    }
    ~SkinCollection() override {
        Widget().Destroy();
        m_probes.clear();
    }
    const IConstAppObjectsDictionary &Objects() { return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary(); }
    Param &ParamOf(const char *id) {
        Param *param = Objects().GetParam(id, false);
        EXPECT_NE(nullptr, param) << id;
        return param ? *param : Widget().GetSkinData().GetSkinModel().GetParamNotFound();
    }
    Param *ParamOrNull(const char *id) { return Objects().GetParam(id, false); }

    std::vector<std::unique_ptr<CProbe>> m_probes;
};

// Each item: a blue picture (light) and a green one in a window of its own, between two red ones.
const char *const kBands = "<SKIN background_color='#ffffff'><ROW>"
                           "<IMAGE image='collection-red.png'/>"
                           "<COLLECTION id='band' count='2' max_count='6' exposed='true'>"
                           "<IMAGE image='collection-blue.png'/>"
                           "<IMAGE image='collection-green.png' system_widget='true'/></COLLECTION>"
                           "<IMAGE image='collection-red.png'/></ROW></SKIN>";

TEST_F(SkinCollection, ItemsStandWhereTheElementStandsAndFollowTheCountWhileTheSkinIsOpen) {
    ASSERT_TRUE(Open("collection-bands", kBands));
    const int windowsOfTheSkin = CountDescendants(SkinWindow()) - 2;
    for (const int count : {2, 5, 0, 1, 3}) {
        SCOPED_TRACE(count);
        ParamOf("band.count").SetValue(count);
        GUITest::PumpMessages();
        CWindowPicture picture(SkinWindow(), "SkinCollection-" + std::to_string(count));
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(Blue, picture.At(20 + 20 * i + 5, 10)) << "item " << i;
            EXPECT_EQ(Green, picture.At(20 + 20 * i + 15, 10)) << "item " << i;
        }
        EXPECT_EQ(Red, picture.At(20 + 20 * count + 5, 10)) << "the element after the collection";
        EXPECT_EQ(windowsOfTheSkin + count, CountDescendants(SkinWindow())) << "one window per item";
    }
}

TEST_F(SkinCollection, AForEachBuildsAnItemPerItemOfItsSources) {
    ASSERT_TRUE(Open("collection-foreach", "<SKIN background_color='#ffffff'><ROW>"
                                           "<COLLECTION id='a' count='3' exposed='true'/>"
                                           "<FOREACH collection_id='a'><IMAGE image='collection-blue.png'/>"
                                           "<IMAGE image='collection-green.png'/></FOREACH>"
                                           "<IMAGE image='collection-red.png'/></ROW></SKIN>"));
    CWindowPicture three(SkinWindow(), "SkinCollectionForEach-3");
    EXPECT_EQ(Green, three.At(55, 10));
    EXPECT_EQ(Red, three.At(65, 10));
    ParamOf("a.count").SetValue(1);
    GUITest::PumpMessages();
    CWindowPicture one(SkinWindow(), "SkinCollectionForEach-1");
    EXPECT_EQ(Green, one.At(15, 10));
    EXPECT_EQ(Red, one.At(25, 10));
}

TEST_F(SkinCollection, ItemWidgetsBindToTheEnclosingSkinsObjectsAndToTheirItemsOwn) {
    ASSERT_TRUE(Open("collection-bindings", "<SKIN><PARAM id='master'/>"
                                            "<COLLECTION id='band' count='2' exposed='true'>"
                                            "<PARAM id='$item_id$.gain'/>"
                                            "<PROBE param_id='master'/><PROBE param_id='$item_id$.gain'/>"
                                            "</COLLECTION></SKIN>"));
    ASSERT_GE(m_probes.size(), 4u);
    const std::size_t first = m_probes.size() - 4;
    const std::vector<Param *> expected = {ParamOrNull("master"), ParamOrNull("band[0].gain"), ParamOrNull("master"),
                                           ParamOrNull("band[1].gain")};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NE(nullptr, expected[i]) << i;
        EXPECT_EQ(expected[i], m_probes[first + i]->connected) << i;
    }
    // The last item goes: its widgets let go of the objects, and its own leave the skin.
    ParamOf("band.count").SetValue(1);
    Param &notFound = Widget().GetSkinData().GetSkinModel().GetParamNotFound();
    EXPECT_EQ(&notFound, m_probes[first + 2]->connected);
    EXPECT_EQ(&notFound, m_probes[first + 3]->connected);
    EXPECT_EQ(nullptr, ParamOrNull("band[1].gain"));
    EXPECT_EQ(ParamOrNull("master"), m_probes[first]->connected);
}

// Items of a window not shown yet wait for it with the rest of its content; once it is open, a new
// item opens its widgets at once.
TEST_F(SkinCollection, ItemsInAWindowOpenWithItAndLaterOnesAtOnce) {
    ASSERT_TRUE(Open("collection-window", "<SKIN><EXPOSED_OBJECTS object_ids='panel.visible'/>"
                                          "<WINDOW id='panel' title='Bands' visible='false'><ROW>"
                                          "<COLLECTION id='band' count='2' exposed='true'>"
                                          "<IMAGE image='collection-green.png' system_widget='true'/></COLLECTION>"
                                          "</ROW></WINDOW></SKIN>"));
    EXPECT_EQ(nullptr, FindWindowA(nullptr, "Bands"));
    ParamOf("panel.visible").SetValue(1);
    GUITest::PumpMessages();
    const HWND window = FindWindowA(nullptr, "Bands");
    ASSERT_NE(nullptr, window);
    const int windowsOfTheContent = CountDescendants(window) - 2;
    ParamOf("band.count").SetValue(3);
    GUITest::PumpMessages();
    EXPECT_EQ(windowsOfTheContent + 3, CountDescendants(window));
    CWindowPicture picture(window, "SkinCollectionWindow");
    EXPECT_EQ(Green, picture.At(25, 10));
    ParamOf("band.count").SetValue(0);
    EXPECT_EQ(windowsOfTheContent, CountDescendants(window));
}

// Counts multiply: two items of two each. The inner items follow their own counts.
TEST_F(SkinCollection, NestedCollectionsBuildEachItemsItems) {
    ASSERT_TRUE(Open("collection-nested", "<SKIN background_color='#ffffff'><COLUMN>"
                                          "<COLLECTION id='row' count='2' exposed='true'><ROW>"
                                          "<COLLECTION id='$item_id$.cell' count='2' exposed='true'>"
                                          "<IMAGE image='collection-blue.png'/></COLLECTION>"
                                          "<IMAGE image='collection-green.png'/></ROW></COLLECTION>"
                                          "<IMAGE image='collection-red.png'/></COLUMN></SKIN>"));
    ParamOf("row[1].cell.count").SetValue(3);
    GUITest::PumpMessages();
    CWindowPicture picture(SkinWindow(), "SkinCollectionNested");
    EXPECT_EQ(Blue, picture.At(15, 10));
    EXPECT_EQ(Green, picture.At(25, 10));
    EXPECT_EQ(Blue, picture.At(25, 30));
    EXPECT_EQ(Green, picture.At(35, 30));
    EXPECT_EQ(Red, picture.At(20, 50));
}

TEST_F(SkinCollection, AnItemsErrorsAreReportedUnderItsName) {
    std::string texts;
    EXPECT_FALSE(OpenReported("collection-errors",
                              "<SKIN><COLLECTION id='band' count='2'>"
                              "<PROBE param_id='nothing$item_id$'/></COLLECTION>"
                              "<COLLECTION count='1'><IMAGE image='collection-red.png'/>"
                              "</COLLECTION><COLLECTION id='empty' count='3'/></SKIN>",
                              texts));
    // The prototype item, built before the others to check the content, is named without an index.
    for (const char *text : {"band[]: nothingband[]: Unknown identifier (object does not exist).",
                             "Cannot create collection, id field is empty."})
        EXPECT_NE(std::string::npos, texts.find(text)) << text << "\n" << texts;
}

// The open list of a container not open yet, recording what is taken back out of it.
class CRecordingOpenList : public Wexel::AppEngine::ISkinWidgetOpenList {
public:
    void AddOpenCommand(Wexel::GUI::IChildCreate *, Wexel::Core::ICommand *command) override { delete command; }
    void RemoveOpenCommand(Wexel::GUI::IChildCreate *widget) override { removed.push_back(widget); }
    bool IsOpen() const override { return false; }
    std::vector<Wexel::GUI::IChildCreate *> removed;
};

// An item dropped before its container opens takes back the open commands of its native widgets
// and of its windows, which go with it: none is left to run on a deleted window.
TEST(SkinCollectionItem, ADroppedItemTakesBackTheOpenCommandsOfItsWidgetsAndWindows) {
    Wexel::AppEngine::CGUISkinData data(nullptr, nullptr, nullptr);
    auto *widget = new Wexel::GUI::CLightWidgetAdapter(
        new Wexel::GUI::LightWidgets::CGraphicsLightWidget(new Wexel::Graphics::C2DEmptyGraphics(false), true), true);
    auto *window = new Wexel::GUI::CGenericWindow();
    data.AddWidget(widget);
    data.AddWindow(window);
    CRecordingOpenList list;
    data.RemoveOpenCommands(list);
    EXPECT_EQ((std::vector<Wexel::GUI::IChildCreate *>{widget, window}), list.removed);
}

} // namespace SkinCollectionTest
