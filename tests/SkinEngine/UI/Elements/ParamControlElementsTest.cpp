// The knob, slider and meter elements in a real skin: a skin widget with the data-bound widgets'
// extension opens a skin whose widgets are bound to its model's parameters, and the real messages
// of a user's mouse and keyboard drive them. Each gesture must reach the parameter as one capture,
// its values and one release. The pictures are saved under GUI/ in the tests' folder.
#include "Wexel/DataModel/GUIWidgets/GUIImageParamKnob.h"
#include "Wexel/DataModel/GUIWidgets/GUIImageParamMeters.h"
#include "Wexel/DataModel/GUIWidgets/SkinLinearParamSlider.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/Elements/ParamControlElements.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "SkinEngine/UI/RecordingExtension.h"
#include "SkinEngine/UI/SkinUITestSupport.h"
#include "Support/GestureLog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ParamControlElementsTest {

using namespace SkinUITest;
using namespace Wexel::DataModel::GUIWidgets;
using WexelTest::CGestureLog;
using WidgetDriving::CHeldKeys;
using WidgetDriving::FrameColor;
using Log = std::vector<std::string>;
using Wexel::Core::C2DRectangle;
using Wexel::GUI::ILightWidget;

// The pictures of the skin below, written next to it: a knob strip of 101 dials of 40 pixels with
// a pushed strip of its own, a slider track of 200 by 10 (its lit copy amber) with a thumb of 21,
// a meter strip of 64 dials of 32 pixels and a bar of 10 by 100.
void WritePictures() {
    Wexel::Graphics::SaveBitmapAsPNG(*WidgetDriving::DialStrip(101, 40, 1, RGB(40, 90, 160)),
                                     SkinPath("knob.png").c_str());
    Wexel::Graphics::SaveBitmapAsPNG(*WidgetDriving::DialStrip(101, 40, 4, RGB(200, 90, 40)),
                                     SkinPath("knob-pushed.png").c_str());
    WritePicture("track.png", C2DSize(200, 10), CRGBColor(32, 48, 64));
    WritePicture("track-lit.png", C2DSize(200, 10), CRGBColor(224, 160, 32));
    WritePicture("thumb.png", C2DSize(21, 21), CRGBColor(48, 192, 48));
    Wexel::Graphics::SaveBitmapAsPNG(*WidgetDriving::DialStrip(64, 32, 1, RGB(40, 160, 90)),
                                     SkinPath("meter.png").c_str());
    WritePicture("bar.png", C2DSize(10, 100), CRGBColor(32, 48, 64));
    WritePicture("bar-lit.png", C2DSize(10, 100), CRGBColor(224, 160, 32));
}

// A knob on "drive" that Control resets, a slider on "mix", a meter on "drive" and a bar that
// shows the knob's own published position; the knob's pushed state is copied into "held".
const char *const Skin =
    "<SKIN><PARAM id='drive' max='1' default='0.2'/><PARAM id='mix' max='1'/><PARAM id='held' max='1'/>"
    "<PARAM_LINK from='knob.pushed' to='held'/>"
    "<ROW margin='10' spacing='10' v_align='top'>"
    "<IMAGE_PARAM_KNOB id='knob' param_id='drive' images_count='101' image='knob.png'"
    " image_pushed='knob-pushed.png' reset_modifier_key='ctrl'/>"
    "<IMAGE_PARAM_SLIDER id='slider' param_id='mix' orientation='horizontal' image='track.png'"
    " image_selected='track-lit.png' thumb_image='thumb.png' margin_before='10' margin_after='10'/>"
    "<IMAGE_PARAM_METER id='meter' param_id='drive' images_count='64' image='meter.png'/>"
    "<IMAGE_PARAM_LINEAR_METER id='bar' param_id='knob.value' image='bar.png' image_selected='bar-lit.png'/>"
    "</ROW></SKIN>";

