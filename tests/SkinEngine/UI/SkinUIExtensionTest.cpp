// Skin elements handled by a library above the skin engine, through an extension its owner hands to
// the skin widget: a tiny extension draws a swatch of colour bound to a model parameter.
#include "SkinEngine/UI/SkinUITestSupport.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Graphics/Drawers/ColorDrawer.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace SkinUIExtensionTest {

using namespace SkinUITest;
using Wexel::AppEngine::CSkinUIElementsHandler;
using Wexel::AppEngine::CSkinUIExtension;
using Wexel::AppEngine::IConstAppObjectsDictionary;
using Param = Wexel::DataModel::TICaptureObject<double, Wexel::DataModel::Objects::IConstParamInfo>;

// The part of a swatch that the model connects: which parameter it shows.
struct CParamProbe {
    void Connect(Param &value) {
        param = &value;
        ++connections;
    }
    Param *param = nullptr;
    int connections = 0;
};

// What the swatch's handler saw of the elements handler while it ran.
struct CSeen {
    bool lightParent = false;
    bool resources = false;
    std::string elementName;
    std::string font;
};

// SWATCH: a box of "color", "width" by "height", bound to "param_id"; FAIL: an element that logs
// an error and fails; MARK: an element that counts itself. Neither has an end handler, and neither
// pushes anything.
class CSwatchExtension {
public:
    std::shared_ptr<CSkinUIExtension> Create() {
        auto extension = std::make_shared<CSkinUIExtension>();
        extension->AddElement(
            "SWATCH",
            [this](CSkinUIElementsHandler &handler, const CSkinUIExtension::Attributes &attributes) {
                handler.PushTextAttributes(attributes, false);
                m_seen.push_back({handler.GetLightParent() != nullptr, handler.GetResources() != nullptr,
                                  handler.GetParser().GetCurrentElementName(),
                                  handler.GetCurrentFont()->GetDescription().GetFaceName()});
                const auto color = attributes.GetColorValue("color", {});
                const C2DSize size(attributes.GetIntValue("width", 10), attributes.GetIntValue("height", 10));
                auto *drawer = new Wexel::Graphics::CColorDrawer(CRGBColor(color.r, color.g, color.b), false);
                drawer->SetSize(size);
                auto *widget = new Wexel::GUI::LightWidgets::CGraphicsLightWidget(drawer, true);
                m_probes.push_back(std::make_unique<CParamProbe>());
                handler.Bind(*m_probes.back(), &CParamProbe::Connect, &IConstAppObjectsDictionary::GetParam,
                             attributes.GetValue("param_id"),
                             handler.GetModelFactory().GetOwnModel().GetParamNotFound());
                return handler.AddLightWidget(widget, attributes, size, false, false, true, true);
            },
            {"param_id"});
        extension->AddElement(
            "FAIL",
            [](CSkinUIElementsHandler &handler, const CSkinUIExtension::Attributes &) {
                handler.GetLog().AddMessage(Wexel::Core::IMessageLog::kError, "FAIL: always wrong", 0);
                return false;
            },
            {}, nullptr);
        extension->AddElement(
            "MARK",
            [this](CSkinUIElementsHandler &, const CSkinUIExtension::Attributes &) {
                ++m_marks;
                return true;
            },
            {}, nullptr);
        return extension;
    }

    std::vector<CSeen> m_seen;
    std::vector<std::unique_ptr<CParamProbe>> m_probes;
    int m_marks = 0;
};

class SkinUIExtension : public ::testing::Test, public CSkinFixture {
protected:
    SkinUIExtension() { Widget().AddExtension(m_extension.Create()); }
    // The skin goes first: its disconnection writes to the probes.
    ~SkinUIExtension() override { m_widget.reset(); }
    Param *ModelParam(const char *id) {
        return Widget().GetSkinData().GetSkinModel().GetObjectsDictionary().GetParam(id, false);
    }

    CSwatchExtension m_extension;
};

