// Elements made by custom widget factories registered with the skin's element handlers: a swatch
// that draws itself with GDI, looks up the parameter its element names, and takes the mouse.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/SkinEngine/UI/CustomWidget.h"
#include "Wexel/SkinEngine/UI/CustomWidgetWrapper.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace SkinCustomWidgetTest {

using namespace SkinUITest;
using Wexel::AppEngine::CCustomWidgetWrapper;
using Wexel::AppEngine::IAppGuiConnect;
using Wexel::AppEngine::IAppGuiNotifier;
using Wexel::AppEngine::ICustomWidget;
using Wexel::AppEngine::ICustomWidgetFactory;
using Wexel::AppEngine::ICustomWidgetGraphics;
using Wexel::AppEngine::ICustomWidgetKeyboard;
using Wexel::AppEngine::ICustomWidgetMouse;
using Wexel::Containers::IConstNamedAttributes;
using Wexel::GUI::IEvent;
using Wexel::GUI::IMouseEvent;
using Wexel::GUI::IMouseWheelEvent;

// What the swatches of one factory went through.
struct CJournal {
    // Created and deleted count across both passes over a document, so one element accounts for
    // two of each once its skin is gone.
    int created = 0;
    int deleted = 0;
    int disconnected = 0;
    int leftDowns = 0;
    // Per connection: whether the looked-up parameter was found, and whether a log was in place.
    std::vector<bool> found;
    // Connect adds one entry to found, logged and notifiers together, so the same index in all
    // three means the same connection. Wrappers relies on that.
    std::vector<bool> logged;
    std::vector<std::pair<int, int>> sizes;
    IAppGuiNotifier *notifier = nullptr;
    std::vector<IAppGuiNotifier *> notifiers;
};

// A box of "color" with a preferred size of 10 by 15, looking up "param_id"; with mouse="true" it
// takes left presses.
class CSwatch : public ICustomWidget, public ICustomWidgetGraphics, public ICustomWidgetMouse {
public:
    // A missing param_id reads as null, which std::string must not be built from, hence the
    // fallback.
    CSwatch(CJournal &journal, const IConstNamedAttributes &attributes)
        : m_journal(journal), m_param(attributes.GetValue("param_id") ? attributes.GetValue("param_id") : ""),
          m_mouse(attributes.IsValueEqual("mouse", "true")) {
        const auto color = attributes.GetColorValue("color", {});
        // COLORREF keeps red in its lowest byte, so '#0000ff' becomes 0x00FF0000. RGB does the
        // reordering.
        m_color = RGB(color.r, color.g, color.b);
        ++m_journal.created;
    }
    ~CSwatch() override { ++m_journal.deleted; }

    void SetColor(COLORREF color) { m_color = color; }

    // After the swap the parameter holds the previous log, which goes back to the caller. The
    // swatch keeps only the pointer and never deletes a log.
    Wexel::Core::IMessageLog *SetMessageLog(Wexel::Core::IMessageLog *log) override {
        std::swap(log, m_log);
        return log;
    }
    // Runs once in the pre-parse and again at the link stage. It never refuses, so a load that
    // fails in these tests fails for another reason.
    bool Connect(IAppGuiConnect &connection) override {
        m_journal.found.push_back(connection.FindObject(m_param.c_str()) != nullptr);
        m_journal.logged.push_back(m_log != nullptr);
        // Each connection overwrites this, so it ends up as the notifier of the latest one, while
        // the list keeps them all.
        m_journal.notifier = connection.GetNotifier();
        m_journal.notifiers.push_back(m_journal.notifier);
        return true;
    }
    void Disconnect() override { ++m_journal.disconnected; }
    // The graphics and mouse parts are the swatch itself, so they live exactly as long as it does
    // and are not separate objects to delete.
    ICustomWidgetGraphics *GetGraphics() override { return this; }
    ICustomWidgetKeyboard *GetKeyboard() override { return nullptr; }
    // Null means the swatch has no mouse part at all, so none of the mouse methods below can be
    // reached through it.
    ICustomWidgetMouse *GetMouse() override { return m_mouse ? this : nullptr; }