class ParamControlElements : public ::testing::Test, public CSkinFixture {
protected:
    ParamControlElements() : CSkinFixture(420, 140) {
        WritePictures();
        // The elements as the widgets' library adds them, each noting the widget it built (the
        // container it leaves for the element's content).
        Wexel::AppEngine::CSkinUIExtension elements;
        AddParamControlElements(elements);
        Widget().AddExtension(RecordingExtension(elements, m_built));
    }

    void OpenSkin() {
        ASSERT_TRUE(Open("param-controls", Skin));
        m_host = GetWindow(SkinWindow(), GW_CHILD);
        ASSERT_NE(nullptr, m_host);
        m_knob = FindBuilt<CGUIImageParamKnob>(m_built);
        m_slider = FindBuilt<CSkinLinearParamSlider>(m_built);
        m_meter = FindBuilt<CGUIImageParamMeter>(m_built);
        m_bar = FindBuilt<CGUIImageParamLinearMeter>(m_built);
        ASSERT_TRUE(m_knob && m_slider && m_meter && m_bar);
    }

    Wexel::DataModel::Objects::ICaptureParam &Param(const char *id) {
        auto *param = Widget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetParam(id, false);
        EXPECT_NE(nullptr, param) << id;
        return *param;
    }
    Wexel::DataModel::Objects::IConstCaptureParam *ConstParam(const char *id) {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetConstParam(id, false);
    }
    // Where a widget is in the host's window, and its size.
    static C2DRectangle PlaceOf(ILightWidget &widget) {
        C2DSize size;
        widget.GetSize(size);
        return C2DRectangle(widget.GetPositionInHost(), size);
    }

    void Send(UINT message, WPARAM wParam, const C2DPoint &point) {
        SendMessageA(m_host, message, wParam, MAKELPARAM(point.x, point.y));
    }
    void Key(UINT message, WPARAM key, int repeats) {
        const LPARAM scan = LPARAM(MapVirtualKeyA(UINT(key), 0)) << 16;
        SendMessageA(m_host, message, key, message == WM_KEYUP ? scan | 0xC0000001 : scan | repeats);
    }
    void Character(char character, WPARAM key) {
        SendMessageA(m_host, WM_CHAR, WPARAM(static_cast<unsigned char>(character)),
                     LPARAM(MapVirtualKeyA(UINT(key), 0)) << 16 | 1);
    }
    void Wheel(int delta) {
        POINT point = {0, 0};
        ClientToScreen(m_host, &point);
        SendMessageA(m_host, WM_MOUSEWHEEL, MAKEWPARAM(0, delta), MAKELPARAM(point.x, point.y));
    }

    std::vector<ILightWidget *> m_built;
    HWND m_host = nullptr;
    CGUIImageParamKnob *m_knob = nullptr;
    CSkinLinearParamSlider *m_slider = nullptr;
    CGUIImageParamMeter *m_meter = nullptr;
    CGUIImageParamLinearMeter *m_bar = nullptr;
};

TEST_F(ParamControlElements, TheElementsBuildTheirWidgetsAtThePicturesSizes) {
    OpenSkin();
    EXPECT_EQ(C2DSize(40, 40), PlaceOf(*m_knob).GetSize()) << "one frame of the strip";
    EXPECT_EQ(C2DSize(200, 21), PlaceOf(*m_slider).GetSize()) << "the thumb stays within the margins";
    EXPECT_EQ(C2DSize(32, 32), PlaceOf(*m_meter).GetSize());
    EXPECT_EQ(C2DSize(10, 100), PlaceOf(*m_bar).GetSize());
    EXPECT_EQ(101, m_knob->GetParamControl().GetPositionsCount()) << "a knob has a position per frame";
    EXPECT_EQ(-1, m_slider->GetParamControl().GetPositionsCount()) << "a slider slides";
    EXPECT_EQ(Wexel::GUI::ModifierControl, m_knob->GetMouseControl().GetResetModifierKey());
    EXPECT_EQ(&Param("drive"), &m_knob->GetParamControl().GetControlledObject());
    EXPECT_EQ(&Param("mix"), &m_slider->GetParamControl().GetControlledObject());

    const C2DRectangle knob = PlaceOf(*m_knob), meter = PlaceOf(*m_meter);
    CWindowPicture picture(m_host, "ParamControlsSkin");
    EXPECT_TRUE(NearColor(FrameColor(20, 1), picture.At(knob.x, knob.y))) << "drive 0.2 of 101 frames";
    EXPECT_TRUE(NearColor(FrameColor(13, 1), picture.At(meter.x, meter.y))) << "0.2 of 64 frames";
}

