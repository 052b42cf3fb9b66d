// The attributes every widget element shares (opacity, visibility, cursor, fonts) and the widget
// properties a skin reaches by name, in real skins; the font and cursor routines also on a bare
// elements handler, where the fonts they make can be read.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/ParamValueToText.h"
#include "Wexel/Graphics/Fonts/FontDescription.h"
#include "Wexel/Graphics/Fonts/SharedFont.h"
#include "Wexel/Graphics/Resources/Cursor.h"
#include "Wexel/Graphics/Resources/ResourcesManager.h"
#include "Wexel/GUI/Native/SystemCursors.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/GUISkinData.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include "GUI/Support/DialogDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace SkinWidgetAttributesTest {

using namespace SkinUITest;
using Wexel::AppEngine::CSkinUIElementsHandler;
using Wexel::Containers::CNamedAttributes;

// ToText hands back a character array that the caller must free, so the unique_ptr takes it at
// once. The returned string is built from it before the unique_ptr lets go. A null text gives an
// empty string.
std::string Shown(const Wexel::DataModel::Objects::IConstParamInfo &info, double value) {
    char *text = nullptr;
    info.GetValueToText().ToText(value, &text);
    const std::unique_ptr<char[]> owned(text);
    return text ? text : "";
}

// Each test has a pane and a skin widget of its own, from CSkinFixture. A test may open several
// skins in turn in that one widget.
class SkinWidgetAttributes : public ::testing::Test, public CSkinFixture {
protected:
    // Looked up through the widget on each call, so after another Open it gives the dictionary of
    // the skin data the widget has then. A parameter pointer should likewise be fetched again
    // after a load.
    const Wexel::AppEngine::IConstAppObjectsDictionary &Objects() {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    }
    // A missing parameter is recorded as a failure but does not stop the test. The -1 returned
    // then equals none of the values the tests expect, so the caller's own comparison fails too.
    double Value(const char *id) {
        auto *param = Objects().GetConstParam(id, false);
        EXPECT_NE(nullptr, param) << id;
        return param ? param->GetValue() : -1;
    }
    // Opens the skin with its warnings shown, and reads and closes the report box.
    std::string OpenWarned(const std::string &name, const std::string &skin) {
        std::string texts;
        // The result of the load is dropped, as only the warnings matter here. If no box appears
        // the texts stay empty, and a search for an expected warning finds nothing.
        OpenReported(name, skin, texts);
        return texts;
    }
};

// The opacity is read back through the parameter "w.opacity", which exists only because the skin
// lists it in EXPOSED_OBJECTS.
TEST_F(SkinWidgetAttributes, OpacityIsAShareOfOneAndEmptyLeavesIt) {
    struct SCase {
        const char *text;
        double opacity;
    };
    // A percentage is divided by 100 and a plain number is taken as a share, then the result is
    // held within 0 to 1: "25%" gives 0.25, "150%" is 1.5 and ends at 1, "2" also ends at 1 and
    // "-1" at 0. The empty text leaves the widget opaque.
    const SCase cases[] = {{"50%", 0.5}, {"0.5", 0.5}, {"-1", 0}, {"2", 1}, {"150%", 1}, {"", 1}, {"25%", 0.25}};
    for (const SCase &c : cases) {
        ASSERT_TRUE(Open("opacity", std::string("<SKIN><EXPOSED_OBJECTS object_ids='w.opacity'/>"
                                                "<WIDGET id='w' width='10' height='10' opacity='") +
                                        c.text + "'/></SKIN>"))
            << c.text;
        EXPECT_NEAR(c.opacity, Value("w.opacity"), 1e-6) << c.text;
    }
}