    // The preferred size stays 10 by 15 whatever SetWidth and SetHeight are given. Only drawing
    // and hit testing use the assigned size.
    int GetWidth() override { return 10; }
    int GetHeight() override { return 15; }
    void SetWidth(int width) override { m_size.first = width; }
    // The pair is recorded here and not in SetWidth, so the width has to be set first. In the
    // other order the journal would pair the new height with the old width.
    void SetHeight(int height) override {
        m_size.second = height;
        m_journal.sizes.push_back(m_size);
    }
    void Draw(void *deviceContext) override {
        HBRUSH brush = CreateSolidBrush(m_color);
        // The box starts at 0, 0, so the device context must have its origin at the swatch's
        // corner. FillRect leaves out the right and bottom edges: a width of 30 paints columns 0
        // to 29.
        const RECT box = {0, 0, m_size.first, m_size.second};
        FillRect(static_cast<HDC>(deviceContext), &box, brush);
        // A brush is made for each draw, and without this every repaint would leak a GDI handle.
        DeleteObject(brush);
    }
    bool IsTransparent() override { return false; }
    // Half-open like the painted box: a width of 10 accepts x from 0 to 9. Nothing is hit before a
    // size is set.
    bool HitTest(int x, int y) override { return x >= 0 && y >= 0 && x < m_size.first && y < m_size.second; }

    // Counts the press and claims it in one expression: the count starts at 0 and only grows, so
    // the result is true.
    bool LeftDown(const IMouseEvent &) override { return ++m_journal.leftDowns > 0; }
    bool LeftUp(const IMouseEvent &) override { return false; }
    bool LeftClick(const IMouseEvent &) override { return false; }
    bool LeftDoubleClick(const IMouseEvent &) override { return false; }
    bool RightDown(const IMouseEvent &) override { return false; }
    bool RightUp(const IMouseEvent &) override { return false; }
    bool RightClick(const IMouseEvent &) override { return false; }
    bool RightDoubleClick(const IMouseEvent &) override { return false; }
    bool Enter(const IMouseEvent &) override { return false; }
    bool Move(const IMouseEvent &) override { return false; }
    bool Hover(const IMouseEvent &) override { return false; }
    bool Leave(const IEvent &) override { return false; }
    bool Drag(const IMouseEvent &) override { return false; }
    bool Wheel(const IMouseWheelEvent &) override { return false; }

private:
    CJournal &m_journal;
    std::string m_param;
    bool m_mouse;
    COLORREF m_color = 0;
    std::pair<int, int> m_size{0, 0};
    Wexel::Core::IMessageLog *m_log = nullptr;
};

// Makes swatches; every makeNull-th one is refused (0: none).
class CSwatchFactory : public ICustomWidgetFactory {
public:
    CSwatchFactory(CJournal &journal, int *deletions = nullptr, int refuseEvery = 0)
        : m_journal(journal), m_deletions(deletions), m_refuseEvery(refuseEvery) {}
    ~CSwatchFactory() override {
        if (m_deletions)
            ++*m_deletions;
    }
    ICustomWidget *Create(const IConstNamedAttributes &attributes) const override {
        // With refuseEvery 0 the test stops before the remainder, which avoids a division by zero.
        // With 2, call 1 leaves 1 and makes a swatch, call 2 leaves 0 and is refused.
        if (m_refuseEvery && ++m_calls % m_refuseEvery == 0)
            return nullptr;
        return new CSwatch(m_journal, attributes);
    }

private:
    CJournal &m_journal;
    int *m_deletions;
    int m_refuseEvery;
    // Mutable because Create is const yet has to count its calls. Pre-parse and full pass share
    // the one count.
    mutable int m_calls = 0;
};

class SkinCustomWidget : public ::testing::Test, public CSkinFixture {
protected:
    Wexel::AppEngine::CSkinUIElementsHandler &Handler() { return Widget().GetFactory().GetHandler(); }
    // The wrappers of the widgets connected at the link stage, in document order.
    std::vector<CCustomWidgetWrapper *> Wrappers() {
        std::vector<CCustomWidgetWrapper *> found;
        // Connections without a log come from the pre-parse, whose widgets are thrown away, so
        // their notifiers are skipped before the cast can touch them. The journal never drops
        // entries, so call this while the skin is still open.
        for (std::size_t i = 0; i < m_journal.notifiers.size(); ++i)
            if (m_journal.logged[i])
                found.push_back(dynamic_cast<CCustomWidgetWrapper *>(m_journal.notifiers[i]));
        return found;
    }
    bool OpenReported(const std::string &name, const std::string &skin) {
        // The qualification is needed: this two-argument overload hides the base's three-argument
        // one.
        return CSkinFixture::OpenReported(name, skin, m_texts);
    }