TEST_F(ParamControlElements, ADragOfTheKnobIsOneGestureThatTheMeterAndTheExposuresFollow) {
    OpenSkin();
    const C2DRectangle knob = PlaceOf(*m_knob), meter = PlaceOf(*m_meter), bar = PlaceOf(*m_bar);
    const C2DPoint centre(knob.x + 20, knob.y + 20);
    CGestureLog log(Param("drive"));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, centre);
    EXPECT_EQ(1, Param("held").GetValue()) << "knob.pushed while the button is down";
    Send(WM_MOUSEMOVE, MK_LBUTTON, C2DPoint(centre.x, centre.y - 15));
    Send(WM_MOUSEMOVE, MK_LBUTTON, C2DPoint(centre.x, centre.y - 30));
    CWindowPicture pushed(m_host, "ParamControlsKnobPushed");
    EXPECT_TRUE(NearColor(FrameColor(70, PushableWidget::Pushed), pushed.At(knob.x, knob.y)));
    Send(WM_LBUTTONUP, 0, C2DPoint(centre.x, centre.y - 30));
    EXPECT_EQ((Log{"capture", "0.45", "0.7", "release"}), log.Take());
    EXPECT_EQ(0, Param("held").GetValue());

    auto *value = ConstParam("knob.value");
    ASSERT_NE(nullptr, value);
    EXPECT_DOUBLE_EQ(0.7, value->GetValue());
    // A published value of 0 to 1 that a bar can show: a whole-number record would show it as 1.
    EXPECT_NEAR(0.7, m_bar->GetViewer().GetNormalizedPosition(), 1e-9);
    CWindowPicture after(m_host, "ParamControlsKnobDragged");
    EXPECT_TRUE(NearColor(FrameColor(70, 1), after.At(knob.x, knob.y))) << "every other state shows \"image\"";
    EXPECT_TRUE(NearColor(FrameColor(44, 1), after.At(meter.x, meter.y))) << "0.7 of 64 frames";
    EXPECT_TRUE(NearColor(CRGBColor(224, 160, 32), after.At(bar.x + 5, bar.y + 50))) << "lit up to 0.7";
    EXPECT_TRUE(NearColor(CRGBColor(32, 48, 64), after.At(bar.x + 5, bar.y + 20)));
}

