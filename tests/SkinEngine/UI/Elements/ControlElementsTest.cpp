// The elements of the buttons, switches, menu buttons, text and native widgets in real skins: a
// skin widget with the data-bound widgets' extension opens a skin bound to its model's objects,
// and the real messages of a user's mouse and keyboard drive it. The panel of every control is
// saved as GUI/ControlsPanel.png in the tests' folder.
#include "Wexel/DataModel/GUIWidgets/GUIImageGroupBox.h"
#include "Wexel/DataModel/GUIWidgets/GUIParamTextWidgets.h"
#include "Wexel/DataModel/GUIWidgets/GUIPushableWidgets.h"
#include "Wexel/DataModel/GUIWidgets/GUIStringViewers.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamControls.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/Graphics/Cairo/CairoContexts.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/Elements/ControlElements.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include "DataModel/GUIWidgets/Support/WidgetDriving.h"
#include "SkinEngine/UI/SkinUITestSupport.h"
#include "Support/GestureLog.h"
#include "Support/LambdaCommand.h"

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <string>
#include <vector>

namespace ControlElementsTest {

using namespace SkinUITest;
using namespace Wexel::DataModel::GUIWidgets;
using Wexel::Core::C2DRectangle;
using Wexel::GUI::ILightWidget;
using WexelTest::CGestureLog;
using WexelTest::CLambdaCommand;
using Log = std::vector<std::string>;

// The pictures of the panel: a button strip of 4 frames, a switch off and on, an action button
// and a menu button in their normal and pushed looks, and the nine pieces of a group box frame.
void WritePictures() {
    Wexel::Graphics::SaveBitmapAsPNG(*WidgetDriving::DialStrip(4, 32, 1, RGB(40, 90, 160)),
                                     SkinPath("mode.png").c_str());
    WritePicture("switch.png", C2DSize(40, 20), CRGBColor(60, 60, 60));
    WritePicture("switch_pushed.png", C2DSize(40, 20), CRGBColor(240, 200, 40));
    WritePicture("save.png", C2DSize(48, 20), CRGBColor(40, 130, 90));
    WritePicture("save_pushed.png", C2DSize(48, 20), CRGBColor(20, 70, 50));
    WritePicture("menu.png", C2DSize(56, 20), CRGBColor(110, 60, 150));
    const struct {
        const char *suffix;
        C2DSize size;
        CRGBColor color;
    } pieces[] = {{"_top_left", {8, 8}, {200, 60, 60}},    {"_top", {8, 8}, {60, 60, 200}},
                  {"_top_right", {8, 8}, {200, 60, 60}},   {"_left", {8, 8}, {60, 60, 200}},
                  {"_center", {8, 8}, {235, 235, 225}},    {"_right", {8, 8}, {60, 60, 200}},
                  {"_bottom_left", {8, 8}, {200, 60, 60}}, {"_bottom", {8, 8}, {60, 60, 200}},
                  {"_bottom_right", {8, 8}, {200, 60, 60}}};
    for (const auto &piece : pieces)
        WritePicture(std::string("frame") + piece.suffix + ".png", piece.size, piece.color);
}

// Every control of the elements: the button steps "mode" (4 positions), the switch holds
// "bypass", the menu button lists "mode", the text control drags "gain", the action buttons run
// "save", the text field and the edit box edit "name", the native controls edit "bypass" and
// "mode"; a group box frames them. TEST_ACTION adds the action the test counts.
const char *const Panel =
    "<SKIN><PARAM id='mode' type='integer' max='3'/><PARAM id='bypass' type='boolean'/>"
    "<PARAM id='gain' min='-40' max='40' unit='dB'/><STRING id='name' default='Init'/>"
    "<TEST_ACTION id='save'/>"
    "<IMAGE_GROUP_BOX image_top_left='frame_top_left.png' image_top='frame_top.png'"
    " image_top_right='frame_top_right.png' image_left='frame_left.png' image_center='frame_center.png'"
    " image_right='frame_right.png' image_bottom_left='frame_bottom_left.png' image_bottom='frame_bottom.png'"
    " image_bottom_right='frame_bottom_right.png'>"
    "<COLUMN margin='12' spacing='8'>"
    "<ROW spacing='10' v_align='center'>"
    "<IMAGE_PARAM_BUTTON id='mode_button' param_id='mode' images_count='4' image='mode.png'/>"
    "<IMAGE_PARAM_TOGGLE_SWITCH id='hold' param_id='bypass' image='switch.png'/>"
    "<IMAGE_PARAM_MENU_BUTTON id='menu' param_id='mode' image='menu.png'/>"
    "<IMAGE_ACTION_BUTTON id='save_button' action='save' image='save.png'/>"
    "<INVISIBLE_ACTION_BUTTON action_id='save' width='20' height='20'/>"
    "</ROW>"
    "<ROW spacing='10' v_align='center'>"
    "<PARAM_TEXT param_id='gain'/><PARAM_TEXT_CONTROL id='gain_text' param_id='gain' text_color='#204080'"
    " text_color_hover='#C04000'/>"
    "<TEXT string_id='name' width='40'/><TEXT value='Fixed'/><TEXT_FIELD string_id='name' width='80'/>"
    "</ROW>"
    "<ROW spacing='10' v_align='center'>"
    "<TEXT_EDIT_BOX string_id='name' width='64'/><PARAM_TEXT_EDIT_BOX param_id='gain' width='64'/>"
    "<SYSTEM_PARAM_CHECKBOX param_id='bypass' width='20'/><SYSTEM_PARAM_DROPDOWN_LIST param_id='mode' width='60'/>"
    "<SYSTEM_ACTION_BUTTON action='save' width='60' default_button='true'/>"
    "</ROW>"
    "</COLUMN></IMAGE_GROUP_BOX></SKIN>";

// A counting action in the model, as a plug-in's would be.
class CCountedRuns : public Wexel::Core::ICommand {
public:
    void Execute() override { ++runs; }
    int runs = 0;
};

// The widget of exactly that type among those the elements built (a menu button is an action
// button too).
template <class Widget, class Built> Widget *FindWidget(const std::vector<Built *> &built) {
    for (Built *widget : built)
        if (typeid(*widget) == typeid(Widget))
            return dynamic_cast<Widget *>(widget);
    return nullptr;
}

class ControlElements : public ::testing::Test, public CSkinFixture {
protected:
    ControlElements() : CSkinFixture(640, 200) {
        WritePictures();
        Wexel::AppEngine::CSkinUIExtension elements;
        AddControlElements(elements);
        auto extension = std::make_shared<Wexel::AppEngine::CSkinUIExtension>();
        for (const auto &element : elements.GetElements())
            extension->AddElement(
                element.name.c_str(),
                [this, start = element.start](Wexel::AppEngine::CSkinUIElementsHandler &handler,
                                              const Wexel::AppEngine::CSkinUIExtension::Attributes &attributes) {
                    const bool result = start(handler, attributes);
                    if (ILightWidget *built = handler.GetLightParent())
                        m_built.push_back(built);
                    if (Wexel::GUI::IWidget *native = handler.GetNativeParent())
                        m_natives.push_back(native);
                    return result;
                },
                element.usedIds, element.end);
        extension->AddElement(
            "TEST_ACTION",
            [this](Wexel::AppEngine::CSkinUIElementsHandler &handler,
                   const Wexel::AppEngine::CSkinUIExtension::Attributes &attributes) {
                auto &factory = handler.GetModelFactory();
                auto *action = new Wexel::DataModel::Objects::CAction(&m_save, false);
                action->GetInfoRecord().SetName("Save");
                return factory.GetOwnModel().AddAction(attributes.GetValue("id"), action, factory.GetUsedNames(), 1);
            },
            {}, nullptr);
        Widget().AddExtension(extension);
    }

