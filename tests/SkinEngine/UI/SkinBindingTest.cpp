// Widgets bound to model objects by the identifiers their attributes name: every binding
// operation of the elements handler, a TEXT that shows a string of the model, and the messages of
// identifiers that name nothing or an object of another kind.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/DataModel/Controls/ParamViewerConfig.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SkinBindingTest {

using namespace SkinUITest;
using namespace Wexel::DataModel::Objects;
using Wexel::AppEngine::CSkinUIElementsHandler;
using Wexel::AppEngine::CSkinUIExtension;
using Wexel::Core::TIConnect;

// What one bound element was connected to, whatever the kind.
struct CProbe : TIConnect<ICaptureParam>,
                TIConnect<IConstCaptureParam>,
                TIConnect<IConstCaptureCurve>,
                TIConnect<IConstCaptureSurface>,
                TIConnect<IConstCaptureString>,
                TIConnect<ICaptureString>,
                TIConnect<IConstAction> {
    // The viewer config needs a parameter info from the start, so the caller passes one in;
    // BindParamInfo replaces it later.
    explicit CProbe(const IConstParamInfo &info) : config(info) {}
    // Each overload keeps the address of the interface it was given, without its type. One object
    // may have different addresses for its different interfaces, so a test has to compare with a
    // pointer of the same interface type.
    void Connect(ICaptureParam &object) override { connected = &object; }
    void Connect(IConstCaptureParam &object) override { connected = &object; }
    void Connect(IConstCaptureCurve &object) override { connected = &object; }
    void Connect(IConstCaptureSurface &object) override { connected = &object; }
    void Connect(IConstCaptureString &object) override { connected = &object; }
    void Connect(ICaptureString &object) override { connected = &object; }
    void Connect(IConstAction &object) override { connected = &object; }
    // BIND_PARAM_INFO works on the config and calls no Connect, so this address is the only trace
    // that its binding leaves.
    const void *Info() const { return &config.GetParamInfo(); }

    // Null means that no Connect has come yet. Unloading does not bring the null back: it connects
    // the model's default object instead.
    const void *connected = nullptr;
    Wexel::DataModel::Controls::CParamViewerConfig config;
};

using Attributes = CSkinUIExtension::Attributes;
using Binding = std::function<void(CSkinUIElementsHandler &, CProbe &, const Attributes &)>;

// One element per binding operation; "prefix" is handed to the operations that take one.
class CBindingExtension {
public:
    // The element callbacks capture this object, so it must outlive every load made through the
    // extension it returns.
    std::shared_ptr<CSkinUIExtension> Create() {
        // Binding gives the operations one signature, though some take a prefix and others do not.
        // The prefix goes before the attribute's name, not the identifier: prefix='x_' makes
        // BindParam read x_param_id instead of param_id.
        const std::pair<const char *, Binding> bindings[] = {
            {"BIND_PARAM", [](CSkinUIElementsHandler &h, CProbe &p,
                              const Attributes &a) { h.BindParam(p, a, a.GetValue("prefix")); }},
            {"BIND_CONST_PARAM",
             [](CSkinUIElementsHandler &h, CProbe &p, const Attributes &a) { h.BindConstParam(p, a); }},
            {"BIND_CONST_CURVE", [](CSkinUIElementsHandler &h, CProbe &p,
                                    const Attributes &a) { h.BindConstCurve(p, a, a.GetValue("prefix")); }},
            {"BIND_CONST_SURFACE",
             [](CSkinUIElementsHandler &h, CProbe &p, const Attributes &a) { h.BindConstSurface(p, a); }},
            {"BIND_CONST_STRING", [](CSkinUIElementsHandler &h, CProbe &p,
                                     const Attributes &a) { h.BindConstString(p, a, a.GetValue("prefix")); }},
            {"BIND_STRING", [](CSkinUIElementsHandler &h, CProbe &p,
                               const Attributes &a) { h.BindString(p, a, a.GetValue("prefix")); }},
            {"BIND_PARAM_INFO", [](CSkinUIElementsHandler &h, CProbe &p,
                                   const Attributes &a) { h.BindParamInfo(p.config, a, a.GetValue("prefix")); }},
            {"BIND_ACTION", [](CSkinUIElementsHandler &h, CProbe &p, const Attributes &a) { h.BindAction(p, a); }},
        };
        auto extension = std::make_shared<CSkinUIExtension>();
        for (const auto &binding : bindings) {
            // Copied into the callback by value, because the bindings array is gone once Create
            // returns, while the callback runs at each later load.
            const Binding bind = binding.second;
            extension->AddElement(
                binding.first,
                [this, bind](CSkinUIElementsHandler &handler, const Attributes &attributes) {
                    // A new probe is made for each element met, so the index of a probe is the
                    // element's place among the BIND elements of the skin. Each is held by pointer
                    // because the handler connects it after the element has been read, and its
                    // address must not change when the vector grows.
                    m_probes.push_back(
                        std::make_unique<CProbe>(handler.GetModelFactory().GetOwnModel().GetParamNotFound().GetInfo()));
                    // The objects may be declared further down in the skin, so the probe is not
                    // expected to be connected when this returns.
                    bind(handler, *m_probes.back(), attributes);
                    return true;
                },
                {"param_id", "x_param_id", "curve_id", "surface_id", "string_id", "param_info_id", "action",
                 "action_id"},
                nullptr);
        }
        return extension;
    }