TEST_F(ParamControlElements, WheelKeysAndResetsOfTheKnobAreGesturesOfTheirOwn) {
    OpenSkin();
    const C2DRectangle knob = PlaceOf(*m_knob);
    const C2DPoint centre(knob.x + 20, knob.y + 20);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, centre);
    Send(WM_LBUTTONUP, 0, centre);
    ASSERT_TRUE(m_knob->HasFocus()) << "a click gives the knob the keys";
    CGestureLog log(Param("drive"));
    struct {
        const char *name;
        std::function<void()> gesture;
        Log heard;
    } const cases[] = {
        {"a wheel notch", [&] { Wheel(120); }, {"capture", "0.21", "release"}},
        {"less than a notch", [&] { Wheel(60); }, {}},
        {"Up held for three repeats",
         [&] { Key(WM_KEYDOWN, VK_UP, 1), Key(WM_KEYDOWN, VK_UP, 2), Key(WM_KEYUP, VK_UP, 1); },
         {"capture", "0.22", "0.24", "release"}},
        {"Page Down", [&] { Key(WM_KEYDOWN, VK_NEXT, 1), Key(WM_KEYUP, VK_NEXT, 1); }, {"capture", "0.19", "release"}},
        {"\"+\" released on its key's key-up",
         [&] { Character('+', VK_OEM_PLUS), Key(WM_KEYUP, VK_OEM_PLUS, 1); },
         {"capture", "0.2", "release"}},
        {"Control and a press reset",
         [&] {
             CHeldKeys control({VK_CONTROL});
             Send(WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, centre);
             Send(WM_LBUTTONUP, MK_CONTROL, centre);
         },
         {"capture", "release"}},
        {"a right press resets",
         [&] {
             Param("drive").SetValue(0.9);
             log.Take();
             Send(WM_RBUTTONDOWN, MK_RBUTTON, centre);
             Send(WM_RBUTTONUP, 0, centre);
         },
         {"capture", "0.2", "release"}},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.name);
        test.gesture();
        EXPECT_EQ(test.heard, log.Take());
        EXPECT_FALSE(Param("drive").IsCaptured());
    }
}

TEST_F(ParamControlElements, APressOnTheSliderTrackMovesTheThumbThereAndDrags) {
    OpenSkin();
    const C2DRectangle slider = PlaceOf(*m_slider);
    CGestureLog log(Param("mix"));
    // The track's usable length is 200 - 10 - 10 pixels from x 10: its middle is at 100.
    const C2DPoint middle(slider.x + 100, slider.y + 10);
    Send(WM_LBUTTONDOWN, MK_LBUTTON, middle);
    Send(WM_MOUSEMOVE, MK_LBUTTON, C2DPoint(middle.x + 36, middle.y));
    Send(WM_LBUTTONUP, 0, C2DPoint(middle.x + 36, middle.y));
    EXPECT_EQ((Log{"capture", "0.5", "0.7", "release"}), log.Take());
    CWindowPicture picture(m_host, "ParamControlsSlider");
    const C2DPoint thumb = m_slider->GetSliderGraphics().GetThumbPosition();
    EXPECT_EQ(C2DPoint(125, 0), thumb) << "0.7 of its travel of 179 pixels";
    EXPECT_TRUE(NearColor(CRGBColor(48, 192, 48), picture.At(slider.x + thumb.x + 10, slider.y + 10)));
    EXPECT_TRUE(NearColor(CRGBColor(224, 160, 32), picture.At(slider.x + 60, slider.y + 10))) << "lit below";
    EXPECT_TRUE(NearColor(CRGBColor(32, 48, 64), picture.At(slider.x + 180, slider.y + 10)));
}

// Writing the published value from the skin's side is a gesture on the parameter, as a user's is.
TEST_F(ParamControlElements, TheKnobsPublishedValueMovesItsParameterInAGesture) {
    OpenSkin();
    auto &value = Param("knob.value");
    CGestureLog log(Param("drive"));
    value.Capture();
    EXPECT_TRUE(m_knob->GetParamControl().IsCaptured());
    value.SetValue(0.55);
    value.Release();
    EXPECT_EQ((Log{"capture", "0.55", "release"}), log.Take());
    EXPECT_EQ(0.55, value.GetValue());
    EXPECT_EQ(nullptr, ConstParam("meter.pushed")) << "a meter is not pushed";
}