    CJournal m_journal;
    std::string m_texts;
};

TEST_F(SkinCustomWidget, TheElementDrawsItsWidgetAtTheSizeTheElementOrTheWidgetGives) {
    Handler().RegisterCustomWidget("SWATCH", new CSwatchFactory(m_journal), true);
    const std::string red = WritePicture("custom-red.png", C2DSize(20, 20), CRGBColor(255, 0, 0));
    ASSERT_TRUE(Open("custom-widgets", "<SKIN background_color='#ffffff'><ROW>"
                                       "<IMAGE image='custom-red.png'/>"
                                       "<SWATCH color='#0000ff' width='30' height='20'/>"
                                       "<SWATCH color='#00c800' v_align='top'/>"
                                       "<SWATCH color='#ffc800' width='6' v_align='top'/>"
                                       "</ROW></SKIN>"));
    CWindowPicture picture(SkinWindow(), "SkinCustomWidgets");
    // The widths add up to 20 + 30 + 10 + 6 = 66, and the tallest elements give the 20. The
    // swatches therefore start at x 20, 50 and 60.
    EXPECT_EQ(C2DSize(66, 20), SkinSize());
    EXPECT_EQ(CRGBColor(255, 0, 0), picture.At(19, 10));
    EXPECT_EQ(CRGBColor(0, 0, 255), picture.At(20, 0));
    EXPECT_EQ(CRGBColor(0, 0, 255), picture.At(49, 19));
    EXPECT_EQ(CRGBColor(0, 200, 0), picture.At(50, 0)) << "the widget's preferred 10 by 15";
    EXPECT_EQ(CRGBColor(0, 200, 0), picture.At(59, 14));
    EXPECT_EQ(CRGBColor(255, 255, 255), picture.At(55, 16));
    EXPECT_EQ(CRGBColor(255, 200, 0), picture.At(60, 14)) << "the element's width, the preferred height";
    EXPECT_EQ(CRGBColor(255, 255, 255), picture.At(63, 16));
    const std::vector<std::pair<int, int>> sizes = {{30, 20}, {10, 15}, {6, 15}};
    // Only the presence of each size is checked, so other sizes set along the way do no harm.
    for (const auto &size : sizes)
        EXPECT_NE(m_journal.sizes.end(), std::find(m_journal.sizes.begin(), m_journal.sizes.end(), size))
            << size.first << "x" << size.second;

    // A redraw the widget asks for shows its new look.
    const std::vector<CCustomWidgetWrapper *> wrappers = Wrappers();
    ASSERT_EQ(3u, wrappers.size());
    // The cast is sound because this test's factory makes nothing but CSwatch. Changing the colour
    // alone repaints nothing.
    static_cast<CSwatch *>(wrappers[0]->GetCustomWidget())->SetColor(RGB(255, 0, 255));
    ASSERT_NE(nullptr, m_journal.notifier);
    // The rectangle is in the widget's own coordinates: it starts at 0 although the swatch sits at
    // x 20 in the skin.
    static_cast<IAppGuiNotifier *>(wrappers[0])->Invalidate(0, 0, 30, 20);
    GUITest::PumpMessages();
    CWindowPicture redrawn(SkinWindow(), "SkinCustomWidgetRedrawn");
    EXPECT_EQ(CRGBColor(255, 0, 255), redrawn.At(35, 10));

    // The three swatches of the full pass live until here, so the deletions can match the
    // creations only afterwards.
    Widget().Destroy();
    EXPECT_EQ(6, m_journal.created) << "a throw-away widget per element in the pre-parse";
    EXPECT_EQ(6, m_journal.deleted);
}