// The window that holds a top-level skin takes its "window.opacity" as layered alpha, from
// (0 * 220 + 35.5) / 255 up to opaque, and gives it back when the skin goes.
TEST_F(SkinWidgetAttributes, TheHostWindowTakesTheSkinsOpacityAsLayeredAlpha) {
    ASSERT_TRUE(Open("window-opacity", "<SKIN window.opacity='50%'><EXPOSED_OBJECTS object_ids='window.opacity'/>"
                                       "<WIDGET width='10' height='10'/></SKIN>"));
    // The skin's window is a child inside the pane, while the alpha is set on the top-level window
    // around it. That handle is taken now because it outlives the skin destroyed further down.
    const HWND host = GetAncestor(SkinWindow(), GA_ROOT);
    // A window without the layered style, or layered without an alpha, counts as 255. The checks
    // for an opaque window therefore hold whether the style was removed or the alpha set to its
    // maximum.
    const auto alpha = [host] {
        BYTE value = 0;
        DWORD flags = 0;
        if (!(GetWindowLongA(host, GWL_EXSTYLE) & WS_EX_LAYERED) ||
            !GetLayeredWindowAttributes(host, nullptr, &value, &flags) || !(flags & LWA_ALPHA))
            return 255;
        return static_cast<int>(value);
    };
    // 0.5 * 220 + 35.5 is 145.5, so the tolerance of 1 accepts the fraction dropped or rounded up.
    // The same goes for 35.5 at opacity 0.
    EXPECT_NEAR(145, alpha(), 1);
    auto *opacity = Objects().GetParam("window.opacity", false);
    ASSERT_NE(nullptr, opacity);
    // The attribute sets the record's default as well as the current value.
    EXPECT_DOUBLE_EQ(0.5, opacity->GetInfo().GetDefault());
    opacity->SetValue(0);
    EXPECT_NEAR(35, alpha(), 1);
    opacity->SetValue(1);
    EXPECT_EQ(255, alpha());
    // The window is opaque after the step before, so it is made translucent again first. Otherwise
    // the final 255 would prove nothing about the skin giving the opacity back.
    opacity->SetValue(0.5);
    Widget().Destroy();
    GUITest::PumpMessages();
    EXPECT_EQ(255, alpha());
}

// Each exposure has its record: the full name, its range and its value texts.
TEST_F(SkinWidgetAttributes, WidgetPropertiesAreMadeOnlyForTheNamesASkinUses) {
    // Four names are exposed on two elements. The widget "other" has an id but none of its
    // properties is named, and "w" is not asked for its visibility; both absences are checked at
    // the end.
    ASSERT_TRUE(Open("properties", "<SKIN><EXPOSED_OBJECTS object_ids='w.mouse_over;w.focus;w.opacity;c.width'/>"
                                   "<ROW id='c' width='120' height='40'><WIDGET id='w' width='10' height='10'"
                                   " opacity='0.25'/><WIDGET id='other' width='5' height='5'/></ROW></SKIN>"));
    struct SCase {
        const char *id;
        // The type code of the record: in these rows 0 goes with on/off states, 1 with whole
        // numbers and 2 with fractions such as 0.25.
        int type;
        double minimum, maximum, defaultValue;
        bool writable;
    };
    const SCase cases[] = {{"w.mouse_over", 0, 0, 1, 0, false},
                           {"w.focus", 0, 0, 1, 0, true},
                           {"w.opacity", 2, 0, 1, 0.25, true},
                           {"c.width", 1, 0, 2147483647.0, 0, true}};
    for (const SCase &c : cases) {
        auto *param = Objects().GetConstParam(c.id, false);
        ASSERT_NE(nullptr, param) << c.id;
        const auto &info = param->GetInfo();
        // The one id that starts with "c" is the cell's width, whose record has a readable name of
        // its own. The widget's records carry the full id.
        EXPECT_STREQ(c.id[0] == 'c' ? "Width" : c.id, info.GetName()) << c.id;
        EXPECT_EQ(c.type, info.GetType()) << c.id;
        EXPECT_EQ(c.minimum, info.GetMin()) << c.id;
        EXPECT_EQ(c.maximum, info.GetMax()) << c.id;
        EXPECT_DOUBLE_EQ(c.defaultValue, info.GetDefault()) << c.id;
        // GetConstParam finds read-only and writable properties alike, while GetParam gives null
        // for a read-only one. The pair of lookups tells them apart.
        EXPECT_EQ(c.writable, Objects().GetParam(c.id, false) != nullptr) << c.id;
    }
    EXPECT_EQ(120, Value("c.width")) << "read from the cell, whose record was made before its layout";
    EXPECT_EQ(nullptr, Objects().GetConstParam("w.visible", false)) << "not used by the skin";
    EXPECT_EQ(nullptr, Objects().GetConstParam("other.opacity", false)) << "not used by the skin";
}

