// The pad and joystick elements in a real skin: a skin widget with the pads' extension opens a
// skin whose pads are bound to its model's parameters, and the real messages of a user's mouse
// drive them. The pictures are saved under SkinUI/ in the tests' folder.
#include "Wexel/DataModel/GUIWidgets/GUIImageParamJoystick.h"
#include "Wexel/DataModel/GUIWidgets/GUIXYPads.h"
#include "Wexel/DataModel/GUIWidgets/ParamScratchPad.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/Elements/PadElements.h"

#include "GUI/Support/DialogDriver.h"
#include "SkinEngine/UI/RecordingExtension.h"
#include "SkinEngine/UI/SkinUITestSupport.h"
#include "Support/GestureLog.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace PadElementsTest {

using namespace SkinUITest;
using namespace Wexel::DataModel::GUIWidgets;
using Wexel::AppEngine::MakePadsSkinExtension;
using WexelTest::CGestureLog;
using Log = std::vector<std::string>;
using Wexel::Core::C2DRectangle;
using Wexel::GUI::ILightWidget;

// A scratch pad on three parameters whose x travel is 80 pixels and that Control resets, an XY pad
// on "cx" alone, a zoom pad with a red selection and a joystick whose x is switched off and that
// has no z; the pad's x travel is copied into "travel".
const char *const Skin =
    "<SKIN><PARAM id='px' max='1'/><PARAM id='py' max='1'/><PARAM id='pz' max='1'/><PARAM id='cx' max='1'/>"
    "<PARAM id='sx' max='1' default='1'/><PARAM id='sy' max='1' default='1'/>"
    "<PARAM id='zoom' min='1' max='10' default='1'/><PARAM id='offset' max='1'/>"
    "<PARAM id='travel' max='1000'/><PARAM_LINK from='pad.x_pixel_range' to='travel'/>"
    "<ROW margin='4' spacing='4' v_align='top'>"
    "<XYZ_PARAM_SCRATCH_PAD id='pad' x_param_id='px' y_param_id='py' z_param_id='pz' x_pixel_range='80'"
    " reset_modifier_key='ctrl' width='60' height='60'/>"
    "<XY_PARAM_PAD id='xy' x_param_id='cx' width='101' height='51'/>"
    "<XY_ZOOM_SELECT_PAD id='zp' x_zoom_param_id='zoom' x_offset_param_id='offset' color='#FF0000' width='101'"
    " height='51'/>"
    "<XYZ_IMAGE_PARAM_JOYSTICK id='stick' x_param_id='sx' y_param_id='sy' x_enabled='false'"
    " thumb_image='thumb.png' h_margin='10' v_margin='10' width='100' height='100'/>"
    "</ROW></SKIN>";

class PadElements : public ::testing::Test, public CSkinFixture {
protected:
    PadElements() : CSkinFixture(400, 140) {
        WritePicture("thumb.png", C2DSize(20, 20), CRGBColor(40, 160, 200));
        Widget().AddExtension(RecordingExtension(*MakePadsSkinExtension(), m_built));
    }

    void OpenSkin() {
        ASSERT_TRUE(Open("pads", Skin));
        m_host = GetWindow(SkinWindow(), GW_CHILD);
        ASSERT_NE(nullptr, m_host);
        m_pad = FindBuilt<CParamScratchPad>(m_built);
        m_xy = FindBuilt<CGUIParamMouseCoordinates>(m_built);
        m_zoom = FindBuilt<CGUIXYZoomSelector>(m_built);
        m_stick = FindBuilt<CGUIImageParamJoystick>(m_built);
        ASSERT_TRUE(m_pad && m_xy && m_zoom && m_stick);
    }

    Wexel::DataModel::Objects::ICaptureParam *Param(const char *id) {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetParam(id, false);
    }
    static C2DRectangle PlaceOf(ILightWidget &widget) {
        C2DSize size;
        widget.GetSize(size);
        return C2DRectangle(widget.GetPositionInHost(), size);
    }
    void Send(UINT message, WPARAM wParam, int x, int y) { SendMessageA(m_host, message, wParam, MAKELPARAM(x, y)); }