TEST_F(SkinCustomWidget, TheWidgetsLookUpsMarkTheirObjectsUsedAndConnectOnceTheModelIsBuilt) {
    CSwatchFactory unowned(m_journal);
    // Registered with false because the factory lives on the stack. The handler must not delete
    // it.
    Handler().RegisterCustomWidget("SWATCH", &unowned, false);
    // The swatch stands before the parameter it names, so finding it shows that the connection
    // waits for the whole model and not just for the elements read so far.
    ASSERT_TRUE(Open("custom-lookups", "<SKIN><SWATCH param_id='gain'/><PARAM id='gain'/><PARAM id='unused'/></SKIN>"));
    EXPECT_EQ((std::vector<bool>{false, true}), m_journal.found) << "nothing found while pre-parsed";
    EXPECT_EQ((std::vector<bool>{false, true}), m_journal.logged) << "messages only at the link";
    const auto &objects = Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    EXPECT_NE(nullptr, objects.GetParam("gain", false));
    // No widget looked this one up, so it is absent from the finished dictionary.
    EXPECT_EQ(nullptr, objects.GetParam("unused", false));
    const std::vector<CCustomWidgetWrapper *> wrappers = Wrappers();
    ASSERT_EQ(1u, wrappers.size());
    EXPECT_EQ(static_cast<IAppGuiNotifier *>(wrappers[0]), m_journal.notifier);
    EXPECT_EQ(1, m_journal.disconnected) << "the pre-parse's widget";
    Widget().Destroy();
    EXPECT_EQ(2, m_journal.disconnected) << "disconnected with the skin's model";
    EXPECT_EQ(2, m_journal.deleted);
}

TEST_F(SkinCustomWidget, ARegisteredNameReplacesTheBuiltInElementAndOwnedFactoriesGoWithTheHandler) {
    // Declared outside the block because the factory's destructor writes to it when the inner
    // fixture goes.
    int deletions = 0;
    {
        CSkinFixture other;
        other.Widget().GetFactory().GetHandler().RegisterCustomWidget("IMAGE",
                                                                      new CSwatchFactory(m_journal, &deletions), true);
        ASSERT_TRUE(other.Open("custom-image", "<SKIN><IMAGE color='#0000ff' width='12' height='8'/></SKIN>"));
        // The element names no picture, so 12 by 8 can only come from the swatch that took over
        // the IMAGE name.
        EXPECT_EQ(C2DSize(12, 8), other.SkinSize());
        EXPECT_EQ(2, m_journal.created);
    }
    EXPECT_EQ(1, deletions);
}

TEST_F(SkinCustomWidget, TheMousePartTakesThePressesItAnswersFor) {
    Handler().RegisterCustomWidget("SWATCH", new CSwatchFactory(m_journal), true);
    ASSERT_TRUE(Open("custom-mouse", "<SKIN background_color='#ffffff'><ROW>"
                                     "<SWATCH color='#0000ff' width='20' height='20' mouse='true'/>"
                                     "<SWATCH color='#00ff00' width='20' height='20'/></ROW></SKIN>"));
    const std::vector<CCustomWidgetWrapper *> wrappers = Wrappers();
    ASSERT_EQ(2u, wrappers.size());
    // The first wrapper's window receives the messages for both swatches, each addressed by its
    // position in that host.
    const HWND host = wrappers[0]->GetHostObject()->GetHandle();
    for (CCustomWidgetWrapper *wrapper : wrappers) {
        const Wexel::Core::C2DPoint place = wrapper->GetPositionInHost();
        // SendMessage returns after the window has handled the message, so the count is current
        // without pumping. The offset of 5 lies well inside the 20 by 20 swatches.
        SendMessageA(host, WM_MOUSEMOVE, 0, MAKELPARAM(place.x + 5, place.y + 5));
        SendMessageA(host, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(place.x + 5, place.y + 5));
        SendMessageA(host, WM_LBUTTONUP, 0, MAKELPARAM(place.x + 5, place.y + 5));
    }
    // The second swatch got the same messages but offers no mouse part. Had its press arrived too,
    // this would be 2.
    EXPECT_EQ(1, m_journal.leftDowns);
}

TEST_F(SkinCustomWidget, AWidgetTheFactoryRefusesInTheFullPassFailsTheLoadWithItsName) {
    // Every second widget is refused: the pre-parse's comes first, so the full pass's is refused.
    Handler().RegisterCustomWidget("SWATCH", new CSwatchFactory(m_journal, nullptr, 2), true);
    WritePicture("custom-green.png", C2DSize(20, 10), CRGBColor(0, 200, 0));
    EXPECT_FALSE(OpenReported("custom-refused", "<SKIN><COLUMN><ROW><SWATCH width='20' height='10'/></ROW>"
                                                "<IMAGE image='custom-green.png'/></COLUMN></SKIN>"));
    EXPECT_NE(std::string::npos, m_texts.find("Cannot create custom widget 'SWATCH'")) << m_texts;
    // The refused call makes no swatch, so the only one is the pre-parse's, and it is deleted
    // although the load failed.
    EXPECT_EQ(1, m_journal.created);
    EXPECT_EQ(1, m_journal.deleted);
}

} // namespace SkinCustomWidgetTest