// Every property a skin reaches by name on a widget, its cell, its place in its parent, a group and
// a window, row by row: writable or read only, the record's name (empty: the full name), type,
// range and default, and how it shows its first two values (value texts, or "#" for whole numbers
// shown as such).
TEST_F(SkinWidgetAttributes, EachWidgetPropertyHasItsRecord) {
    // kLargest is the largest 32-bit signed integer. kAny marks a default that is not compared, so
    // it must stay a number that no row expects as a real default.
    constexpr double kLargest = 2147483647.0, kAny = -12345;
    // The kind decides the lookup: a writable property is found by GetParam and GetConstParam, a
    // read-only one by GetConstParam alone, and a string by GetString. For a string, the type,
    // range and default columns are not used.
    enum EKind { kWritable, kReadOnly, kString };
    struct SRow {
        const char *name;
        EKind kind;
        const char *record;
        int type;
        double minimum, maximum, defaultValue;
        // Null means that the value texts are not checked for this row.
        const char *texts;
    };
    // Many defaults follow the attributes of the skin opened below: opacity 0.25, both margins 2
    // from margin='2', spacing 3, and the window's position 10 and 20. The offset is an exception,
    // with a default of 0 although h_offset is 4. Change an attribute there and its row must
    // change too.
    const SRow rows[] = {
        {"w.mouse_over", kReadOnly, "", 0, 0, 1, 0, nullptr},
        {"w.focus", kWritable, "", 0, 0, 1, 0, nullptr},
        {"w.opacity", kWritable, "", 2, 0, 1, 0.25, nullptr},
        {"w.enabled", kWritable, "", 0, 0, 1, 1, "disabled;enabled"},
        {"w.h_margin", kWritable, "H Margin", 1, -100, 100, 2, "#"},
        {"w.v_margin", kWritable, "V Margin", 1, -100, 100, 2, "#"},
        {"w.internal_h_align", kWritable, "Internal H-Align", 1, 0, 2, 1, "left;center"},
        {"w.internal_v_align", kWritable, "Internal V-Align", 1, 0, 2, 1, "top;center"},
        {"w.display", kWritable, "Display", 0, 0, 1, 1, "false;true"},
        // The size as it is when the record is made, before the first layout.
        {"w.width", kWritable, "Width", 1, 0, kLargest, 0, "#"},
        {"w.height", kWritable, "Height", 1, 0, kLargest, 0, "#"},
        {"w.min_width", kWritable, "Min Width", 1, -1, kLargest, -1, "#"},
        {"w.min_height", kWritable, "Min Height", 1, -1, kLargest, -1, "#"},
        {"w.max_width", kWritable, "Max Width", 1, -1, kLargest, -1, "#"},
        {"w.max_height", kWritable, "Max Height", 1, -1, kLargest, -1, "#"},
        {"w.h_position", kReadOnly, "H Position", 1, 0, kLargest, kAny, "#"},
        {"w.v_position", kReadOnly, "V Position", 1, 0, kLargest, kAny, "#"},
        {"w.h_offset", kWritable, "Horizontal Offset", 1, 0, kLargest, 0, "#"},
        {"w.v_offset", kWritable, "Vertical Offset", 1, 0, kLargest, 0, "#"},
        {"w.h_align", kWritable, "H Align", 1, 0, 2, 1, "left;center"},
        {"w.v_align", kWritable, "V Align", 1, 0, 2, 1, "top;center"},
        {"w.flex", kWritable, "Flex", 2, 0, 100, 0, "#"},
        {"w.visible", kWritable, "", 0, 0, 1, 1, "Hide;Show"},
        {"row.layout_type", kWritable, "Layout", 1, 0, 2, 0, "horizontal;vertical"},
        {"row.spacing", kWritable, "Spacing", 1, -100, 100, 3, "#"},
        {"row.reflow", kWritable, "Reflow", 0, 0, 1, 1, "Off;On"},
        {"win.focus", kWritable, "", 0, 0, 1, 0, nullptr},
        {"win.opacity", kWritable, "", 2, 0, 1, 1, nullptr},
        {"win.visible", kWritable, "", 0, 0, 1, 0, nullptr},
        {"win.modal", kWritable, "", 0, 0, 1, 0, nullptr},
        {"win.title", kString, "", 0, 0, 0, 0, nullptr},
        {"win.h_position", kWritable, "H Position", 1, 0, kLargest, 10, "#"},
        {"win.v_position", kWritable, "V Position", 1, 0, kLargest, 20, "#"},
    };
    // The exposed names are joined from the table itself, separated by ";", so a row added above
    // is exposed without further work. It still needs an element with its id in the skin.
    std::string names;
    for (const SRow &row : rows)
        names += std::string(names.empty() ? "" : ";") + row.name;
    ASSERT_TRUE(Open("property-records", "<SKIN><EXPOSED_OBJECTS object_ids='" + names +
                                             "'/><WINDOW id='win' title='Tools' h_position='10' v_position='20'"
                                             " visible='false'><WIDGET width='10' height='10'/></WINDOW>"
                                             "<ROW id='row' spacing='3' reflow='true'><WIDGET id='w' width='10'"
                                             " height='10' opacity='0.25' margin='2' h_offset='4'/></ROW></SKIN>"));
    for (const SRow &row : rows) {
        // Names the row in any failure below, since the checks are the same for each. A missing
        // record still ends the whole test at its ASSERT, leaving the later rows unchecked.
        SCOPED_TRACE(row.name);
        // A string property has no numeric record to compare, so its current value, the window's
        // title, is checked instead.
        if (row.kind == kString) {
            auto *string = Objects().GetString(row.name, false);
            ASSERT_NE(nullptr, string);
            EXPECT_STREQ(row.name, string->GetInfo().GetName());
            EXPECT_STREQ("Tools", string->GetValue());
            continue;
        }
        auto *param = Objects().GetConstParam(row.name, false);
        ASSERT_NE(nullptr, param);
        // Compares both ways: it fails for a writable property that GetParam cannot find and for a
        // read-only one that it can.
        EXPECT_EQ(row.kind == kWritable, Objects().GetParam(row.name, false) != nullptr);
        const auto &info = param->GetInfo();
        EXPECT_STREQ(*row.record ? row.record : row.name, info.GetName());
        EXPECT_EQ(row.type, info.GetType());
        EXPECT_EQ(row.minimum, info.GetMin());
        EXPECT_EQ(row.maximum, info.GetMax());
        // Only the widget's two positions in its parent are left out here.
        if (row.defaultValue != kAny) {
            EXPECT_DOUBLE_EQ(row.defaultValue, info.GetDefault());
        }
        // 12 must come out as the bare digits, with no unit or decimals. This holds for the flex
        // too, although its type is that of a fraction.
        if (row.texts && std::string(row.texts) == "#") {
            EXPECT_EQ("12", Shown(info, 12));
        } else if (row.texts) {
            const std::string texts = row.texts;
            // "left;center" splits into the text for the minimum, 0, and the text for the next
            // value, 1. Further values, such as the third alignment, are not checked here.
            const std::size_t split = texts.find(';');
            EXPECT_EQ(texts.substr(0, split), Shown(info, row.minimum));
            EXPECT_EQ(texts.substr(split + 1), Shown(info, row.minimum + 1));
        }
    }
}