    Wexel::DataModel::Objects::ICaptureParam &Param(const char *id) {
        auto *param = Widget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetParam(id, false);
        EXPECT_NE(nullptr, param) << id;
        return *param;
    }
    static C2DRectangle PlaceOf(ILightWidget &widget) {
        C2DSize size;
        widget.GetSize(size);
        return C2DRectangle(widget.GetPositionInHost(), size);
    }

    CCountedRuns m_save;
    std::vector<ILightWidget *> m_built;
    std::vector<Wexel::GUI::IWidget *> m_natives;
};

TEST_F(ControlElements, APanelOfEveryControlOpensBoundAndDrawn) {
    ASSERT_TRUE(Open("controls-panel", Panel));
    auto *button = FindWidget<CGUIImageParamButton>(m_built);
    auto *toggle = FindWidget<CGUIImageParamToggleSwitch>(m_built);
    auto *menu = FindWidget<CGUIImageParamDropDownList>(m_built);
    auto *save = FindWidget<CGUIImageActionButton>(m_built);
    auto *text = FindWidget<CGUIParamTextControl>(m_built);
    ASSERT_TRUE(button && toggle && menu && save && text);
    ASSERT_NE(nullptr, button->GetHostObject());
    const HWND host = button->GetHostObject()->GetHandle();
    CWindowPicture picture(SkinWindow(), "ControlsPanel");
    const auto click = [host](const C2DRectangle &place, UINT down, UINT up) {
        SendMessageA(host, down, down == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON,
                     MAKELPARAM(place.x + 5, place.y + 5));
        SendMessageA(host, up, 0, MAKELPARAM(place.x + 5, place.y + 5));
    };
    // The button steps "mode", the switch holds "bypass" while pressed, the action button runs
    // "save", each as one gesture.
    CGestureLog mode(Param("mode")), bypass(Param("bypass"));
    click(PlaceOf(*button), WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ((Log{"capture", "1", "release"}), mode.Take());
    EXPECT_EQ(1, button->GetWidgetGraphics().GetDrawer().GetFrame());
    const C2DRectangle hold = PlaceOf(*toggle);
    SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(hold.x + 5, hold.y + 5));
    EXPECT_EQ((Log{"capture", "1"}), bypass.Take());
    CWindowPicture held(SkinWindow(), "ControlsPanelSwitchHeld");
    EXPECT_TRUE(NearColor(CRGBColor(240, 200, 40), held.At(hold.x + 5, hold.y + 5))) << "the pushed picture";
    SendMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(hold.x + 5, hold.y + 5));
    EXPECT_EQ((Log{"0", "release"}), bypass.Take());
    click(PlaceOf(*save), WM_LBUTTONDOWN, WM_LBUTTONUP);
    EXPECT_EQ(1, m_save.runs);
    // The menu button's right click resets "mode"; the text control shows "gain" in its colour.
    click(PlaceOf(*menu), WM_RBUTTONDOWN, WM_RBUTTONUP);
    EXPECT_EQ((Log{"capture", "0", "release"}), mode.Take());
    EXPECT_EQ(CRGBColor(0x20, 0x40, 0x80), text->GetTextGraphics().GetTextColor(PushableWidget::Normal));
    EXPECT_EQ(CRGBColor(0xC0, 0x40, 0x00), text->GetTextGraphics().GetTextColor(PushableWidget::Pushed))
        << "pushed falls back to focus, focus to hover";
    EXPECT_STREQ("0.0 dB", text->GetTextViewer().GetValue());
    // The native controls are bound: the list lists the texts of "mode", the box shows "bypass".
    auto *list = FindWidget<CGUISysParamDropDownList>(m_natives);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(4, list->GetCount());
    Param("mode").SetValue(2);
    EXPECT_EQ(2, list->GetCurSel());
}

