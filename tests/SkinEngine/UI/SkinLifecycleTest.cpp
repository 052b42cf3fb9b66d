// A skin's life in its widget: its saved state across reloads and through its owner's stream,
// requests still queued when it goes, skins loaded and unloaded in every order, private fonts,
// and untrusted documents.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/Core/Serialization/DataObjects/IncrementalMemDataObject.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/Threads/ThreadInvoker.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"

#include "Support/EventCounter.h"
#include "Support/LambdaCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace SkinLifecycleTest {

using namespace SkinUITest;
using Wexel::Serialization::CIncrementalMemDataObject;
using Wexel::Serialization::CMemDataObject;
using WexelTest::CLambdaCommand;

const char *const GainSkin =
    "<SKIN><PARAM id='gain' max='10' persistent='true'/><ROW><WIDGET width='8' height='8'/></ROW></SKIN>";

class SkinLifecycle : public ::testing::Test, public CSkinFixture {
protected:
    double Gain() { return Param()->GetValue(); }
    void SetGain(double value) { Param()->SetValue(value); }
    Wexel::DataModel::TICaptureObject<double, Wexel::DataModel::Objects::IConstParamInfo> *Param() {
        auto *param = Widget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetParam("gain", false);
        EXPECT_NE(nullptr, param);
        return param;
    }
};

TEST_F(SkinLifecycle, AReloadKeepsThePersistentValues) {
    ASSERT_TRUE(Open("gain", GainSkin));
    SetGain(7);
    Widget().Destroy();
    ASSERT_TRUE(Widget().Open(Parent(), SkinPath("gain.xml").c_str(), true));
    EXPECT_EQ(7, Gain());
}

TEST_F(SkinLifecycle, TheSavedStateIsVersionTwoWithTheModelsState) {
    CMemDataObject never;
    ASSERT_TRUE(Widget().SerializeTo(never));
    int version = 0;
    EXPECT_TRUE(never.ReadInt("version", &version));
    EXPECT_EQ(2, version);

    ASSERT_TRUE(Open("gain", GainSkin));
    SetGain(7);
    CMemDataObject saved;
    ASSERT_TRUE(Widget().SerializeTo(saved));
    WexelTest::CEventCounter stateChanged(Widget().stateChanged);

    // A full restore applies the state; an empty full stream clears it back to the defaults.
    SetGain(3);
    ASSERT_TRUE(Widget().DeSerializeFrom(saved));
    EXPECT_EQ(7, Gain());
    CMemDataObject empty;
    ASSERT_TRUE(Widget().DeSerializeFrom(empty));
    EXPECT_EQ(0, Gain());
    // A differential stream without a state keeps the running values.
    SetGain(4);
    CIncrementalMemDataObject differential;
    differential.SetDifferential(true);
    ASSERT_TRUE(Widget().DeSerializeFrom(differential));
    EXPECT_EQ(4, Gain());
    EXPECT_EQ(0, stateChanged.Count()) << "restoring is no edit";
}

TEST_F(SkinLifecycle, AnEditGestureThatChangedValuesTellsTheOwnerOnce) {
    ASSERT_TRUE(Open("gain", GainSkin));
    WexelTest::CEventCounter stateChanged(Widget().stateChanged);
    Widget().GetSkinData().Capture();
    Widget().GetSkinData().Release();
    EXPECT_EQ(0, stateChanged.Count());
    Widget().GetSkinData().Capture();
    SetGain(5);
    SetGain(6);
    Widget().GetSkinData().Release();
    EXPECT_EQ(1, stateChanged.Count());
}