// A written value reaches the owner converted: booleans true for anything but 0, whole numbers
// truncated toward zero; a size written fixes that dimension and keeps the other.
TEST_F(SkinWidgetAttributes, WritesAreConvertedForTheOwner) {
    ASSERT_TRUE(Open("conversions", "<SKIN><EXPOSED_OBJECTS object_ids='r.spacing;r.layout_type;r.width;r.height;"
                                    "r.h_offset;w.visible'/>"
                                    "<ROW id='r' width='120' height='40' h_offset='7' min_spacing='-20'>"
                                    "<WIDGET id='w' width='10' "
                                    "height='10'/></ROW></SKIN>"));
    auto *spacing = Objects().GetParam("r.spacing", false);
    auto *type = Objects().GetParam("r.layout_type", false);
    auto *width = Objects().GetParam("r.width", false);
    auto *offset = Objects().GetParam("r.h_offset", false);
    auto *visible = Objects().GetParam("w.visible", false);
    // Checked together before the table is made, because the loop calls through these pointers
    // without looking.
    ASSERT_TRUE(spacing && type && width && offset && visible);
    struct SCase {
        Wexel::DataModel::TICaptureObject<double, Wexel::DataModel::Objects::IConstParamInfo> *param;
        double written;
        double read;
    };
    // The negative spacing tells truncation from rounding down: -1.9 becomes -1, not -2. The
    // visibility at 0.5 tells a boolean from a whole number: truncated it would be 0, but it reads
    // 1. The cases run in order on one skin, so each write replaces the last one to the same
    // property.
    const SCase cases[] = {{spacing, 1.9, 1}, {spacing, -1.9, -1}, {type, 2.7, 2},  {type, 0.2, 0},
                           {width, 300, 300}, {visible, 0.5, 1},   {visible, 0, 0}, {offset, 3.9, 3}};
    for (const SCase &c : cases) {
        c.param->SetValue(c.written);
        EXPECT_EQ(c.read, c.param->GetValue()) << c.param->GetInfo().GetName() << " " << c.written;
    }
    // Read after the loop, once the width has gone from 120 to 300.
    EXPECT_EQ(40, Value("r.height")) << "the other dimension stays";
    EXPECT_STREQ("Layout", type->GetInfo().GetName());
    // The third layout type, whose text the table of records above does not reach.
    EXPECT_EQ("stack", Shown(type->GetInfo(), 2));
    EXPECT_STREQ("Spacing", spacing->GetInfo().GetName());
    // Without the min_spacing attribute the range of a spacing starts at -100, as in the table of
    // records above.
    EXPECT_EQ(-20, spacing->GetInfo().GetMin()) << "from min_spacing";
    EXPECT_EQ(100, spacing->GetInfo().GetMax());
    EXPECT_EQ("12", Shown(width->GetInfo(), 12));
    EXPECT_EQ(0, offset->GetInfo().GetDefault()) << "an offset's record starts at 0 whatever the attribute";
    EXPECT_EQ("Show", Shown(visible->GetInfo(), 1));
}