    std::vector<ILightWidget *> m_built;
    HWND m_host = nullptr;
    CParamScratchPad *m_pad = nullptr;
    CGUIParamMouseCoordinates *m_xy = nullptr;
    CGUIXYZoomSelector *m_zoom = nullptr;
    CGUIImageParamJoystick *m_stick = nullptr;
};

TEST_F(PadElements, TheElementsBindSizeAndSetTheirPads) {
    OpenSkin();
    EXPECT_EQ(C2DSize(60, 60), PlaceOf(*m_pad).GetSize());
    EXPECT_EQ(C2DSize(101, 51), PlaceOf(*m_xy).GetSize());
    EXPECT_EQ(Param("px"), &m_pad->GetXControl().GetControlledObject());
    EXPECT_EQ(Param("pz"), &m_pad->GetZControl().GetControlledObject());
    EXPECT_EQ(80, m_pad->GetXPixelRange());
    EXPECT_EQ(40, m_pad->GetYPixelRange()) << "the default travel";
    EXPECT_EQ(Wexel::GUI::ModifierControl, m_pad->GetMouseControl().GetResetModifierKey());
    ASSERT_NE(nullptr, Param("travel"));
    EXPECT_EQ(80, Param("travel")->GetValue()) << "pad.x_pixel_range";
    ASSERT_NE(nullptr, Param("pad.x_pixel_range"));
    Param("pad.x_pixel_range")->SetValue(60);
    EXPECT_EQ(60, m_pad->GetXPixelRange()) << "the exposure is writable";
    EXPECT_EQ(Wexel::Graphics::CRGBColor(255, 0, 0), m_zoom->GetSelectorGraphics().GetRectangle().GetColor());
    EXPECT_EQ(Param("zoom"), &m_zoom->GetXZoomControl().GetControlledObject());

    // The joystick: x bound but switched off by "x_enabled", z unbound and off, the travel its
    // size less the margins.
    EXPECT_EQ(Param("sx"), &m_stick->GetXControl().GetControlledObject());
    EXPECT_FALSE(m_stick->GetXControl().IsEnabled());
    EXPECT_TRUE(m_stick->GetYControl().IsEnabled());
    EXPECT_FALSE(m_stick->GetZControl().IsEnabled());
    EXPECT_EQ(80, m_stick->GetMouseControl().GetXPixelRange());
    EXPECT_EQ(C2DPoint(80, 0), m_stick->GetJoystickGraphics().GetThumbPosition()) << "at (1, 1)";
    const C2DRectangle stick = PlaceOf(*m_stick);
    CWindowPicture picture(m_host, "PadsSkin");
    EXPECT_TRUE(NearColor(CRGBColor(40, 160, 200), picture.At(stick.x + 90, stick.y + 10))) << "the thumb";
    EXPECT_TRUE(NearColor(CRGBColor(0, 0, 0), picture.At(stick.x + 50, stick.y + 50))) << "the skin's background";
}