// Skins come from anywhere: odd numbers and missing pictures or parameters load (or fail with a
// message) and leave widgets that every gesture can reach safely.
TEST_F(ParamControlElements, OddAttributesLeaveWorkingWidgets) {
    const char *const elements[] = {
        "<IMAGE_PARAM_KNOB param_id='drive' images_count='-5' pixel_range='0' image='knob.png'/>",
        "<IMAGE_PARAM_KNOB param_id='drive' images_count='2147483647' positions_count='2000000000'"
        " fine_ratio='2000000000' image='knob.png'/>",
        "<IMAGE_PARAM_KNOB param_id='drive' enable_positions_zoom='true' zoom='1e300' image='missing.png'/>",
        "<IMAGE_PARAM_KNOB param_id='nothing' image='knob.png'/>",
        "<IMAGE_PARAM_KNOB image='knob.png' image_orientation='horizontal' orientation='horizontal'/>",
        "<IMAGE_PARAM_SLIDER param_id='mix' image='track.png' thumb_image='thumb.png' margin_before='-300'"
        " margin_after='900' thumb_h_center='700' v_center='-7'/>",
        "<IMAGE_PARAM_SLIDER param_id='mix' orientation='horizontal' thumb_image='thumb.png' width='0' height='0'/>",
        "<IMAGE_PARAM_METER param_id='drive' images_count='0' image='meter.png'/>",
        "<IMAGE_PARAM_LINEAR_METER param_id='drive' image='bar.png' margin_before='500' margin_after='500'/>",
    };
    for (const char *element : elements) {
        SCOPED_TRACE(element);
        m_built.clear();
        Open("odd", std::string("<SKIN><PARAM id='drive' max='1'/><PARAM id='mix' max='1'/><ROW>") + element +
                        "</ROW></SKIN>");
        ASSERT_EQ(1u, m_built.size());
        HWND host = GetWindow(SkinWindow(), GW_CHILD);
        if (!host)
            continue;
        m_host = host;
        for (int x = 0; x < 60; x += 7) {
            Send(WM_LBUTTONDOWN, MK_LBUTTON, C2DPoint(x, x / 2));
            Send(WM_MOUSEMOVE, MK_LBUTTON, C2DPoint(x + 40, x - 40));
            Send(WM_LBUTTONUP, 0, C2DPoint(x + 40, x - 40));
            Wheel(x % 2 ? 240 : -360);
            Key(WM_KEYDOWN, VK_PRIOR, 3);
            Key(WM_KEYUP, VK_PRIOR, 1);
            Key(WM_KEYDOWN, VK_DOWN, 1);
            Key(WM_KEYUP, VK_DOWN, 1);
        }
        CWindowPicture(SkinWindow(), "ParamControlsOdd");
        // A skin makes only the parameters it uses.
        for (const char *id : {"drive", "mix"})
            if (const auto *param = ConstParam(id)) {
                EXPECT_TRUE(param->GetValue() >= 0 && param->GetValue() <= 1) << id << " " << param->GetValue();
                EXPECT_FALSE(param->IsCaptured()) << id;
            }
    }
}