// The model's batched requests run on the GUI thread every 50 ms, and never once the skin is gone.
TEST_F(SkinLifecycle, ARequestQueuedWhenTheSkinGoesNeverRuns) {
    ASSERT_TRUE(Open("gain", GainSkin));
    Wexel::System::IThreadInvoker *invoker = Widget().GetSkinData().GetSkinModel().GetThreadInvoker();
    ASSERT_NE(nullptr, invoker);
    int runs = 0;
    invoker->InvokeAsync(new CLambdaCommand([&runs] { ++runs; }), true);
    EXPECT_TRUE(GUITest::PumpUntil([&runs] { return runs == 1; }, 2000));

    invoker->InvokeAsync(new CLambdaCommand([this, &runs] {
                             ++runs;
                             Widget().InvalidateAll();
                         }),
                         true);
    Widget().Destroy();
    GUITest::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(1, runs);
    m_widget.reset();
    GUITest::PumpUntil([] { return false; }, 200);
    EXPECT_EQ(1, runs);
}

// At refresh priority "normal" or "high" the skin's timers tick on the widget's timer thread, and
// their work still runs on the GUI thread; moving them back loses none.
TEST_F(SkinLifecycle, ASkinThatFailedToLoadLeavesNothingBehindForTheNextLoad) {
    EXPECT_FALSE(Open("failed", "<SKIN><PARAM id='gain'/><ROW><WIDGET/></ROW><LOAD_FONT/></SKIN>"));
    EXPECT_EQ(0, Widget().GetSkinData().GetLightWidgetCount());
    EXPECT_EQ(nullptr, Widget().GetSkinData().GetSkinModel().GetObjectsDictionary().Find("gain"));
    ASSERT_TRUE(Open("gain", GainSkin)) << "the same identifiers again";
    EXPECT_EQ(0, Gain());
}

TEST_F(SkinLifecycle, TheRefreshPriorityMovesTheTimersWithoutLosingThem) {
    ASSERT_TRUE(Open("priority", "<SKIN refresh_priority='high'><WIDGET/></SKIN>"));
    EXPECT_TRUE(Widget().TicksOnTimerThread());
    Wexel::System::IThreadInvoker *invoker = Widget().GetSkinData().GetSkinModel().GetThreadInvoker();
    const DWORD guiThread = GetCurrentThreadId();
    int runs = 0;
    auto request = [&] {
        invoker->InvokeAsync(new CLambdaCommand([&] { runs += GetCurrentThreadId() == guiThread ? 1 : 100; }), true);
    };
    request();
    EXPECT_TRUE(GUITest::PumpUntil([&runs] { return runs == 1; }, 2000));
    Widget().SetRefreshPriority(0);
    EXPECT_FALSE(Widget().TicksOnTimerThread());
    request();
    EXPECT_TRUE(GUITest::PumpUntil([&runs] { return runs == 2; }, 2000));
}

// Two skins in one pane, loaded, reloaded and unloaded in every order: the windows each makes go
// with it, and what one does never touches the other.
TEST_F(SkinLifecycle, SkinsComeAndGoInAnyOrder) {
    WritePicture("red-40x30.png", C2DSize(40, 30), CRGBColor(255, 0, 0));
    const std::string first =
        WriteFile("first.xml", "<SKIN><ROW><IMAGE image='red-40x30.png'/><TEXT value='a'/></ROW></SKIN>");
    const std::string second = WriteFile(
        "second.xml", "<SKIN light_mode='false'><COLUMN><IMAGE image='red-40x30.png'/><WIDGET/></COLUMN></SKIN>");
    const int firstWindows = 2, secondWindows = 3;
    auto other = std::make_unique<CGUISkinWidget>();
    other->SetShowReport(false);
    const std::vector<std::vector<const char *>> orders = {
        {"open a", "open b", "close a", "close b"},
        {"open a", "open b", "close b", "close a"},
        {"open b", "open a", "reload a", "close b", "reload b", "close a", "close b"},
        {"open a", "open b", "delete b", "close a"},
        {"open a", "reload a", "reload a", "delete a"},
    };
    for (const auto &order : orders) {
        bool aOpen = false, bOpen = false;
        for (const std::string step : order) {
            SCOPED_TRACE(step);
            CGUISkinWidget *widget = step.back() == 'a' ? m_widget.get() : other.get();
            bool &open = step.back() == 'a' ? aOpen : bOpen;
            const std::string &path = step.back() == 'a' ? first : second;
            if (step.rfind("open", 0) == 0 || step.rfind("reload", 0) == 0) {
                if (step.rfind("reload", 0) == 0)
                    widget->Destroy();
                ASSERT_TRUE(widget->Open(Parent(), path.c_str(), true));
                open = true;
            } else if (step.rfind("close", 0) == 0) {
                widget->Destroy();
                open = false;
            } else {
                (step.back() == 'a' ? m_widget : other) = std::make_unique<CGUISkinWidget>();
                (step.back() == 'a' ? m_widget : other)->SetShowReport(false);
                open = false;
            }
            GUITest::PumpMessages();
            EXPECT_EQ((aOpen ? firstWindows : 0) + (bOpen ? secondWindows : 0), CountDescendants(Pane()));
        }
        m_widget->Destroy();
        other->Destroy();
        EXPECT_EQ(0, CountDescendants(Pane()));
    }
}

