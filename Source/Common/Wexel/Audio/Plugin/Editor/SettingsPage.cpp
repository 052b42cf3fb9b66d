/*
 * Gives the settings pages their common content handling. A derived page calls StartContent, adds
 * its texts and native controls, and passes the finished cell to PlaceContent; RemoveTexts undoes
 * the text part. MakeUseGlobalParam separately wraps a boolean value so that it can be edited as a
 * parameter.
 */
#include "Wexel/Audio/Plugin/Editor/SettingsPage.h"

#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Drawers/ColorDrawer.h"
#include "Wexel/GUI/LightWidgets/LightWidgetLayoutCell.h"
#include "Wexel/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"

namespace Wexel::Audio::Plugin {

namespace {

// The system's colour of dialog faces.
constexpr int PageBackgroundColor = 3;

} // namespace

CSettingsPage::CSettingsPage()
    : m_contentHost(new GUI::LightWidgets::CGraphicsLightWidget(
                        new Graphics::CColorDrawer(GUI::GetSystemColor(PageBackgroundColor), false), true),
                    true) {}

GUI::ILightWidget &CSettingsPage::StartContent() {
    m_contentHost.CreateChildObject(*this);
    SetContent(&m_contentHost, false);
    return *m_contentHost.GetRootWidget();
}

// The widget is remembered in m_texts for RemoveTexts; the returned cell only positions it and
// still has to be added to the page's layout.
GUI::CLightWidgetLayoutCell *CSettingsPage::NewText(const char *text) {
    auto *widget = new GUI::LightWidgets::CTextLightWidget(true);
    widget->GetTextDrawer().SetAutoSize(true);
    widget->GetTextValue().SetValue(text);
    m_contentHost.GetRootWidget()->AddChild(widget, true);
    m_texts.push_back(widget);
    return new GUI::CLightWidgetLayoutCell(widget, 0, 0, 0, Layout::kVertical);
}

// A text is deleted only if the root really gave it up. The list is emptied in either case, so a
// second call does nothing.
void CSettingsPage::RemoveTexts() {
    GUI::ILightWidget &root = *m_contentHost.GetRootWidget();
    for (GUI::ILightWidget *text : m_texts)
        if (root.RemoveChild(text))
            delete text;
    m_texts.clear();
}

void CSettingsPage::PlaceContent(GUI::CWidgetLayoutCell &cell) {
    cell.SetAutoSize(true);
    cell.UpdateSize();
    cell.Place(Core::C2DPoint(0, 0), Core::C2DPoint(0, 0));
    // The root takes the size the host has after the layout, so this must follow Place.
    Core::C2DSize size;
    m_contentHost.GetSize(size);
    m_contentHost.GetRootWidget()->SetSize(size);
}

// Both lambdas work on the caller's value itself, so the parameter keeps no state of its own to
// synchronize.
std::unique_ptr<DataModel::Objects::ICaptureParam> MakeUseGlobalParam(Core::TValue<bool> &value) {
    auto param = std::make_unique<DataModel::TCaptureParamWrapper<Core::TValue<bool>, bool>>(
        &value, [](Core::TValue<bool> &v) { return v.GetValue(); },
        [](Core::TValue<bool> &v, bool on) { v.SetValue(on); }, nullptr, nullptr, nullptr, nullptr, nullptr);
    param->GetInfoRecord() =
        DataModel::Objects::CParamInfo(DataModel::Objects::ParamType::Boolean, 0, 1, 0, nullptr, nullptr, nullptr);
    return param;
}

} // namespace Wexel::Audio::Plugin
