// A skin widget with the skin drawing extensions (CANVAS and the 3-D views), and NO_SCRIPTS, an
// element after which the skin's model gets no script engine, as in a host without scripts.
#pragma once

#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/SkinDrawing/Canvas/CanvasSkinExtension.h"
#include "Wexel/SkinDrawing/View3D/View3DSkinExtension.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

#include "SkinEngine/UI/SkinUITestSupport.h"

#include "GUI/Support/DialogDriver.h"

#include <memory>
#include <string>

namespace SkinDrawingTest {

inline std::shared_ptr<Wexel::AppEngine::CSkinUIExtension> MakeNoScriptsExtension() {
    using Wexel::AppEngine::CSkinUIElementsHandler;
    using Wexel::AppEngine::CSkinUIExtension;
    auto extension = std::make_shared<CSkinUIExtension>();
    extension->AddElement(
        "NO_SCRIPTS",
        [](CSkinUIElementsHandler &handler, const CSkinUIExtension::Attributes &) {
            handler.GetModelFactory().SetScriptEngineFactory(nullptr);
            return true;
        },
        {}, nullptr);
    return extension;
}

class CSkinDrawingFixture : public SkinUITest::CSkinFixture {
public:
    explicit CSkinDrawingFixture(int width = 360, int height = 260) : CSkinFixture(width, height) {
        Widget().AddExtension(Wexel::AppEngine::MakeCanvasSkinExtension());
        Widget().AddExtension(Wexel::AppEngine::MakeView3DSkinExtension());
        Widget().AddExtension(MakeNoScriptsExtension());
    }
    const Wexel::AppEngine::IConstAppObjectsDictionary &Objects() {
        return Widget().GetSkinUI().GetSkinModel().GetObjectsDictionary();
    }
    double Value(const char *id) { return Objects().GetParam(id, false)->GetValue(); }
    // Opens the skin with its report (warnings included) shown, and reads and closes the box; the
    // report's texts are in m_report, empty when there was none.
    bool OpenReported(const std::string &name, const std::string &skin) {
        Widget().SetShowReport(true);
        Widget().SetShowWarnings(true);
        m_report.clear();
        GUITest::CDialogDriver driver([this](GUITest::CDialogDriver &driver) {
            if (HWND box = driver.WaitForDialog()) {
                m_report = GUITest::CDialogDriver::TextsOf(box);
                driver.Press(box, IDOK);
            }
        });
        const bool opened = Open(name, skin);
        driver.Finish();
        Widget().SetShowReport(false);
        return opened;
    }

    std::string m_report;
};

} // namespace SkinDrawingTest