// A parameter linked to a cell's width drives the cell: the stretched picture in it follows.
TEST_F(SkinWidgetAttributes, AParameterLinkedToACellsWidthResizesTheCell) {
    // The picture must be in the test's folder before the skin that names it is opened.
    WritePicture("red-20.png", C2DSize(20, 20), CRGBColor(255, 0, 0));
    // The link names "cell.width" ahead of the element it belongs to, and nothing lists it in
    // EXPOSED_OBJECTS: being the target of a link is enough for the property to be made.
    ASSERT_TRUE(Open("linked-width", "<SKIN background_color='#000000'>"
                                     "<PARAM id='size' min='0' max='400' default='120'/>"
                                     "<PARAM_LINK from='size' to='cell.width'/>"
                                     "<COLUMN><IMAGE id='cell' image='red-20.png' stretch='true' width='120'"
                                     " height='40'/></COLUMN></SKIN>"));
    const CRGBColor red(255, 0, 0);
    {
        // With a cell 120 wide, x = 110 is inside the red picture and x = 250 outside it. After
        // the write to 300, x = 250 must be red as well, and x = 295 shows that the picture
        // reaches nearly to the new edge. The pane is 360 wide, so there is room for it.
        CWindowPicture before(Pane(), "SkinCellWidthBefore");
        EXPECT_TRUE(NearColor(red, before.At(110, 20)));
        EXPECT_FALSE(NearColor(red, before.At(250, 20)));
    }
    auto *size = Objects().GetParam("size", false);
    ASSERT_NE(nullptr, size);
    size->SetValue(300);
    // Lets waiting messages run before the picture is taken, so that a layout or repaint still in
    // the queue is not missed.
    GUITest::PumpMessages();
    EXPECT_EQ(300, Value("cell.width"));
    CWindowPicture after(Pane(), "SkinCellWidthAfter");
    EXPECT_TRUE(NearColor(red, after.At(250, 20)));
    EXPECT_TRUE(NearColor(red, after.At(295, 20)));
}