// A switch on a parameter of many values holds its two ends, and shows its pushed picture while it
// holds the top (an integer from 0 to 10, and a boolean), however it is held: pressed by the mouse
// over it (which first showed the hover picture), dragged out (off) and back in (on again), or by a
// key held down.
TEST_F(ControlElements, ASwitchShowsItsPushedPictureWhileItHoldsTheTopOfTheRange) {
    WritePicture("switch_hover.png", C2DSize(40, 20), CRGBColor(40, 90, 200));
    const CRGBColor normal(60, 60, 60), hover(40, 90, 200), pushed(240, 200, 40);
    for (const char *type : {"type='integer' max='10'", "type='boolean'"}) {
        SCOPED_TRACE(type);
        m_built.clear();
        m_natives.clear();
        ASSERT_TRUE(Open("controls-switch", std::string("<SKIN><PARAM id='level' ") + type +
                                                "/><ROW margin='5'>"
                                                "<IMAGE_PARAM_TOGGLE_SWITCH param_id='level' image='switch.png'/>"
                                                "</ROW></SKIN>"));
        CGUIImageParamToggleSwitch *toggle = nullptr;
        for (ILightWidget *widget : m_built)
            if (auto *found = dynamic_cast<CGUIImageParamToggleSwitch *>(widget))
                toggle = found;
        ASSERT_NE(nullptr, toggle);
        const HWND host = toggle->GetHostObject()->GetHandle();
        const C2DRectangle place = PlaceOf(*toggle);
        const LPARAM over = MAKELPARAM(place.x + 5, place.y + 5), outside = MAKELPARAM(place.x - 3, place.y + 5);
        const double top = Param("level").GetInfo().GetMax();
        const auto shows = [&](const char *name, const CRGBColor &colour) {
            CWindowPicture picture(SkinWindow(), name);
            return NearColor(colour, picture.At(place.x + 5, place.y + 5));
        };
        SendMessageA(host, WM_MOUSEMOVE, 0, over);
        EXPECT_TRUE(shows("ControlsSwitchHovered", hover));
        SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, over);
        EXPECT_EQ(top, Param("level").GetValue());
        EXPECT_TRUE(shows("ControlsSwitchHeldTop", pushed));
        SendMessageA(host, WM_MOUSEMOVE, MK_LBUTTON, outside);
        EXPECT_EQ(0, Param("level").GetValue()) << "dragged out, the switch is off";
        EXPECT_TRUE(shows("ControlsSwitchDraggedOut", normal));
        SendMessageA(host, WM_MOUSEMOVE, MK_LBUTTON, over);
        EXPECT_EQ(top, Param("level").GetValue()) << "and back in, on again";
        EXPECT_TRUE(shows("ControlsSwitchDraggedBack", pushed));
        SendMessageA(host, WM_LBUTTONUP, 0, over);
        EXPECT_EQ(0, Param("level").GetValue());
        EXPECT_TRUE(shows("ControlsSwitchReleased", hover));
        ASSERT_TRUE(GUITest::FocusWindow(host));
        SendMessageA(host, WM_KEYDOWN, VK_RETURN, 1);
        SendMessageA(host, WM_KEYDOWN, VK_RETURN, 1 | 1 << 30);
        EXPECT_EQ(top, Param("level").GetValue());
        EXPECT_TRUE(shows("ControlsSwitchHeldByKey", pushed));
        SendMessageA(host, WM_KEYUP, VK_RETURN, 1 | 3u << 30);
        EXPECT_EQ(0, Param("level").GetValue());
        SetFocus(nullptr);
    }
}

