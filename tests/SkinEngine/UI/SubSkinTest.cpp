// Skins inside skins (WEXML_WIDGET): a sub-skin from a file or from markup, what of the parent's
// parser it starts from, the parent's objects it sees, its exposures and reloads, what it reports,
// and its teardown with a reload outstanding. The pictures go under GUI/ in the tests' folder.
#include "Wexel/Core/Containers/Iterator.h"
#include "Wexel/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/SkinEngine/UI/GUISubSkinLightWidget.h"
#include "Wexel/SkinEngine/UI/SubSkinPersistentData.h"

#include "GUI/Support/DialogDriver.h"
#include "SkinEngine/UI/SkinUITestSupport.h"
#include "Support/LambdaCommand.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace SubSkinTest {

using namespace SkinUITest;
using Wexel::AppEngine::CGUISubSkinLightWidget;

const CRGBColor Red(192, 32, 32), Blue(32, 64, 192);

// A sub-skin of 60 by 40 in one colour that copies the parent's "gain" into the parent's "echo".
std::string ColouredSkin(const char *colour) {
    return std::string("<SKIN background_color='") + colour +
           "' width='60' height='40'><PARAM_LINK from='main.gain' to='main.echo'/></SKIN>";
}

// A white parent named "main" with a "gain" of 0.25 and a sub-skin "panel" at (10, 10), whose
// source, markup and loaded state the parent publishes.
std::string ParentSkin(const std::string &element) {
    return "<SKIN id='main' background_color='#FFFFFF'><PARAM id='gain' max='1' default='0.25'/>"
           "<PARAM id='echo' max='1'/>"
           "<EXPOSED_OBJECTS object_ids='panel.src;panel.innerWEXML;panel.loaded'/>"
           "<ROW margin='10'>" +
           element + "</ROW></SKIN>";
}

class SubSkin : public ::testing::Test, public CSkinFixture {
protected:
    SubSkin() {
        WriteFile("sub-red.xml", ColouredSkin("#C02020"));
        WriteFile("sub-blue.xml", ColouredSkin("#2040C0"));
    }