TEST_F(SkinWidgetAttributes, OnlyTheExactFalseHidesAWidget) {
    WritePicture("red-20.png", C2DSize(20, 20), CRGBColor(255, 0, 0));
    struct SCase {
        const char *visible;
        bool shown;
    };
    const SCase cases[] = {{nullptr, true}, {"false", false}, {"False", true}, {"true", true}, {"", true}};
    for (const SCase &c : cases) {
        // A null case leaves the attribute out altogether, which is a different input from the
        // empty value in the last case.
        const std::string attribute = c.visible ? std::string(" visible='") + c.visible + "'" : "";
        // The margin of 5 puts the 20 by 20 picture at 5 to 24 in both directions, so the point
        // (10, 10) is red when it is shown and the black background when it is not.
        ASSERT_TRUE(Open("visible", "<SKIN background_color='#000000'><ROW margin='5'><IMAGE image='red-20.png'" +
                                        attribute + "/></ROW></SKIN>"));
        CWindowPicture picture(Pane(), "SkinVisible");
        EXPECT_EQ(c.shown, NearColor(CRGBColor(255, 0, 0), picture.At(10, 10))) << attribute;
    }
}

TEST_F(SkinWidgetAttributes, TwoElementsExposingOneNameFailTheSecond) {
    // The clash is over the property's name: both widgets have the id "w", and the exposure asks
    // each for "w.opacity". The whole load reports failure.
    EXPECT_FALSE(Open("twice",
                      "<SKIN><EXPOSED_OBJECTS object_ids='w.opacity'/>"
                      "<WIDGET id='w' width='10' height='10'/><WIDGET id='w' width='10' height='10'/></SKIN>"));
}

TEST_F(SkinWidgetAttributes, CursorAndMixedFontSizeModesAreWarnedAbout) {
    // Four elements, three of them with something to warn about: a system keyword in the wrong
    // case, a cursor file that does not exist, and a relative size in character mode where the
    // surrounding text uses the other mode.
    const std::string texts =
        OpenWarned("warnings", "<SKIN><COLUMN><WIDGET width='5' height='5' cursor='system::Hand'/>"
                               "<WIDGET width='5' height='5' cursor='missing.cur'/>"
                               "<TEXT value='a' font_size_mode='character' font_size='+2'/>"
                               "<TEXT value='b' font_size_mode='character' font_size='14'/></COLUMN></SKIN>");
    EXPECT_NE(std::string::npos, texts.find("'Hand': unknown system cursor. Using default cursor instead.")) << texts;
    // Searched from the file's name onwards, so whatever the message puts before the name does not
    // matter.
    EXPECT_NE(std::string::npos, texts.find("missing.cur': could not load cursor. Using default cursor instead."))
        << texts;
    EXPECT_NE(std::string::npos,
              texts.find("TEXT font_size=+2: mixing font size modes may result in unexpected font size"))
        << texts;
    EXPECT_EQ(std::string::npos, texts.find("font_size=14")) << "an absolute size mixes nothing\n" << texts;
}