// Every property a skin reaches by name on a control and on a meter, row by row: writable or read
// only, the record's name (empty: the full name), type, range and default, and the texts of its two
// first values where it has value texts. A control's "value" is a real position from 0 to 1: a
// whole-number record would make what shows it snap to its ends.
TEST_F(ParamControlElements, EachControlAndMeterPropertyHasItsRecord) {
    constexpr double kAny = -12345;
    struct SRow {
        const char *name;
        bool writable;
        const char *record;
        int type;
        double minimum, maximum, defaultValue;
        const char *texts;
    };
    const SRow rows[] = {
        {"k.positions_count", true, "", 1, 0, 1, kAny, nullptr},
        {"k.zoom", true, "", 2, 1, 4, 1, nullptr},
        {"k.offset", true, "", 2, 0, 1, 0, nullptr},
        {"k.reverse", true, "", 0, 0, 1, 0, "normal;reverse"},
        // The position when the record is made, before the parameter is bound.
        {"k.value", true, "", 2, 0, 1, 0, nullptr},
        {"k.pushed", false, "Pushed", 0, 0, 1, 0, "up;down"},
        {"m.positions_count", true, "", 1, 0, 1, kAny, nullptr},
        {"m.zoom", true, "", 2, 1, 10, 1, nullptr},
        {"m.offset", true, "", 2, 0, 1, 0, nullptr},
        {"m.reverse", true, "", 0, 0, 1, 0, "normal;reverse"},
        {"m.value", false, "", 2, 0, 1, 0, nullptr},
    };
    std::string names;
    for (const SRow &row : rows)
        names += std::string(names.empty() ? "" : ";") + row.name;
    ASSERT_TRUE(Open("param-controls-records",
                     "<SKIN><PARAM id='drive' max='1' default='0.2'/><EXPOSED_OBJECTS object_ids='" + names +
                         "'/><ROW><IMAGE_PARAM_KNOB id='k' param_id='drive' images_count='101' image='knob.png'"
                         " max_zoom='4'/><IMAGE_PARAM_METER id='m' param_id='drive' images_count='64'"
                         " image='meter.png'/></ROW></SKIN>"));
    const auto &objects = Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    for (const SRow &row : rows) {
        SCOPED_TRACE(row.name);
        auto *param = objects.GetConstParam(row.name, false);
        ASSERT_NE(nullptr, param);
        EXPECT_EQ(row.writable, objects.GetParam(row.name, false) != nullptr);
        const auto &info = param->GetInfo();
        EXPECT_STREQ(*row.record ? row.record : row.name, info.GetName());
        EXPECT_EQ(row.type, info.GetType());
        EXPECT_EQ(row.minimum, info.GetMin());
        EXPECT_EQ(row.maximum, info.GetMax());
        if (row.defaultValue != kAny) {
            EXPECT_NEAR(row.defaultValue, info.GetDefault(), 1e-9);
        }
        if (row.texts) {
            const std::string texts = row.texts;
            const std::size_t split = texts.find(';');
            for (int value = 0; value < 2; ++value) {
                char *text = nullptr;
                info.GetValueToText().ToText(value, &text);
                const std::unique_ptr<char[]> owned(text);
                EXPECT_EQ(value == 0 ? texts.substr(0, split) : texts.substr(split + 1), text ? text : "");
            }
        }
    }
}

// A knob takes the mouse unless "mouse_sensitive" is "false"; a meter only when it is "true": the
// mouse over the widget is the widget's, or goes through to the skin under it.
TEST_F(ParamControlElements, InteractiveElementsTakeTheMouseUnlessToldAndPassiveOnesOnlyWhenTold) {
    struct {
        const char *element;
        double over;
    } const cases[] = {
        {"<IMAGE_PARAM_KNOB id='w' param_id='drive' images_count='101' image='knob.png'/>", 1},
        {"<IMAGE_PARAM_KNOB id='w' param_id='drive' images_count='101' image='knob.png' mouse_sensitive='false'/>",
         0},
        {"<IMAGE_PARAM_METER id='w' param_id='drive' images_count='64' image='meter.png'/>", 0},
        {"<IMAGE_PARAM_METER id='w' param_id='drive' images_count='64' image='meter.png' mouse_sensitive='true'/>",
         1},
    };
    for (const auto &test : cases) {
        SCOPED_TRACE(test.element);
        m_built.clear();
        ASSERT_TRUE(Open("param-controls-mouse", std::string("<SKIN><PARAM id='drive' max='1'/>"
                                                             "<EXPOSED_OBJECTS object_ids='w.mouse_over'/>"
                                                             "<ROW margin='10'>") +
                                                     test.element + "</ROW></SKIN>"));
        m_host = GetWindow(SkinWindow(), GW_CHILD);
        ASSERT_NE(nullptr, m_host);
        ASSERT_FALSE(m_built.empty());
        const C2DRectangle place = PlaceOf(*m_built.back());
        Send(WM_MOUSEMOVE, 0, C2DPoint(place.x + place.width / 2, place.y + place.height / 2));
        ASSERT_NE(nullptr, ConstParam("w.mouse_over"));
        EXPECT_EQ(test.over, ConstParam("w.mouse_over")->GetValue());
    }
}

} // namespace ParamControlElementsTest