    // Grows with every load and is emptied only by the fixture's destructor, so indexes match the
    // skin's elements only for the first load of a test.
    std::vector<std::unique_ptr<CProbe>> m_probes;
};

class SkinBinding : public ::testing::Test, public CSkinFixture {
protected:
    // The extension has to be known to the widget before the first Open, or the BIND elements
    // would have no handler.
    SkinBinding() { Widget().AddExtension(m_extension.Create()); }
    // The skin is unloaded first (its disconnection writes to the probes), then the probes go while
    // the model's default objects they follow are still there, then the widget with its model.
    ~SkinBinding() override {
        Widget().Destroy();
        m_extension.m_probes.clear();
        // The widget is held by a base class, whose members would be destroyed only after
        // m_extension. The explicit reset keeps the order in this destructor's hands.
        m_widget.reset();
    }
    const Wexel::AppEngine::IConstAppObjectsDictionary &Objects() {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary();
    }
    // This overload hides the one of the base class, so the call has to be qualified.
    bool OpenReported(const std::string &name, const std::string &skin) {
        return CSkinFixture::OpenReported(name, skin, m_texts);
    }

    CBindingExtension m_extension;
    std::string m_texts;
};

TEST_F(SkinBinding, EachOperationConnectsItsKindOfObjectOnceTheModelIsBuilt) {
    // The BIND elements stand before the objects they name, which shows that order in the skin
    // does not matter. In the first BIND_ACTION, "action" must win over "action_id", since 'gain'
    // is a parameter and no action.
    ASSERT_TRUE(Open("bindings", "<SKIN>"
                                 "<BIND_PARAM param_id='gain'/><BIND_PARAM prefix='x_' x_param_id='gain'/>"
                                 "<BIND_CONST_PARAM param_id='gain'/><BIND_CONST_CURVE curve_id='shape'/>"
                                 "<BIND_CONST_SURFACE surface_id='plane'/><BIND_CONST_STRING string_id='title'/>"
                                 "<BIND_STRING string_id='title'/><BIND_PARAM_INFO param_info_id='gain.info'/>"
                                 "<BIND_ACTION action='go' action_id='gain'/><BIND_ACTION action_id='go'/>"
                                 "<PARAM id='gain'/><CURVE id='shape'/><SURFACE id='plane'/><STRING id='title'/>"
                                 "<STRING id='address'/>"
                                 "<FUNCTION_INVOKE_ACTION id='go' function='OpenUrl' arg_url='address'/></SKIN>"));
    const auto &objects = Objects();
    // In the order of the BIND elements, each looked up through the interface its operation
    // connects, so that the addresses can be compared. Entry 7 is null because BIND_PARAM_INFO
    // never calls Connect.
    const std::vector<const void *> expected = {
        objects.GetParam("gain", false),         objects.GetParam("gain", false),
        objects.GetConstParam("gain", false),    objects.GetConstCurve("shape", false),
        objects.GetConstSurface("plane", false), objects.GetConstString("title", false),
        objects.GetString("title", false),       nullptr,
        objects.GetAction("go", false),          objects.GetAction("go", false)};
    // The loop and the checks after it index the probes, so a wrong count has to stop the test
    // here.
    ASSERT_EQ(expected.size(), m_extension.m_probes.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // Without this check, a failed lookup and a probe that was never connected would both be
        // null and pass as equal.
        if (i != 7) {
            EXPECT_NE(nullptr, expected[i]);
        }
        EXPECT_EQ(expected[i], m_extension.m_probes[i]->connected);
    }
    // No element of the skin declares "gain.info": the identifier comes with the parameter 'gain'.
    EXPECT_EQ(objects.GetParamInfo("gain.info", false), m_extension.m_probes[7]->Info());
    EXPECT_NE(nullptr, m_extension.m_probes[7]->Info());

    // Disconnected, each points at the model's default object of its kind.
    Wexel::AppEngine::ISkinModel &model = Widget().GetSkinData().GetSkinModel();
    // The reference to the model is taken before this and used after it: Destroy unloads the skin,
    // but the model stays until the widget itself goes.
    Widget().Destroy();
    // The casts choose the interface that the matching Connect overload received, as its address
    // may differ from that of the whole object.
    EXPECT_EQ(static_cast<ICaptureParam *>(&model.GetParamNotFound()), m_extension.m_probes[0]->connected);
    EXPECT_EQ(static_cast<IConstCaptureCurve *>(&model.GetCurveNotFound()), m_extension.m_probes[3]->connected);
    EXPECT_EQ(static_cast<IConstCaptureString *>(&model.GetStringNotFound()), m_extension.m_probes[5]->connected);
    EXPECT_EQ(&model.GetParamNotFound().GetInfo(), m_extension.m_probes[7]->Info());
    EXPECT_EQ(&model.GetActionNotFound(), m_extension.m_probes[8]->connected);
}