// An elements handler outside any parse, to read what its routines make.
class CBareHandler {
public:
    // Null is passed where a real skin would supply its objects, so this suits only routines that
    // do without them, such as those for fonts and cursors.
    CBareHandler()
        : m_parser(m_log), m_data(nullptr, nullptr, &m_log), m_handler(m_log, m_parser, m_data, nullptr, nullptr) {}
    CSkinUIElementsHandler &Handler() { return m_handler; }
    Wexel::CoreUtilities::CMemMessageLog &Log() { return m_log; }

private:
    // The order of these members matters: the parser and the data are built from the log, and the
    // handler from all three. C++ builds members in the order declared and destroys them in
    // reverse, so the log is there for as long as the others are.
    Wexel::CoreUtilities::CMemMessageLog m_log;
    Wexel::AppEngine::CSkinParser m_parser;
    Wexel::AppEngine::CGUISkinData m_data;
    CSkinUIElementsHandler m_handler;
};

TEST(SkinFontAttributes, SizesAreRelativeToTheCurrentHeightAndKeywordsAreExact) {
    struct SCase {
        const char *name;
        const char *value;
        int height;
        int weight;
        bool italic;
        bool underline;
        int quality;
    };
    // Every case starts from a height of 12: "+2" gives 14 and "150%" gives 18, while "-20" would
    // give -8 and "-50%" would give -6, and both stop at 0. Values that are not recognised, "big",
    // "Bold" and "crisp", leave the font as it was.
    const SCase cases[] = {
        {"font_size", "+2", 14, 400, false, false, 1},
        {"font_size", "-20", 0, 400, false, false, 1},
        {"font_size", "150%", 18, 400, false, false, 1},
        {"font_size", "-50%", 0, 400, false, false, 1},
        {"font_size", "9", 9, 400, false, false, 1},
        {"font_size", "big", 12, 400, false, false, 1},
        {"font_height", "20", 20, 400, false, false, 1},
        {"font_weight", "bold", 12, 700, false, false, 1},
        {"font_weight", "Bold", 12, 400, false, false, 1},
        {"font_style", "italic", 12, 400, true, false, 1},
        {"text_decoration", "underline", 12, 400, false, true, 1},
        {"font_quality", "cleartype", 12, 400, false, false, 2},
        {"font_quality", "no_anti_alias", 12, 400, false, false, 3},
        {"font_quality", "crisp", 12, 400, false, false, 1},
    };
    CBareHandler bare;
    for (const SCase &c : cases) {
        Wexel::Graphics::CFontDescription description;
        description.SetHeight(12, 0);
        // A new font for each case, so that no size or style carries over from the one before.
        Wexel::Graphics::CSharedFont font(Wexel::GUI::GetFontManager(), description);
        CNamedAttributes attributes;
        attributes.SetValue(c.name, c.value);
        // Passed by reference: the routine reads the context's size mode from it and can change
        // it. None of these cases names a mode, so it must still be 0 afterwards.
        int mode = 0;
        bare.Handler().ApplyFontAttributes(font, mode, attributes);
        const auto &applied = font.GetDescription();
        const std::string shown = std::string(c.name) + "=" + c.value;
        EXPECT_EQ(c.height, applied.GetHeight()) << shown;
        EXPECT_EQ(c.weight, applied.GetWeight()) << shown;
        EXPECT_EQ(c.italic, applied.IsItalic()) << shown;
        EXPECT_EQ(c.underline, applied.IsUnderline()) << shown;
        EXPECT_EQ(c.quality, applied.GetQuality()) << shown;
        EXPECT_EQ(0, mode) << shown;
    }
    // Counts for all the cases together, as they share one handler: even the unrecognised values
    // are passed over without a message.
    EXPECT_EQ(0, bare.Log().GetEntryCount());
}

