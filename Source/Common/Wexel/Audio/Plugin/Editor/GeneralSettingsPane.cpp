/*
 * Builds a settings page over values owned elsewhere, with optional rows that depend on which
 * pointers the constructor receives. The constructor makes the parameters and their controls, and
 * CreateInParent later gives them windows and lays them out. m_useGlobalLink carries the check
 * box's state, reversed, to the path box and the browse button through small wrapper parameters.
 * DestroyContent undoes the wrappers and texts, so it runs both before a rebuild and at the end.
 */
#include "Wexel/Audio/Plugin/Editor/GeneralSettingsPane.h"

#include "Wexel/Audio/Plugin/Editor/MIDICCSettingParams.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/DataModel/CaptureText.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamControls.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamTextEditBox.h"
#include "Wexel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/GUI/Dialogs/FileDialog.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/LightWidgets/LightWidgetLayoutCell.h"
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"

namespace Wexel::Audio::Plugin {

namespace {

using DataModel::Objects::CParamInfo;
namespace ParamType = DataModel::Objects::ParamType;

// Limits and default in hertz for the refresh rate's info record.
constexpr double LowestRefreshRate = 1;
constexpr double HighestRefreshRate = 500;
constexpr double DefaultRefreshRate = 20;
const Core::C2DSize SkinFileBoxSize(500, 20);
constexpr int RefreshRateBoxWidth = 35;

Layout::CLayoutOptions LeftCentredInGeneralPage() {
    Layout::CLayoutOptions options;
    options.SetHAlign(0);
    return options;
}

} // namespace

CGeneralSettingsPane::CGeneralSettingsPane(DataModel::CCaptureText &skinFile, Core::TValue<bool> *useGlobalSkin,
                                           Core::TValue<double> *refreshRate)
    : m_skinFile(skinFile), m_skinFileBox(skinFile) {
    m_browseButton.SetText("Browse...");
    m_browseButton.GetClickEvent().AddListener(m_browseCommand);
    if (useGlobalSkin) {
        m_useGlobalSkinParam = MakeUseGlobalParam(*useGlobalSkin);
        m_useGlobalLink = std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>();
        // Reversed, so a ticked box disables its targets: with the flag true, the path box and the
        // button receive false, and with it false they receive true.
        m_useGlobalLink->SetReverse(true);
        m_useGlobalLink->Enable(true);
        m_useGlobalLink->AddSource(m_useGlobalSkinParam.get());
        m_useGlobalSkinBox = std::make_unique<DataModel::GUIWidgets::CGUISysParamCheckBox>(*m_useGlobalSkinParam);
        m_useGlobalSkinBox->SetSize(Core::C2DSize(16, 20));
    }
    if (refreshRate) {
        // Wraps the plain value as a capture parameter through a getter and a setter, so that the
        // text box can edit it.
        auto param = std::make_unique<DataModel::TCaptureParamWrapper<Core::TValue<double>, double>>(
            refreshRate, [](Core::TValue<double> &v) { return v.GetValue(); },
            [](Core::TValue<double> &v, double rate) { v.SetValue(rate); }, nullptr, nullptr, nullptr, nullptr,
            nullptr);
        // Set while the pointer still has the wrapper's own type, before it moves into the member
        // that knows just the interface.
        param->GetInfoRecord() = CParamInfo(ParamType::Real, LowestRefreshRate, HighestRefreshRate, DefaultRefreshRate,
                                            nullptr, nullptr, nullptr);
        m_refreshRateParam = std::move(param);
        // Must use the member, as the local pointer is empty after the move.
        m_refreshRateBox = std::make_unique<DataModel::GUIWidgets::CGUISysParamTextEditBox>(*m_refreshRateParam);
        // Shows the rate without decimals, so 59.94 reads as 60. The format affects the text and
        // not the stored value.
        m_refreshRateBox->GetTextControl().GetConverter().SetFormat("%.0f");
        m_refreshRateBox->GetTextControl().GetConverter().SetContent("{value}");
    }
}

CGeneralSettingsPane::~CGeneralSettingsPane() {
    // The content host is a member: the pane lets go of it before the host goes.
    SetContent(nullptr, false);
    DestroyContent();
    m_browseButton.GetClickEvent().RemoveListener(m_browseCommand);
    // DestroyContent has connected the link to m_useGlobalSkinParam again, so the link is dropped
    // here, before that parameter is destroyed with the other members.
    m_useGlobalLink.reset();
}

// Without a global skin flag there is no link, and the widget simply stays enabled. The link gets
// a raw pointer while m_enableWrappers owns the wrapper. Growing the vector moves the owning
// pointers but not the wrappers, so earlier targets stay valid.
void CGeneralSettingsPane::AddEnableTarget(Core::IEnable &widget) {
    if (!m_useGlobalLink)
        return;
    m_enableWrappers.push_back(MakeSwitchParam(widget, nullptr));
    m_useGlobalLink->AddTarget(m_enableWrappers.back().get());
}

void CGeneralSettingsPane::DestroyContent() {
    if (m_useGlobalLink) {
        // The link is switched off while it is rewired. Disconnect drops the source along with the
        // targets, so the source is added back for the next build.
        m_useGlobalLink->Enable(false);
        m_useGlobalLink->Disconnect();
        m_useGlobalLink->AddSource(m_useGlobalSkinParam.get());
        m_useGlobalLink->Enable(true);
    }
    // Only after Disconnect, since the link points to these wrappers until then.
    m_enableWrappers.clear();
    RemoveTexts();
}

bool CGeneralSettingsPane::CreateInParent(GUI::IWidget &parent) {
    if (!CScrollablePane::CreateInParent(parent))
        return false;
    // Clears what an earlier call left, so a second build does not add the same widgets to the
    // link twice.
    DestroyContent();
    StartContent();
    const auto label = [this](const char *text) { return NewText(text); };
    // Creates the control's window inside the content host before wrapping it in a cell, so the
    // layout deals with a window that exists.
    const auto native = [this](GUI::CWidget &widget) {
        widget.CreateChildObject(GetContentHost());
        return new GUI::CWidgetLayoutCell(&widget, 0, 0, 0, Layout::kVertical);
    };

    GUI::CWidgetLayoutCell cell(&GetContentHost(), 15, 5, 5, Layout::kVertical);
    if (m_useGlobalSkinBox) {
        auto *row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kHorizontal);
        row->AddCell(native(*m_useGlobalSkinBox), Layout::CLayoutOptions(), 1);
        row->AddCell(label("Use global skin"), Layout::CLayoutOptions(), 1);
        cell.AddCell(row, LeftCentredInGeneralPage(), 1);
    }
    cell.AddCell(new Layout::CGroupLayoutCell(0, 0, 0, 0, 0, Layout::kVertical), LeftCentredInGeneralPage(), 1);
    cell.AddCell(label("Skin file path:"), LeftCentredInGeneralPage(), 1);
    auto *skinRow = new Layout::CGroupLayoutCell(0, 0, 0, 0, 10, Layout::kHorizontal);
    m_skinFileBox.SetSize(SkinFileBoxSize);
    skinRow->AddCell(native(m_skinFileBox), Layout::CLayoutOptions(), 1);
    skinRow->AddCell(native(m_browseButton), Layout::CLayoutOptions(), 1);
    cell.AddCell(skinRow, LeftCentredInGeneralPage(), 1);
    // Joined to the link after their windows have been created above.
    AddEnableTarget(m_skinFileBox);
    AddEnableTarget(m_browseButton);
    if (m_refreshRateBox) {
        Core::C2DSize size;
        m_refreshRateBox->GetSize(size);
        // Replaces just the width: a box of 120 by 20 becomes 35 by 20.
        m_refreshRateBox->SetSize(Core::C2DSize(RefreshRateBoxWidth, size.height));
        auto *row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kHorizontal);
        row->AddCell(label("Output data refresh rate:"), Layout::CLayoutOptions(), 1);
        row->AddCell(native(*m_refreshRateBox), Layout::CLayoutOptions(), 1);
        row->AddCell(label("Hz"), Layout::CLayoutOptions(), 1);
        cell.AddCell(row, LeftCentredInGeneralPage(), 1);
    }
    PlaceContent(cell);
    return true;
}

void CGeneralSettingsPane::OnBrowse() {
    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.AddFilter("Skin Files (*.xml)", "*.xml");
    const char *current = m_skinFile.GetValue();
    // The dialog starts from the current file only if that file still exists. An empty or outdated
    // path leaves the dialog at its own starting place.
    if (current && *current && System::FileExists(current))
        dialog.SetFileName(current);
    char *path = nullptr;
    // Cancelling, or a result without a path, leaves the current value as it was.
    if (!dialog.Display(this, path) || !path)
        return;
    m_skinFile.SetValue(path);
    // The dialog hands over an array that this method must free, and it does so after SetValue has
    // read it.
    delete[] path;
}

} // namespace Wexel::Audio::Plugin