TEST_F(SkinUIExtension, AnExtensionsElementIsBuiltLaidOutAndBoundLikeABuiltInOne) {
    ASSERT_TRUE(Open("swatches", "<SKIN background_color='#FFFFFF' font_face='Tahoma'>"
                                 "<ROW margin='4' spacing='6'>"
                                 "<SWATCH color='#FF0000' width='30' height='20' param_id='gain'/>"
                                 "<MARK/><SWATCH color='#0000FF' width='10' height='20' param_id='gain'/>"
                                 "</ROW><PARAM id='gain' max='10'/></SKIN>"));
    CWindowPicture picture(SkinWindow(), "SkinExtensionSwatches");
    EXPECT_TRUE(NearColor(CRGBColor(255, 0, 0), picture.At(4, 4)));
    EXPECT_TRUE(NearColor(CRGBColor(255, 0, 0), picture.At(33, 23)));
    EXPECT_TRUE(NearColor(CRGBColor(255, 255, 255), picture.At(37, 10)));
    EXPECT_TRUE(NearColor(CRGBColor(0, 0, 255), picture.At(40, 4)));
    EXPECT_TRUE(NearColor(CRGBColor(255, 255, 255), picture.At(50, 10)));
    EXPECT_EQ(1, m_extension.m_marks);

    // Both swatches are bound to the parameter defined after them, in document order.
    ASSERT_EQ(2u, m_extension.m_probes.size());
    EXPECT_EQ(ModelParam("gain"), m_extension.m_probes[0]->param);
    EXPECT_EQ(ModelParam("gain"), m_extension.m_probes[1]->param);
    ASSERT_EQ(2u, m_extension.m_seen.size());
    EXPECT_TRUE(m_extension.m_seen[0].lightParent);
    EXPECT_TRUE(m_extension.m_seen[0].resources);
    EXPECT_EQ("SWATCH", m_extension.m_seen[0].elementName);
    EXPECT_EQ("Tahoma", m_extension.m_seen[0].font) << "the element sees the skin's text attributes";

    // Unloaded, the swatches show the model's default parameter, not the one about to go.
    Wexel::AppEngine::ISkinModel &model = Widget().GetSkinData().GetSkinModel();
    Widget().Destroy();
    EXPECT_EQ(&model.GetParamNotFound(), m_extension.m_probes[0]->param);
}

TEST_F(SkinUIExtension, ThePreParseMarksTheExtensionsIdentifiersAsUsed) {
    // "window.opacity" exists only in a skin that uses it.
    ASSERT_TRUE(Open("used", "<SKIN><SWATCH param_id='window.opacity'/></SKIN>"));
    ASSERT_NE(nullptr, ModelParam("window.opacity"));
    EXPECT_EQ(ModelParam("window.opacity"), m_extension.m_probes.back()->param);
}

TEST_F(SkinUIExtension, AFailingElementOrBindingFailsTheLoadAndTheRestIsStillBuilt) {
    const char *const skins[] = {
        "<SKIN><FAIL/><SWATCH param_id='gain'/><PARAM id='gain'/></SKIN>",
        "<SKIN><SWATCH param_id='missing'/><SWATCH param_id='gain'/><PARAM id='gain'/></SKIN>"};
    // A skin that failed to load goes at once: the swatch bound to "gain" was connected to it, then
    // to the model's default parameter.
    for (const char *skin : skins) {
        m_extension.m_probes.clear();
        EXPECT_FALSE(Open("failing", skin)) << skin;
        ASSERT_FALSE(m_extension.m_probes.empty());
        EXPECT_EQ(2, m_extension.m_probes.back()->connections) << skin;
        EXPECT_EQ(&Widget().GetSkinData().GetSkinModel().GetParamNotFound(), m_extension.m_probes.back()->param);
        if (m_extension.m_probes.size() == 2) {
            EXPECT_EQ(1, m_extension.m_probes.front()->connections) << "the one bound to nothing: only disconnected";
        }
    }
}

TEST_F(SkinUIExtension, AnExtensionsElementReplacesTheBuiltInOfTheSameName) {
    auto extension = std::make_shared<CSkinUIExtension>();
    int texts = 0;
    extension->AddElement("TEXT", [&texts](CSkinUIElementsHandler &handler, const CSkinUIExtension::Attributes &a) {
        ++texts;
        handler.PushTextAttributes(a, false);
        return handler.AddLightWidget(new Wexel::GUI::LightWidgets::CGraphicsLightWidget(
                                          new Wexel::Graphics::CColorDrawer(CRGBColor(0, 200, 0), false), true),
                                      a, C2DSize(12, 12), false, false, true, true);
    });
    Widget().AddExtension(extension);
    ASSERT_TRUE(Open("replaced", "<SKIN background_color='#FFFFFF'><ROW><TEXT value='hello'/></ROW></SKIN>"));
    EXPECT_EQ(1, texts);
    CWindowPicture picture(SkinWindow(), "SkinExtensionReplaced");
    EXPECT_TRUE(NearColor(CRGBColor(0, 200, 0), picture.At(5, 5)));
    EXPECT_EQ(1, Widget().GetSkinData().GetLightWidgetCount()) << "the extension's widget, and no built-in text";
}

} // namespace SkinUIExtensionTest