// "font_size" that starts with no number gives way to "font_height"; the character mode sticks to
// the context, and a relative size in the other mode is warned about.
TEST(SkinFontAttributes, TheSizeModeFollowsTheContextAndMixingIsWarned) {
    CBareHandler bare;
    Wexel::Graphics::CFontDescription description;
    description.SetHeight(12, 0);
    Wexel::Graphics::CSharedFont font(Wexel::GUI::GetFontManager(), description);
    CNamedAttributes attributes;
    // "large" has no number to read, so the "+4" of font_height is applied to the current 12 and
    // gives 16.
    attributes.SetValue("font_size", "large");
    attributes.SetValue("font_height", "+4");
    attributes.SetValue("font_size_mode", "character");
    int mode = 0;
    bare.Handler().ApplyFontAttributes(font, mode, attributes);
    EXPECT_EQ(16, font.GetDescription().GetHeight());
    EXPECT_EQ(1, font.GetDescription().GetHeightMode());
    EXPECT_EQ(1, mode);
    // An ASSERT, because the entry is read just below. The one warning comes from a relative size
    // counted from a height in mode 0 while the attributes ask for mode 1.
    ASSERT_EQ(1, bare.Log().GetEntryCount());
    EXPECT_EQ(Wexel::Core::IMessageLog::kWarning, bare.Log().GetEntry(0).type);
    // The message speaks of font_size although the "+4" came from font_height.
    EXPECT_NE(nullptr, std::strstr(bare.Log().GetEntry(0).text.GetCString(),
                                   " font_size=+4: mixing font size modes may result in unexpected font size"));
    // Same font and same mode variable, now without font_size_mode: 16 + 1 gives 17 in mode 1.
    // Font and context agree this time, so the log still holds only the earlier warning.
    CNamedAttributes same;
    same.SetValue("font_size", "+1");
    bare.Handler().ApplyFontAttributes(font, mode, same);
    EXPECT_EQ(17, font.GetDescription().GetHeight());
    EXPECT_EQ(1, font.GetDescription().GetHeightMode()) << "the context's mode";
    EXPECT_EQ(1, bare.Log().GetEntryCount());
}

TEST(SkinCursorAttribute, SystemKeywordsGiveTheSystemsCursors) {
    struct SCase {
        const char *keyword;
        int kind;
    };
    // The keywords must match in case: "hand" and "Ibeam" are known, while "Hand" is warned about
    // in the test of warnings above. The kinds are the numbers that GetSystemCursorHandle takes.
    const SCase cases[] = {{"normal", 0}, {"hand", 1},      {"cross", 2},        {"size", 5},
                           {"size_h", 6}, {"size_v", 7},    {"size_up_left", 8}, {"size_up_right", 9},
                           {"wait", 3},   {"no", 10},       {"Ibeam", 12},       {"working", 11},
                           {"up", 4},     {"open_hand", 13}};
    CBareHandler bare;
    for (const SCase &c : cases) {
        CNamedAttributes attributes;
        attributes.SetValue("cursor", (std::string("system::") + c.keyword).c_str());
        // The caller owns the cursor it gets, hence the unique_ptr.
        const std::unique_ptr<Wexel::GUI::CCursor> cursor(bare.Handler().CreateCursor(attributes));
        ASSERT_NE(nullptr, cursor) << c.keyword;
        // Comparing handles proves that the very cursor of the system is used, not a copy that
        // looks the same.
        EXPECT_EQ(Wexel::GUI::GetSystemCursorHandle(c.kind), cursor->GetHandle()) << c.keyword;
    }
    // Without the attribute there is no cursor object and no warning, unlike a cursor that is
    // named but cannot be found.
    CNamedAttributes none;
    EXPECT_EQ(nullptr, std::unique_ptr<Wexel::GUI::CCursor>(bare.Handler().CreateCursor(none)));
    EXPECT_EQ(0, bare.Log().GetEntryCount());
}

} // namespace SkinWidgetAttributesTest
