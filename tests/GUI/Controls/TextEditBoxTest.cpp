/*
 * Tests an edit box bound to a text value in both directions: characters sent to the native edit
 * have to reach the value at the right moments, and a value set in code has to appear in the
 * window. The first is followed by counting the value's change, capture and release events and the
 * box's Enter event. Because focus decides when text is committed, the fixture makes a second box
 * to take it away. The remaining tests read colours, styles, selection and font back from the
 * window, and check the box without a window.
 */
#include "Wexel/DataModel/CaptureText.h"
#include "Wexel/Graphics/Fonts/Font.h"
#include "Wexel/Graphics/Fonts/FontDescription.h"
#include "Wexel/GUI/Controls/NativeControl.h"
#include "Wexel/GUI/Controls/TextEditBox.h"
#include "Wexel/GUI/Widgets/WidgetAdapter.h"

#include "GUI/Support/WindowPictures.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace TextEditBoxTest {

using GUITest::CLambdaCommand;
using GUITest::CTestWindow;
using GUITest::PumpMessages;
using Wexel::Core::C2DPoint;
using Wexel::Core::C2DSize;
using Wexel::DataModel::CCaptureText;
using Wexel::Graphics::CRGBColor;
using namespace Wexel::GUI;
using namespace Wexel::GUI::Widgets;

// Counts what the bound value and the box's Enter event report.
struct CEditCounts {
    // The lambdas hold this, so an object must stay where it was made. Listeners are added in the
    // body, after all the commands exist.
    explicit CEditCounts(CCaptureText &text, CTextEditBoxBase &box)
        : m_text(text), m_box(box), m_changed([this] { ++changes; }), m_captured([this] { ++captures; }),
          m_released([this] { ++releases; }), m_enter([this] { ++enters; }) {
        text.GetValueChangedEventProvider().AddListener(m_changed);
        text.GetCaptureEvent().AddListener(m_captured);
        text.GetReleaseEvent().AddListener(m_released);
        box.GetEnterEvent().AddListener(m_enter);
    }
    // The value and the box outlive these counts, one per table row, so the listeners have to go
    // before the commands they name are destroyed.
    ~CEditCounts() {
        m_text.GetValueChangedEventProvider().RemoveListener(m_changed);
        m_text.GetCaptureEvent().RemoveListener(m_captured);
        m_text.GetReleaseEvent().RemoveListener(m_released);
        m_box.GetEnterEvent().RemoveListener(m_enter);
    }
    void Clear() { changes = captures = releases = enters = 0; }

    int changes = 0, captures = 0, releases = 0, enters = 0;

private:
    CCaptureText &m_text;
    CTextEditBoxBase &m_box;
    CLambdaCommand m_changed, m_captured, m_released, m_enter;
};

void Type(HWND edit, const std::string &characters) {
    for (char character : characters)
        SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(character), 1);
}