TEST_F(SkinBinding, AnIdentifierOfNothingOrOfAnotherKindIsReportedWithTheKindWanted) {
    // An object of the right family can still be the wrong kind: window.loaded is a parameter, but
    // read only, so BIND_PARAM refuses it. In the last case no attribute names an object, so the
    // identifier is empty and nothing stands between "error: " and ": Unknown".
    const struct {
        const char *element;
        const char *error;
    } cases[] = {
        {"<BIND_PARAM param_id='title'/>", "title: Unknown parameter identifier (wrong object type)."},
        {"<BIND_PARAM param_id='window.loaded'/>", "window.loaded: Unknown parameter identifier (wrong object type)."},
        {"<BIND_CONST_STRING string_id='gain'/>", "gain: Unknown read only string identifier (wrong object type)."},
        {"<BIND_CONST_CURVE curve_id='gain'/>", "gain: Unknown read only curve identifier (wrong object type)."},
        {"<BIND_PARAM_INFO param_info_id='gain'/>", "gain: Unknown parameter info identifier (wrong object type)."},
        {"<BIND_ACTION action='title'/>", "title: Unknown action identifier (wrong object type)."},
        {"<BIND_STRING string_id='nothing'/>", "nothing: Unknown identifier (object does not exist)."},
        {"<BIND_PARAM/>", "- error: : Unknown identifier (object does not exist)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.element);
        EXPECT_FALSE(
            OpenReported("wrong", std::string("<SKIN><PARAM id='gain'/><STRING id='title'/>") + c.element + "</SKIN>"));
        // Only a part of the report is looked for, as it holds other lines too, such as the fatal
        // error checked next.
        EXPECT_NE(std::string::npos, m_texts.find(c.error)) << m_texts;
        EXPECT_NE(std::string::npos, m_texts.find("Fatal error: skin loading failed")) << m_texts;
        Widget().Destroy();
    }
}

// A TEXT with a "string_id" shows the string, and the dimensions it leaves free follow the text.
TEST_F(SkinBinding, ABoundTextShowsTheStringAndItsCellFollowsTheText) {
    WritePicture("red.png", C2DSize(10, 10), CRGBColor(255, 0, 0));
    // The row has no margin or spacing, so the red image starts exactly where the first text's
    // cell ends, and its left edge measures that cell's width. The second text has a fixed width,
    // for comparison.
    ASSERT_TRUE(Open("bound-text", "<SKIN background_color='#FFFFFF'><ROW>"
                                   "<TEXT string_id='title' text_color='#000000' font_size='14'/>"
                                   "<IMAGE image='red.png'/><TEXT string_id='title' width='30' height='16'/>"
                                   "</ROW><STRING id='title' default='Hi'/></SKIN>"));
    // Scans column by column from the left and returns the first x that holds pure red. The size
    // is read again at each call, because the skin grows with the text.
    auto redLeft = [this](const char *picture) {
        CWindowPicture shot(SkinWindow(), picture);
        const C2DSize size = SkinSize();
        for (int x = 0; x < size.width; ++x)
            for (int y = 0; y < size.height; ++y)
                if (shot.At(x, y) == CRGBColor(255, 0, 0))
                    return x;
        // No red found; the check that the short text is wider than 5 then fails.
        return -1;
    };
    const int shortText = redLeft("SkinBoundTextShort");
    EXPECT_GT(shortText, 5);
    Objects().GetString("title", false)->SetValue("A much longer title");
    // Lets the new layout and the repaint happen before the second picture is taken.
    GUITest::PumpMessages();
    const int longText = redLeft("SkinBoundTextLong");
    EXPECT_GT(longText, shortText + 40) << "the image moved right with the longer text";
    // The row is the first text, the 10 pixel image and the 30 pixel text: with the image at 130,
    // for example, the skin would be 170 wide.
    EXPECT_EQ(SkinSize().width, longText + 10 + 30) << "the fixed-width text kept its width";
}

} // namespace SkinBindingTest
