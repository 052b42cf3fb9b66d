#pragma once

#include "Wexel/Audio/Plugin/Editor/SettingsPage.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/GUI/Controls/Buttons.h"
#include "Wexel/GUI/Controls/TextEditBox.h"

#include <memory>
#include <vector>

namespace Wexel::DataModel {
class CCaptureText;
}
namespace Wexel::DataModel::Objects {
class CMultipleCaptureParamLink;
}
namespace Wexel::DataModel::GUIWidgets {
class CGUISysParamCheckBox;
class CGUISysParamTextEditBox;
} // namespace Wexel::DataModel::GUIWidgets

namespace Wexel::Audio::Plugin {

// The settings dialog's "General" page: the skin file's path (typed, or chosen with "Browse..."),
// whether the current preset uses the global skin (the path is then greyed out), and the rate at
// which output data is refreshed (1 to 500 Hz). Each of the last two appears only when its value
// is given. The page writes only into the values it is given, which its owner applies on "Ok".
// GUI thread only; the values outlive the page.
class CGeneralSettingsPane : public CSettingsPage {
public:
    CGeneralSettingsPane(DataModel::CCaptureText &skinFile, Core::TValue<bool> *useGlobalSkin,
                         Core::TValue<double> *refreshRate);
    ~CGeneralSettingsPane() override;

    // Builds the page's content once its window exists.
    bool CreateInParent(GUI::IWidget &parent) override;
    void OnBrowse();

    GUI::Widgets::CTextEditBoxBase &GetSkinFileBox() { return m_skinFileBox; }
    GUI::Widgets::CButton &GetBrowseButton() { return m_browseButton; }
    // Null when the page has no such row.
    DataModel::GUIWidgets::CGUISysParamCheckBox *GetUseGlobalSkinBox() { return m_useGlobalSkinBox.get(); }
    DataModel::GUIWidgets::CGUISysParamTextEditBox *GetRefreshRateBox() { return m_refreshRateBox.get(); }

private:
    void AddEnableTarget(Core::IEnable &widget);
    void DestroyContent();

    Core::TCommand<CGeneralSettingsPane> m_browseCommand{this, &CGeneralSettingsPane::OnBrowse};
    DataModel::CCaptureText &m_skinFile;
    GUI::Widgets::CTextEditBoxBase m_skinFileBox;
    GUI::Widgets::CButton m_browseButton;
    std::unique_ptr<DataModel::Objects::ICaptureParam> m_useGlobalSkinParam;
    std::unique_ptr<DataModel::Objects::ICaptureParam> m_refreshRateParam;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamCheckBox> m_useGlobalSkinBox;
    std::unique_ptr<DataModel::GUIWidgets::CGUISysParamTextEditBox> m_refreshRateBox;
    std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink> m_useGlobalLink;
    std::vector<std::unique_ptr<DataModel::Objects::ICaptureParam>> m_enableWrappers;
};

} // namespace Wexel::Audio::Plugin