std::string WindowText(HWND window) {
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class TextEditBox : public ::testing::Test {
protected:
    void SetUp() override {
        m_box.SetPosition(C2DPoint(10, 10));
        m_box.SetSize(C2DSize(120, 23));
        ASSERT_TRUE(m_box.CreateInParent(m_parent));
        // Something else to give the focus to.
        m_other.SetPosition(C2DPoint(10, 60));
        ASSERT_TRUE(m_other.CreateInParent(m_parent));
        PumpMessages();
    }

    CTestWindow m_window;
    IWidget &m_parent = *GetWidgetOfWindow(m_window.Handle());
    // Declared before the box that is bound to it, so it is still alive when the box is destroyed.
    CCaptureText m_text{"start"};
    CTextEditBoxBase m_box{m_text};
    CTextEditBox m_other;
};

// What reaches the value, and when: at every change the box reports while typing; otherwise on
// Enter and when the focus leaves, only once a character (not Ctrl+C) was typed. The focus is the
// gesture: captured on entering, released on leaving, and renewed by each Enter.
TEST_F(TextEditBox, TypedTextReachesTheValueByTheCommitRules) {
    struct CCase {
        const char *name;
        bool changeOnType;
        const char *typed;
        bool leave;
        const char *valueBeforeLeaving;
        const char *valueAtEnd;
        // Counts for the row alone: "ab" with change on type makes two changes and leaving makes a
        // third. Captures include the one from entering, so an Enter gives 2 captures and 1
        // release, and leaving after it makes the releases 2.
        int changes;
        int captures;
        int releases;
        int enters;
    } const cases[] = {
        {"tab, then leave", false, "ab\t", true, "start", "startab", 1, 1, 1, 0},
        {"enter", false, "ab\r", false, "startab", "startab", 1, 2, 1, 1},
        {"enter, then leave", false, "ab\r", true, "startab", "startab", 1, 2, 2, 1},
        {"copy only, then leave", false, "\x03", true, "start", "start", 0, 1, 1, 0},
        {"enter without typing", false, "\r", false, "start", "start", 0, 2, 1, 1},
        // Leaving commits what was typed once more.
        {"on typing, then leave", true, "ab", true, "startab", "startab", 3, 1, 1, 0},
        {"on typing, then enter", true, "a\r", false, "starta", "starta", 2, 2, 1, 1},
    };
    for (const CCase &test : cases) {
        SCOPED_TRACE(test.name);
        // Set before the counts listen, so this change is not counted.
        m_text.SetValue("start");
        m_box.SetChangeOnType(test.changeOnType);
        m_box.SetFocus(true);
        PumpMessages();
        // Puts the caret behind the five letters of "start", so typed characters are appended.
        SendMessageA(m_box.GetHandle(), EM_SETSEL, 5, 5);
        CEditCounts counts(m_text, m_box);
        // The focus came before the counts: count the capture it made.
        counts.captures = m_text.IsCaptured() ? 1 : 0;
        Type(m_box.GetHandle(), test.typed);
        EXPECT_STREQ(test.valueBeforeLeaving, m_text.GetValue());
        EXPECT_EQ(std::string::npos, WindowText(m_box.GetHandle()).find('\t')) << "a tab is never inserted";
        if (test.leave) {
            m_other.SetFocus(true);
            PumpMessages();
        }
        EXPECT_STREQ(test.valueAtEnd, m_text.GetValue());
        EXPECT_EQ(test.changes, counts.changes);
        EXPECT_EQ(test.captures, counts.captures);
        EXPECT_EQ(test.releases, counts.releases);
        EXPECT_EQ(test.enters, counts.enters);
        EXPECT_EQ(!test.leave, m_text.IsCaptured());
        // Rows that end with the focus in the box give it up here, so the next row's SetFocus
        // makes a fresh capture.
        m_other.SetFocus(true);
        PumpMessages();
    }
}

TEST_F(TextEditBox, AValueChangedElsewhereIsShownAtOnceAndAnEqualOneIsNotRewritten) {
    m_text.SetValue("gain");
    EXPECT_EQ("gain", WindowText(m_box.GetHandle()));
    SendMessageA(m_box.GetHandle(), EM_SETSEL, 2, 2);
    // Writing the text again would put the caret back to 0, so a caret still at 2 shows that the
    // equal value was not written.
    m_text.SetValue("gain");
    DWORD start = 0, end = 0;
    SendMessageA(m_box.GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(2u, start) << "the caret stays where it was";
    EXPECT_EQ(2u, end);

    // While typing, a change from elsewhere replaces what was typed.
    m_box.SetChangeOnType(false);
    m_box.SetFocus(true);
    Type(m_box.GetHandle(), "xyz");
    m_text.SetValue("mix");
    EXPECT_EQ("mix", WindowText(m_box.GetHandle()));
    m_other.SetFocus(true);
}

TEST_F(TextEditBox, ColourRequestsGetTheBackgroundBrushOnlyForTheBoxItself) {
    const CRGBColor background(255, 255, 0), text(0, 0, 200), behind(0, 200, 0);
    m_box.SetBackgroundColor(background);
    m_box.SetTextColor(text);
    m_box.SetTextBackgroundColor(behind);
    HDC dc = GetDC(m_box.GetHandle());
    // lParam names the control being coloured; with the other box's handle the answer is 0, no
    // brush.
    EXPECT_EQ(0, SendMessageA(m_box.GetHandle(), ReflectedCtlColorEdit, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(m_other.GetHandle())));
    // The parent asks the box, as the system asks the parent.
    for (UINT request : {WM_CTLCOLOREDIT, WM_CTLCOLORSTATIC}) {
        SCOPED_TRACE(request);
        auto brush = reinterpret_cast<HBRUSH>(SendMessageA(m_window.Handle(), request, reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(m_box.GetHandle())));
        ASSERT_NE(nullptr, brush);
        LOGBRUSH description = {};
        ASSERT_TRUE(GetObjectA(brush, sizeof description, &description));
        EXPECT_EQ(ToColorRef(background), description.lbColor);
        EXPECT_EQ(ToColorRef(text), GetTextColor(dc));
        EXPECT_EQ(ToColorRef(behind), GetBkColor(dc));
        // A paint lets the brush go; the next request makes a new one.
        InvalidateRect(m_box.GetHandle(), nullptr, TRUE);
        UpdateWindow(m_box.GetHandle());
        // GetObjectType returns 0 for a handle that is no longer a valid GDI object, so this shows
        // that the paint deleted the brush.
        EXPECT_EQ(0u, GetObjectType(brush));
    }
    ReleaseDC(m_box.GetHandle(), dc);
}

TEST_F(TextEditBox, StyleSettersChangeOnlyTheirBits) {
    const HWND edit = m_box.GetHandle();
    const LONG created = GetWindowLongA(edit, GWL_STYLE);
    m_box.SetLowerCase(false);
    // Whole styles are compared, so a setter that touched another bit would be noticed.
    EXPECT_EQ(created, GetWindowLongA(edit, GWL_STYLE));
    m_box.SetUpperCase(true);
    EXPECT_EQ(created | ES_UPPERCASE, GetWindowLongA(edit, GWL_STYLE));
    m_box.SetUpperCase(false);
    m_box.SetLowerCase(true);
    EXPECT_EQ(created | ES_LOWERCASE, GetWindowLongA(edit, GWL_STYLE));
    m_box.SetEditable(false);
    EXPECT_EQ(ES_READONLY, GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    m_box.SetEditable(true);
    EXPECT_EQ(0, GetWindowLongA(edit, GWL_STYLE) & ES_READONLY);
    m_box.SetPasswordChar('*');
    EXPECT_EQ('*', SendMessageA(edit, EM_GETPASSWORDCHAR, 0, 0));
}

TEST_F(TextEditBox, SelectAllSelectsTheValuesText) {
    m_text.SetValue("threshold");
    m_box.SelectAll();
    // Starts from values other than the expected ones, so an unanswered message cannot pass.
    DWORD start = 1, end = 0;
    SendMessageA(m_box.GetHandle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(0u, start);
    EXPECT_EQ(9u, end);
}

TEST_F(TextEditBox, AFontSetBeforeCreationIsTheOneTheWindowGets) {
    CTextEditBox box;
    Wexel::Graphics::CFontDescription description;
    description.SetFaceName("Arial");
    description.SetHeight(19, 1);
    box.SetFont(Wexel::Graphics::CFont(description));
    box.SetPosition(C2DPoint(10, 100));
    ASSERT_TRUE(box.CreateInParent(m_parent));
    // The window's own font handle has to be the one the box holds, not merely a font that looks
    // the same.
    EXPECT_EQ(box.GetFont()->GetHandle(), reinterpret_cast<HFONT>(SendMessageA(box.GetHandle(), WM_GETFONT, 0, 0)));
    EXPECT_EQ(19, box.GetFont()->GetDescription().GetHeight());
}

TEST(TextEditBoxValue, TheBoxLetsGoOfAValueThatOutlivesIt) {
    CCaptureText text("a");
    {
        CTextEditBoxBase box(text);
        text.SetValue("b");
        EXPECT_STREQ("", box.GetText()) << "no window: nothing shown";
        // The box hands out the bound value itself as its capture state, so the pointers are
        // compared, not contents.
        EXPECT_EQ(static_cast<const Wexel::Core::IConstCapture *>(&text), box.GetCaptureState());
    }
    // The box is gone by now; had its listener stayed registered, this change would call into a
    // destroyed object.
    text.SetValue("c");
    EXPECT_STREQ("c", text.GetValue());
}

} // namespace TextEditBoxTest