// Each load of a skin looks for its pictures afresh: a pushed picture put beside the switch's image
// after a load of the same widget shows at the next load while the switch holds the top.
TEST_F(ControlElements, ASwitchFindsAPushedPictureAddedAfterAnEarlierLoad) {
    WritePicture("late.png", C2DSize(40, 20), CRGBColor(60, 60, 60));
    DeleteFileA(SkinPath("late_pushed.png").c_str());
    const char *const skin = "<SKIN><PARAM id='level' type='integer' max='10'/><ROW margin='5'>"
                             "<IMAGE_PARAM_TOGGLE_SWITCH param_id='level' image='late.png'/></ROW></SKIN>";
    const auto held = [this, skin](const char *name) {
        m_built.clear();
        EXPECT_TRUE(Open("controls-late", skin));
        auto *toggle = FindWidget<CGUIImageParamToggleSwitch>(m_built);
        EXPECT_NE(nullptr, toggle);
        if (!toggle)
            return CRGBColor(0, 0, 0);
        const HWND host = toggle->GetHostObject()->GetHandle();
        const C2DRectangle place = PlaceOf(*toggle);
        SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(place.x + 5, place.y + 5));
        EXPECT_EQ(10, Param("level").GetValue());
        CWindowPicture picture(SkinWindow(), name);
        SendMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(place.x + 5, place.y + 5));
        return picture.At(place.x + 5, place.y + 5);
    };
    EXPECT_TRUE(NearColor(CRGBColor(60, 60, 60), held("ControlsSwitchWithoutPushedPicture")))
        << "without a pushed picture, the image";
    WritePicture("late_pushed.png", C2DSize(40, 20), CRGBColor(240, 200, 40));
    EXPECT_TRUE(NearColor(CRGBColor(240, 200, 40), held("ControlsSwitchWithLatePushedPicture")));
}