TEST_F(SkinLifecycle, APrivateFontServesItsSkinAndGoesWithIt) {
    const std::string font = "Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSansMono.ttf";
    ASSERT_TRUE(Open("font", "<SKIN background_color='#FFFFFF'><LOAD_FONT file='" + font + "'/><LOAD_FONT file='" +
                                 font +
                                 "'/><TEXT value='Wexel 0123' font_face='DejaVu Sans Mono' font_size='24' "
                                 "text_color='#0000C0'/></SKIN>"));
    EXPECT_EQ(2, Widget().GetSkinData().GetFontFileCount()) << "recorded each time";
    CWindowPicture picture(Pane(), "SkinPrivateFont");
    int inked = 0;
    const C2DSize size = SkinSize();
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            inked += NearColor(CRGBColor(0, 0, 192), picture.At(x, y)) ? 1 : 0;
    EXPECT_GT(inked, 40);
    // The skin records each load, and unloads them with itself (Wine answers every removal of a
    // private font with a failure, so the record is what shows it here).
    Widget().Destroy();
    EXPECT_EQ(0, Widget().GetSkinData().GetFontFileCount());

    EXPECT_FALSE(Widget().Open(
        Parent(), WriteFile("missing-font.xml", "<SKIN><LOAD_FONT file='nofont.ttf'/></SKIN>").c_str(), true));
}

// Skins are downloads: every document of the skin parser's fuzz corpus goes through the whole
// user-interface build, as a skin and wrapped into one, and loads or fails with its reasons.
TEST_F(SkinLifecycle, TheSkinParsersCorpusLoadsOrFailsCleanly) {
    int documents = 0;
    for (const auto &entry : std::filesystem::directory_iterator(SKIN_DOCUMENT_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream content;
        content << file.rdbuf();
        const std::string document = content.str();
        SCOPED_TRACE(entry.path().filename().string());
        for (const std::string &skin : {document, "<SKIN>" + document + "</SKIN>"}) {
            Open("corpus", skin);
            Widget().Destroy();
            GUITest::PumpMessages();
            EXPECT_EQ(0, CountDescendants(Pane()));
            ++documents;
        }
    }
    EXPECT_GT(documents, 10);
}

// Ten thousand elements in boxes of a few dozen, as a large skin groups its controls.
TEST_F(SkinLifecycle, TenThousandElementsBuild) {
    std::string skin = "<SKIN><ROW reflow='true' width='1200'>";
    int elements = 2;
    while (elements < 10000) {
        skin += "<WIDGET><COLUMN>";
        for (int row = 0; row < 10; ++row)
            skin += "<ROW><WIDGET width='2' height='2'/><TEXT value='x'/></ROW>";
        skin += "</COLUMN></WIDGET>";
        elements += 32;
    }
    skin += "</ROW></SKIN>";
    EXPECT_TRUE(Open("ten-thousand", skin));
    EXPECT_EQ(313 * 21, Widget().GetSkinData().GetLightWidgetCount());
}

} // namespace SkinLifecycleTest