TEST_F(PadElements, GesturesOverThePadsReachTheirParametersAsGestures) {
    OpenSkin();
    const C2DRectangle pad = PlaceOf(*m_pad), xy = PlaceOf(*m_xy), stick = PlaceOf(*m_stick);
    for (const char *id : {"px", "py", "cx", "sy"})
        ASSERT_NE(nullptr, Param(id)) << id;
    CGestureLog px(*Param("px")), py(*Param("py")), cx(*Param("cx")), sy(*Param("sy"));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, pad.x + 10, pad.y + 50);
    Send(WM_MOUSEMOVE, MK_LBUTTON, pad.x + 50, pad.y + 40);
    Send(WM_LBUTTONUP, 0, pad.x + 50, pad.y + 40);
    EXPECT_FALSE(Param("px")->IsCaptured());
    EXPECT_EQ((Log{"capture", "0.5", "release"}), px.Take()) << "40 of 80 pixels";
    EXPECT_EQ((Log{"capture", "0.25", "release"}), py.Take()) << "10 of 40 pixels";

    Send(WM_MOUSEMOVE, 0, xy.x + 25, xy.y + 10);
    EXPECT_EQ((Log{"capture", "0.25", "release"}), cx.Take());

    // The joystick's thumb sits at the top right; x is switched off, y moves.
    Send(WM_LBUTTONDOWN, MK_LBUTTON, stick.x + 90, stick.y + 10);
    Send(WM_MOUSEMOVE, MK_LBUTTON, stick.x + 50, stick.y + 50);
    Send(WM_LBUTTONUP, 0, stick.x + 50, stick.y + 50);
    EXPECT_EQ((Log{"capture", "0.5", "release"}), sy.Take());
    EXPECT_EQ(1, Param("sx")->GetValue());
    CWindowPicture(m_host, "PadsSkinAfterGestures");
}

// A 101 by 51 pad inside a row: its edges write the ends of the range, x from the left and y from
// the bottom, and a point past them writes nothing.
TEST_F(PadElements, TheEdgesOfAnXYPadWriteTheEndsOfTheRange) {
    ASSERT_TRUE(Open("xy-edges", "<SKIN><PARAM id='ex' max='1' default='0.3'/><PARAM id='ey' max='1' default='0.3'/>"
                                 "<ROW margin='7'><XY_PARAM_PAD id='edges' x_param_id='ex' y_param_id='ey'"
                                 " width='101' height='51'/></ROW></SKIN>"));
    m_host = GetWindow(SkinWindow(), GW_CHILD);
    auto *pad = FindBuilt<CGUIParamMouseCoordinates>(m_built);
    ASSERT_TRUE(m_host && pad && Param("ex") && Param("ey"));
    const C2DRectangle place = PlaceOf(*pad);
    ASSERT_EQ(C2DSize(101, 51), place.GetSize());
    CGestureLog x(*Param("ex")), y(*Param("ey"));
    const auto written = [](const char *value) { return Log{"capture", value, "release"}; };
    struct {
        int px, py;
        Log x, y;
    } const cases[] = {
        {0, 50, written("0"), written("0")},     {100, 0, written("1"), written("1")},
        {50, 25, written("0.5"), written("0.5")}, {100, 50, written("1"), written("0")},
        {0, 0, written("0"), written("1")},       {101, 10, {}, {}},
        {10, 51, {}, {}},
    };
    for (const auto &test : cases) {
        Send(WM_MOUSEMOVE, 0, place.x + test.px, place.y + test.py);
        EXPECT_EQ(test.x, x.Take()) << test.px << ", " << test.py;
        EXPECT_EQ(test.y, y.Take()) << test.px << ", " << test.py;
    }
}

// An XY pad bound to nothing, and a scratch pad bound to z alone, which is connected.
TEST_F(PadElements, APadBoundToNothingIsReportedByName) {
    Widget().SetShowReport(true);
    std::string texts;
    GUITest::CDialogDriver driver([&texts](GUITest::CDialogDriver &driver) {
        if (HWND box = driver.WaitForDialog()) {
            texts = GUITest::CDialogDriver::TextsOf(box);
            driver.Press(box, IDOK);
        }
    });
    EXPECT_TRUE(Open("unbound-pads", "<SKIN><PARAM id='z' max='1'/><ROW><XY_PARAM_PAD width='20' height='20'/>"
                                     "<XYZ_PARAM_SCRATCH_PAD z_param_id='z' width='20' height='20'/></ROW></SKIN>"));
    EXPECT_EQ("", driver.Finish());
    EXPECT_NE(std::string::npos, texts.find("XY_PARAM_PAD, not connected to any parameter (x or y)")) << texts;
    EXPECT_EQ(std::string::npos, texts.find("XYZ_PARAM_SCRATCH_PAD")) << texts;
}

} // namespace PadElementsTest