// The attributes the elements read themselves, by their exact texts.
TEST_F(ControlElements, ElementsReadTheirOwnAttributes) {
    ASSERT_TRUE(Open("controls-attributes",
                     "<SKIN><PARAM id='mode' type='integer' max='3'/><PARAM id='bypass' type='boolean'/>"
                     "<TEST_ACTION id='save'/><ROW>"
                     "<INVISIBLE_PARAM_BUTTON id='looping' param_id='mode' loop='FALSE' width='-5' height='20'/>"
                     "<INVISIBLE_PARAM_BUTTON id='staying' param_id='mode' loop='false' width='30' height='20'/>"
                     "<INVISIBLE_ACTION_BUTTON action='save' action_id='nothing' execute_on_mouse_down='true'"
                     " width='30' height='20'/>"
                     "<SYSTEM_PARAM_CHECKBOX param_id='bypass' button_style='True'/>"
                     "</ROW></SKIN>"));
    std::vector<CGUIInvisibleParamButton *> buttons;
    for (ILightWidget *widget : m_built)
        if (typeid(*widget) == typeid(CGUIInvisibleParamButton))
            buttons.push_back(dynamic_cast<CGUIInvisibleParamButton *>(widget));
    ASSERT_EQ(2u, buttons.size());
    EXPECT_TRUE(buttons[0]->GetUserControl().GetLoop()) << "only the exact \"false\" stops looping";
    EXPECT_FALSE(buttons[1]->GetUserControl().GetLoop());
    C2DSize size;
    buttons[0]->GetSize(size);
    EXPECT_EQ(0, size.width) << "a negative width is 0";
    auto *action = FindWidget<CGUIInvisibleActionButton>(m_built);
    ASSERT_NE(nullptr, action);
    EXPECT_TRUE(action->GetUserControl().IsExecuteOnMouseDown());
    const C2DRectangle place = PlaceOf(*action);
    SendMessageA(action->GetHostObject()->GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON,
                 MAKELPARAM(place.x + 5, place.y + 5));
    SendMessageA(action->GetHostObject()->GetHandle(), WM_LBUTTONUP, 0, MAKELPARAM(place.x + 5, place.y + 5));
    EXPECT_EQ(1, m_save.runs) << "\"action\" wins over \"action_id\", run at the press";
}

// The edit box and the tooltip show the string they are bound to, with the look their attributes
// give: the tooltip's colours and delays reach its window, made only when the skin opens, and
// the edit box has the properties of every native widget.
TEST_F(ControlElements, TheEditBoxAndTheTooltipShowTheirStringWithTheirAttributes) {
    ASSERT_TRUE(Open("controls-texts", "<SKIN><STRING id='name' default='Init'/>"
                                       "<EXPOSED_OBJECTS object_ids='box.visible'/><COLUMN>"
                                       "<TEXT_EDIT_BOX id='box' string_id='name' width='64' height='22'"
                                       " background_color='#FFE0A0'/>"
                                       "<WIDGET width='20' height='20'><TOOLTIP string_id='name'"
                                       " background_color='#102030' text_color='#A0B0C0' delay_ms='70000'"
                                       " show_time_ms='250' font_weight='bold'/></WIDGET></COLUMN></SKIN>"));
    HWND box = nullptr;
    EnumChildWindows(
        SkinWindow(),
        [](HWND window, LPARAM found) {
            char name[16] = {};
            GetClassNameA(window, name, sizeof name);
            if (lstrcmpiA(name, "Edit") != 0)
                return TRUE;
            *reinterpret_cast<HWND *>(found) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&box));
    ASSERT_NE(nullptr, box);
    char text[32] = {};
    GetWindowTextA(box, text, sizeof text);
    EXPECT_STREQ("Init", text);
    RECT rectangle = {};
    GetWindowRect(box, &rectangle);
    EXPECT_EQ(64, rectangle.right - rectangle.left);
    EXPECT_EQ(22, rectangle.bottom - rectangle.top);
    Param("box.visible").SetValue(0);
    GUITest::PumpMessages();
    EXPECT_FALSE(IsWindowVisible(box)) << "the box's \"visible\" property";

    HWND tip = nullptr;
    while ((tip = FindWindowExA(nullptr, tip, TOOLTIPS_CLASSA, nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(tip, &process);
        if (process == GetCurrentProcessId() && SendMessageA(tip, TTM_GETTIPBKCOLOR, 0, 0) == RGB(0x10, 0x20, 0x30))
            break;
    }
    ASSERT_NE(nullptr, tip) << "the tooltip's window has its background colour";
    EXPECT_EQ(static_cast<LRESULT>(RGB(0xA0, 0xB0, 0xC0)), SendMessageA(tip, TTM_GETTIPTEXTCOLOR, 0, 0));
    EXPECT_EQ(70000 & 0xFFFF, SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0)) << "the low 16 bits";
    EXPECT_EQ(250, SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0));
    LOGFONTA font = {};
    GetObjectA(reinterpret_cast<HFONT>(SendMessageA(tip, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(700, font.lfWeight) << "the system's tooltip font, made bold";
}

} // namespace ControlElementsTest