    Wexel::AppEngine::IAppObjectsDictionary &Objects() {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    }
    // The first sub-skin among the light widgets of the skin.
    CGUISubSkinLightWidget *Panel() {
        auto *host = dynamic_cast<Wexel::GUI::CLightWidgetAdapter *>(
            Wexel::GUI::GetWidgetOfWindow(GetWindow(SkinWindow(), GW_CHILD)));
        return host ? Find(host->GetRootWidget()) : nullptr;
    }
    static CGUISubSkinLightWidget *Find(Wexel::GUI::ILightWidget *widget) {
        if (!widget)
            return nullptr;
        if (auto *found = dynamic_cast<CGUISubSkinLightWidget *>(widget))
            return found;
        std::unique_ptr<Wexel::Containers::IIterator<Wexel::GUI::ILightWidget>> children(
            widget->CreateChildrenIterator());
        for (children->Reset(); !children->IsDone(); children->Next())
            if (CGUISubSkinLightWidget *found = Find(&children->GetValue()))
                return found;
        return nullptr;
    }
    CRGBColor PanelColour(const char *picture) {
        HWND host = GetWindow(SkinWindow(), GW_CHILD);
        CWindowPicture shot(host ? host : SkinWindow(), picture);
        return shot.At(30, 25);
    }
    double Loaded() { return Objects().GetConstParam("panel.loaded", false)->GetValue(); }
    void SetSourceText(const char *id, const char *text) { Objects().GetString(id, false)->SetValue(text); }
    // Opens the parent with its reports shown, and reads the first one; none is "".
    std::string OpenReported(const std::string &element) {
        Widget().SetShowReport(true);
        std::string texts;
        GUITest::CDialogDriver driver([&texts](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                texts = GUITest::CDialogDriver::TextOf(box) + ": " + GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        Open("parent", ParentSkin(element));
        driver.Finish();
        Widget().SetShowReport(false);
        return texts;
    }
};

TEST_F(SubSkin, ASubSkinLoadsFromAFileOrFromMarkupAndSeesTheParentsObjects) {
    struct {
        const char *name, *element;
        CRGBColor colour;
    } const cases[] = {
        {"a file", "<WEXML_WIDGET id='panel' src='sub-red.xml'/>", Red},
        {"markup",
         "<WEXML_WIDGET id='panel' innerWEXML='&lt;SKIN background_color=&quot;#2040C0&quot; width=&quot;60&quot;"
         " height=&quot;40&quot;/&gt;'/>",
         Blue},
        {"the file wins over the markup",
         "<WEXML_WIDGET id='panel' src='sub-red.xml' innerWEXML='&lt;SKIN background_color=&quot;#2040C0&quot;/&gt;'/>",
         Red},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_TRUE(Open("parent", ParentSkin(test.element)));
        EXPECT_EQ(1, Loaded());
        EXPECT_TRUE(NearColor(test.colour, PanelColour("SubSkin"))) << "the sub-skin shows in its container";
        ASSERT_NE(nullptr, Panel());
        // Its own root is the parent's: recorded in its own records too, a reload or the
        // teardown deleted it twice.
        EXPECT_EQ(0, Panel()->GetSkinData().GetLightWidgetCount());
    }
    EXPECT_EQ(0.25, Objects().GetConstParam("echo", false)->GetValue()) << "the sub-skin reached main.gain";
}

// What of the parent's parser a sub-skin starts from: its variables unless "import_variables" is
// "false" (a missing variable stays as written).
TEST_F(SubSkin, TheImportMaskSaysWhatOfTheParentsParserTheSubSkinSees) {
    WriteFile("sub-variable.xml", "<SKIN background_color='$PANEL_COLOUR$' width='60' height='40'/>");
    const std::string variable = "<VARIABLE id='PANEL_COLOUR' value='#2040C0'/>";
    ASSERT_TRUE(Open("parent", ParentSkin(variable + "<WEXML_WIDGET id='panel' src='sub-variable.xml'/>")));
    EXPECT_TRUE(NearColor(Blue, PanelColour("SubSkinImported")));
    Open("parent", ParentSkin(variable + "<WEXML_WIDGET id='panel' src='sub-variable.xml' import_variables='false'/>"));
    EXPECT_FALSE(NearColor(Blue, PanelColour("SubSkinNotImported")));
}

// Writing "<id>.src" loads the new file, posted; the same file spelt otherwise does nothing.
TEST_F(SubSkin, WritingTheSourceReloadsOnceAndOnlyForAnotherFile) {
    ASSERT_TRUE(Open("parent", ParentSkin("<WEXML_WIDGET id='panel' src='sub-red.xml'/>")));
    CGUISubSkinLightWidget *panel = Panel();
    ASSERT_NE(nullptr, panel);
    SetSourceText("panel.src", SkinPath("sub-blue.xml").c_str());
    EXPECT_TRUE(NearColor(Blue, PanelColour("SubSkinReloaded")));
    EXPECT_EQ(1, Loaded());
    int loads = 0;
    WexelTest::CLambdaCommand counter([&loads] { ++loads; });
    panel->GetLoadedChangedEvent().AddListener(counter);
    // The same file through its own folder's parent, with forward slashes.
    std::string sameFile = SkinPath("sub-blue.xml");
    const size_t name = sameFile.rfind('\\');
    const size_t folder = sameFile.rfind('\\', name - 1);
    sameFile.insert(name + 1, ".." + sameFile.substr(folder, name - folder) + "\\");
    for (char &c : sameFile)
        if (c == '\\')
            c = '/';
    SetSourceText("panel.src", sameFile.c_str());
    GUITest::PumpMessages();
    panel->GetLoadedChangedEvent().RemoveListener(counter);
    EXPECT_EQ(0, loads) << sameFile;
    EXPECT_EQ(Panel(), panel) << "a reload keeps the sub-skin";
}

TEST_F(SubSkin, AFailedLoadIsReportedByTheFileOrInnerWEXML) {
    WriteFile("sub-broken.xml", "<SKIN><ROW>");
    ASSERT_TRUE(Open("parent", ParentSkin("<WEXML_WIDGET id='panel' src='sub-red.xml'/>")));
    struct {
        const char *name;
        int type;
        const char *source, *named;
        double loaded;
        CRGBColor colour;
    } const cases[] = {
        // A broken file falls back to the element's file, the source staying as written.
        {"a broken file", CGUISubSkinLightWidget::kFileSource, "sub-broken.xml", "sub-broken.xml", 1, Red},
        // Without a skin the container has no size: the picture shows nothing of it.
        {"broken markup", CGUISubSkinLightWidget::kMarkupSource, "<SKIN><ROW>", "innerWEXML", 0, Red},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        std::string report;
        GUITest::CDialogDriver driver([&report](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                report = GUITest::CDialogDriver::TextOf(box) + ": " + GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        Panel()->SetSource(test.source, test.type, nullptr);
        GUITest::PumpUntil([&report] { return !report.empty(); });
        EXPECT_EQ("", driver.Finish());
        EXPECT_NE(std::string::npos, report.find("WEXML Loading Error")) << report;
        EXPECT_NE(std::string::npos, report.find(std::string("while loading ") + test.named)) << report;
        EXPECT_EQ(test.loaded, Loaded());
        EXPECT_EQ(test.loaded == 1, NearColor(test.colour, PanelColour("SubSkinFailed")));
    }
    EXPECT_STREQ("sub-broken.xml", Objects().GetString("panel.src", false)->GetValue());
    // A missing file falls back quietly.
    Panel()->SetSource("missing.xml", CGUISubSkinLightWidget::kFileSource, nullptr);
    EXPECT_TRUE(NearColor(Red, PanelColour("SubSkinFallback")));
    EXPECT_STREQ("missing.xml", Objects().GetString("panel.src", false)->GetValue());
}

// A reload is posted: the sub-skin may go before its post runs, as one inside another does when
// the outer one reloads first, or with its whole parent.
TEST_F(SubSkin, ASubSkinThatGoesWithAReloadOutstandingIsLeftAlone) {
    WriteFile("sub-outer.xml", "<SKIN width='60' height='40'><WEXML_WIDGET src='sub-red.xml'/></SKIN>");
    ASSERT_TRUE(Open("parent", ParentSkin("<WEXML_WIDGET id='panel' src='sub-outer.xml'/>")));
    CGUISubSkinLightWidget *outer = Panel();
    ASSERT_NE(nullptr, outer);
    CGUISubSkinLightWidget *inner = nullptr;
    std::unique_ptr<Wexel::Containers::IIterator<Wexel::GUI::ILightWidget>> children(outer->CreateChildrenIterator());
    for (children->Reset(); !children->IsDone() && !inner; children->Next())
        inner = Find(&children->GetValue());
    ASSERT_NE(nullptr, inner);
    EXPECT_TRUE(NearColor(Red, PanelColour("SubSkinNested")));
    outer->SetSource("sub-blue.xml", CGUISubSkinLightWidget::kFileSource, nullptr);
    inner->SetSource("sub-blue.xml", CGUISubSkinLightWidget::kFileSource, nullptr);
    EXPECT_TRUE(NearColor(Blue, PanelColour("SubSkinOuterReloaded"))) << "the inner one went before its post ran";

    SetSourceText("panel.src", "sub-red.xml");
    ASSERT_TRUE(Open("other", "<SKIN background_color='#FFFFFF'/>")) << "the parent goes, the post is still queued";
    GUITest::PumpMessages();
    EXPECT_TRUE(Widget().IsLoaded()) << "the post found its sub-skin gone and did nothing";
}

// The editor closes with a sub-skin's reload posted (from markup, which a script writes): the post
// runs after the sub-skin, its skin and the engines that held the skin's script budgets are gone,
// and touches none of them; the run it would have been holds the budgets itself. The thread goes
// on: the next editor loads as usual.
TEST_F(SubSkin, AnEditorClosedWithASubSkinsLoadPostedIsLeftAlone) {
    ASSERT_TRUE(Open("parent", ParentSkin("<WEXML_WIDGET id='panel' src='sub-red.xml'/>")));
    SetSourceText("panel.innerWEXML", ColouredSkin("#2040C0").c_str());
    m_widget.reset();
    GUITest::PumpMessages();
    m_widget = std::make_unique<Wexel::AppEngine::CGUISkinWidget>();
    m_widget->SetShowReport(false);
    ASSERT_TRUE(Open("after", ParentSkin("<WEXML_WIDGET id='panel' src='sub-red.xml'/>")));
    EXPECT_TRUE(NearColor(Red, PanelColour("SubSkinAfterAnEditorClosed")));
}

// A sub-skin loaded while its parent's model sleeps is pending: loaded once the parent wakes, or
// gone with the parent when the parent goes first.
TEST_F(SubSkin, ASubSkinLoadedWhileItsParentSleepsWaitsForItOrGoesWithIt) {
    for (const bool parentWakes : {true, false}) {
        SCOPED_TRACE(parentWakes ? "the parent wakes" : "the parent goes");
        ASSERT_TRUE(Open("parent", ParentSkin("<WEXML_WIDGET id='panel' src='sub-red.xml'/>")));
        Wexel::AppEngine::ISkinModel &parentModel = Widget().GetSkinData().GetSkinModel();
        parentModel.Enable(false);
        Panel()->SetSource("sub-blue.xml", CGUISubSkinLightWidget::kFileSource, nullptr);
        GUITest::PumpMessages();
        EXPECT_EQ(0, Loaded()) << "pending";
        EXPECT_FALSE(Panel()->GetSkinData().GetSkinModel().IsEnabled());
        EXPECT_TRUE(NearColor(Blue, PanelColour("SubSkinPending"))) << "its widgets are built";
        if (parentWakes) {
            parentModel.Enable(true);
            EXPECT_EQ(1, Loaded());
            EXPECT_TRUE(Panel()->GetSkinData().GetSkinModel().IsEnabled());
            continue;
        }
        ASSERT_TRUE(Open("other", "<SKIN id='main' background_color='#FFFFFF'><PARAM id='gain' max='1'/>"
                                  "<EXPOSED_OBJECTS object_ids='gain'/></SKIN>"));
        EXPECT_TRUE(parentModel.IsEnabled()) << "the next skin's model woke without the pending sub-skin";
        EXPECT_EQ(nullptr, Panel());
        parentModel.Enable(false);
        parentModel.Enable(true);
        EXPECT_TRUE(Widget().IsLoaded());
    }
}

// A skin that holds itself, at any depth, ends with an error instead of the stack.
TEST_F(SubSkin, ASubSkinThatHoldsItselfIsRefused) {
    WriteFile("sub-self.xml", "<SKIN width='20' height='20'><WEXML_WIDGET src='sub-self.xml'/></SKIN>");
    const std::string report = OpenReported("<WEXML_WIDGET id='panel' src='sub-self.xml'/>");
    EXPECT_NE(std::string::npos, report.find("nested too deep")) << report;
}

// A sub-skin that does not load reports in a box of its own and stays unloaded; its parent loads
// without a report and works: a broken document, a broken file (whose fallback is itself) and a
// skin that holds itself, whose ninth level is refused while the eight above it load.
TEST_F(SubSkin, ASubSkinThatFailsReportsAloneAndItsParentLoads) {
    WriteFile("sub-broken.xml", "<SKIN><ROW>");
    WriteFile("sub-self.xml", "<SKIN width='20' height='20'><WEXML_WIDGET src='sub-self.xml'/></SKIN>");
    struct {
        const char *name, *element, *reported;
        double loaded;
    } const cases[] = {
        {"broken markup", "<WEXML_WIDGET id='panel' innerWEXML='&lt;SKIN&gt;&lt;ROW&gt;'/>", "while loading innerWEXML",
         0},
        {"a broken file", "<WEXML_WIDGET id='panel' src='sub-broken.xml'/>", "sub-broken.xml", 0},
        {"nested too deep", "<WEXML_WIDGET id='panel' src='sub-self.xml'/>", "nested too deep", 1},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<std::string> boxes;
        EXPECT_TRUE(OpenReportedInBoxes("parent", ParentSkin(test.element), boxes));
        ASSERT_EQ(1u, boxes.size()) << (boxes.empty() ? "" : boxes.front() + "\n" + boxes.back());
        EXPECT_NE(std::string::npos, boxes.front().find(test.reported)) << boxes.front();
        EXPECT_NE(std::string::npos, boxes.front().find("WEXML Loading Error")) << boxes.front();
        EXPECT_TRUE(Widget().IsLoaded());
        EXPECT_EQ(test.loaded, Loaded());
        ASSERT_NE(nullptr, Objects().GetString("panel.src", false)) << "the parent's model is built";
    }
}

// WEXML_WINDOW: a window of the skin whose content is a sub-skin, its exposures under
// "<id>.content".
TEST_F(SubSkin, AWexmlWindowShowsItsSubSkin) {
    ASSERT_TRUE(Open("window", "<SKIN id='main'><PARAM id='gain' max='1'/><PARAM id='echo' max='1'/>"
                               "<EXPOSED_OBJECTS object_ids='panel.content.loaded'/>"
                               "<WEXML_WINDOW id='panel' title='Sub-skin window' visible='true' src='sub-blue.xml'"
                               " width='60' height='40'/></SKIN>"));
    HWND window = FindWindowA(nullptr, "Sub-skin window");
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(1, Objects().GetConstParam("panel.content.loaded", false)->GetValue());
    HWND content = window;
    while (HWND child = GetWindow(content, GW_CHILD))
        content = child;
    CWindowPicture picture(content, "WexmlWindow");
    EXPECT_TRUE(NearColor(Blue, picture.At(20, 20)));
}

// The stored form of a persistent sub-skin, and what a stored form that is not quite right keeps.
TEST(SubSkinPersistentData, StoresTheSourcesTypeTheSourceAndTheValues) {
    Wexel::AppEngine::CSubSkinPersistentData data;
    data.sourceType = 1;
    data.source = "<SKIN/>";
    Wexel::Serialization::CMemDataObject stored;
    ASSERT_TRUE(data.SerializeTo(stored));
    for (const auto &[name, value] : {std::pair<const char *, const char *>{"srcType", "string"}, {"src", "<SKIN/>"}}) {
        char *text = nullptr;
        ASSERT_TRUE(stored.ReadString(name, &text)) << name;
        Wexel::Core::CString read;
        read.Attach(text);
        EXPECT_STREQ(value, read.GetCString()) << name;
    }
    EXPECT_TRUE(stored.Contains("state"));

    struct {
        const char *name, *type;
        int keptType;
    } const cases[] = {{"file", "file", 0}, {"string", "string", 1}, {"another type keeps it", "folder", 1}};
    for (const auto &test : cases) {
        Wexel::AppEngine::CSubSkinPersistentData read;
        read.sourceType = 1;
        stored.WriteString("srcType", test.type);
        EXPECT_TRUE(read.DeSerializeFrom(stored)) << test.name;
        EXPECT_EQ(test.keptType, read.sourceType) << test.name;
    }
    stored.Remove("state");
    Wexel::AppEngine::CSubSkinPersistentData incomplete;
    EXPECT_FALSE(incomplete.DeSerializeFrom(stored)) << "a full stream needs the values";
}

// A persistent sub-skin's source and values are part of the parent's saved state: restoring the
// parent loads the source it had with the values it had, and a reload keeps the values.
TEST_F(SubSkin, APersistentSubSkinComesBackAsItWasSaved) {
    WriteFile("sub-level.xml",
              "<SKIN background_color='#C02020' width='60' height='40'><PARAM id='level' max='1' persistent='true'/>"
              "</SKIN>");
    // The parent made only the objects its pre-parse saw asked for: a sub-skin loaded later that
    // asks for others fails, with a report box.
    WriteFile("sub-plain-blue.xml", "<SKIN background_color='#2040C0' width='60' height='40'/>");
    ASSERT_TRUE(Open("parent", ParentSkin("<WEXML_WIDGET id='panel' src='sub-level.xml' persistent='true'/>")));
    auto level = [this] {
        return Panel()->GetSkinData().GetSkinModel().GetObjectsDictionary().GetParam("level", false);
    };
    ASSERT_NE(nullptr, level());
    level()->SetValue(0.6);
    ASSERT_TRUE(Panel()->Load(nullptr));
    EXPECT_DOUBLE_EQ(0.6, level()->GetValue()) << "a reload keeps the values";

    Wexel::Serialization::CMemDataObject saved;
    ASSERT_TRUE(Widget().SerializeTo(saved));
    level()->SetValue(0.1);
    Panel()->SetSource("sub-plain-blue.xml", CGUISubSkinLightWidget::kFileSource, nullptr);
    EXPECT_TRUE(NearColor(Blue, PanelColour("SubSkinBeforeRestore")));
    ASSERT_TRUE(Widget().DeSerializeFrom(saved));
    EXPECT_TRUE(NearColor(Red, PanelColour("SubSkinRestored")));
    ASSERT_NE(nullptr, level());
    EXPECT_DOUBLE_EQ(0.6, level()->GetValue());
}

} // namespace SubSkinTest
