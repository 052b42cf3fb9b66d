/*
 * Builds a settings page whose behaviour is made almost wholly of parameters and links between
 * them, not of event handlers. Each table cell edits a parameter that writes straight to a
 * setting, or a free-standing one that only drives links. The links carry the "All Parameters "
 * values to the rows, keep learning to one row, copy the last control change into the learning
 * row, and disable the table while the global setting is used. Everything is created when the page
 * gets its window and torn down in a fixed order, since the controls and links refer to parameters
 * owned by the page.
 */
#include "Wexel/Audio/Plugin/Editor/MIDICCSettingsPane.h"

#include "Wexel/Audio/Plugin/Editor/MIDICCSettingParams.h"
#include "Wexel/Audio/Plugin/Editor/MIDICCSettingTable.h"
#include "Wexel/Audio/Plugin/MIDICCMessage.h"
#include "Wexel/Audio/Plugin/MIDICCSetting.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/CaptureValueWrappers.h"
#include "Wexel/DataModel/GUIWidgets/GUISysParamControls.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureParamLink.h"
#include "Wexel/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/Graphics/Fonts/FontManager.h"
#include "Wexel/Graphics/Fonts/SharedFont.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/LightWidgets/LightWidgetLayoutCell.h"
#include "Wexel/GUI/Layout/TableLayoutCell.h"
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/GUI/Widgets/WidgetLayoutCell.h"

#include <algorithm>

namespace Wexel::Audio::Plugin {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::ICaptureParam;
namespace ParamType = DataModel::Objects::ParamType;
using CMessageParam = DataModel::TConstCaptureParamWrapper<IConstMIDICCMessage, int>;

constexpr int SpacerRowHeight = 5;

Layout::CLayoutOptions LeftCentredInPage() {
    Layout::CLayoutOptions options;
    options.SetHAlign(0);
    return options;
}

// Makes a parameter that holds its own value and is tied to no setting, for the "All Parameters "
// row and the learn switches. The record goes in first, so that the default is set with the range
// already in place.
std::unique_ptr<ICaptureParam> FreeParam(int type, double min, double max, double defaultValue) {
    auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
    param->GetInfoRecord() = CParamInfo(type, min, max, defaultValue, nullptr, nullptr, nullptr);
    param->SetValue(defaultValue);
    return param;
}

// Whatever changed, the other rows stop learning.
double NoRowLearns(DataModel::Objects::IConstDoubleIterator &) {
    return 0.0;
}

} // namespace

// Only stores its arguments. The side of the page is read while the content is built, so
// SetOutputPane has to be called before CreateInParent.
CMIDICCSettingsPane::CMIDICCSettingsPane(const IConstMIDICCMessage &lastMessage,
                                         std::vector<const DataModel::Objects::IConstParamInfo *> params,
                                         Containers::IVector<IMIDICCSetting> &settings, Core::TValue<bool> *useGlobal)
    : m_lastMessage(lastMessage), m_paramInfos(std::move(params)), m_settings(settings), m_useGlobal(useGlobal) {
    SetHorizontalLineStep(5);
    SetVerticalLineStep(20);
}

CMIDICCSettingsPane::~CMIDICCSettingsPane() {
    // The content host is a member: the pane lets go of it before the host goes.
    SetContent(nullptr, false);
    // Left to themselves the members would go in reverse order of declaration, the parameters
    // before the controls that edit them.
    DestroyContent();
}

// Returns a copy of the list, but the controls in it live only until the content is destroyed or
// rebuilt.
std::vector<Core::IEnable *> CMIDICCSettingsPane::GetRowControls(int row) const {
    return row >= 0 && row < static_cast<int>(m_rows.size()) ? m_rows[row] : std::vector<Core::IEnable *>();
}

// Counts from the first parameter, without the "All Parameters " row: parameter 0 has learn switch
// 0 here but row 1 in GetRowControls. A row out of range gives null.
ICaptureParam *CMIDICCSettingsPane::GetLearnParam(int row) const {
    return row >= 0 && row < static_cast<int>(m_learnParams.size()) ? m_learnParams[row] : nullptr;
}

// Must not be given null. The reference stays valid while more parameters are added, because the
// vector moves only the owning pointers, and ends with DestroyContent.
ICaptureParam &CMIDICCSettingsPane::Keep(std::unique_ptr<ICaptureParam> param) {
    m_wrappers.push_back(std::move(param));
    return *m_wrappers.back();
}

DataModel::Objects::CMultipleCaptureParamLink &CMIDICCSettingsPane::NewMultipleLink(bool triggerOnModify) {
    m_multipleLinks.push_back(std::make_unique<DataModel::Objects::CMultipleCaptureParamLink>());
    m_multipleLinks.back()->SetTriggerOnModify(triggerOnModify);
    return *m_multipleLinks.back();
}

// Makes the widget's enable state a target of the "use global" link. Without a global value there
// is no such link, and the widget simply stays as it is.
void CMIDICCSettingsPane::AddEnableTarget(Core::IEnable &widget) {
    if (!m_useGlobalLink)
        return;
    m_useGlobalLink->AddTarget(&Keep(MakeSwitchParam(widget, nullptr)));
}

void CMIDICCSettingsPane::AddEnableTargets(const std::vector<Core::IEnable *> &widgets) {
    for (Core::IEnable *widget : widgets)
        AddEnableTarget(*widget);
}

// The links are disconnected first, so that nothing is passed on during the teardown. The controls
// then go before the parameters they edit, and the links before the parameters they join. With
// nothing built it does no harm, which the first call from CreateInParent relies on.
void CMIDICCSettingsPane::DestroyContent() {
    for (auto &link : m_learnLinks)
        link->Disconnect();
    for (auto &link : m_multipleLinks)
        link->Disconnect();
    // Points into m_multipleLinks, so it must not outlast the entries cleared below.
    m_useGlobalLink = nullptr;
    m_table.reset();
    m_useGlobalBox.reset();
    RemoveTexts();
    m_rows.clear();
    m_learnParams.clear();
    m_learnLinks.clear();
    m_multipleLinks.clear();
    m_wrappers.clear();
    m_messageParams.clear();
}

bool CMIDICCSettingsPane::CreateInParent(GUI::IWidget &parent) {
    if (!CScrollablePane::CreateInParent(parent))
        return false;
    // Starts from nothing each time, so creating the window again does not add the rows and links
    // twice.
    DestroyContent();
    GUI::ILightWidget &root = StartContent();
    m_table = std::make_unique<CMIDICCSettingTable>(GetContentHost(), root, m_isOutput, true);

    // Joins the learn switches of all rows. It is needed before the rows are built, as each one
    // adds its switch as both source and target.
    DataModel::Objects::CMultipleCaptureParamLink &exclusion = NewMultipleLink(true);
    exclusion.SetMuxFunction(NoRowLearns);
    exclusion.Enable(true);
    if (m_useGlobal) {
        m_useGlobalLink = &NewMultipleLink(false);
        // Reversed, so that a ticked box, 1, writes 0 to the enable state of each control, and an
        // unticked one writes 1.
        m_useGlobalLink->SetReverse(true);
        m_useGlobalLink->Enable(true);
    }

    GUI::CWidgetLayoutCell cell(&GetContentHost(), 15, 5, 15, Layout::kVertical);
    if (m_useGlobal) {
        ICaptureParam &useGlobal = Keep(MakeUseGlobalParam(*m_useGlobal));
        m_useGlobalLink->AddSource(&useGlobal);
        // The box is not made a target of the link it drives; otherwise ticking it would disable
        // it, and it could not be unticked.
        auto *box = new DataModel::GUIWidgets::CGUISysParamCheckBox(useGlobal);
        m_useGlobalBox.reset(box);
        box->SetSize(Core::C2DSize(16, 20));
        box->CreateChildObject(GetContentHost());
        auto *row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 5, Layout::kHorizontal);
        row->AddCell(new GUI::CWidgetLayoutCell(box, 0, 0, 0, Layout::kVertical), Layout::CLayoutOptions(), 1);
        row->AddCell(NewText("Use global setting"), Layout::CLayoutOptions(), 1);
        cell.AddCell(row, LeftCentredInPage(), 1);
    }

    auto *table = new Layout::CTableLayoutCell(0, 0, 0, 0, 10, 5);
    m_table->AddHeaderRow(*table);
    // AddRow of the settings table starts a row of its own, so this one stays empty and separates
    // the heading from the rows.
    table->AddRow(Layout::CTableRowOptions());

    const int lowestChannel = m_isOutput ? 1 : 0;
    // Controller, learn, minimum and maximum stay null, which leaves their columns empty in this
    // row.
    CMIDICCRowParams all;
    if (m_isOutput)
        all.automation = &Keep(FreeParam(ParamType::Boolean, 0, 1, 0));
    all.midi = &Keep(FreeParam(ParamType::Boolean, 0, 1, 0));
    all.channel = &Keep(FreeParam(ParamType::Integer, lowestChannel, 16, lowestChannel));
    all.curve = &Keep(FreeParam(ParamType::Integer, 0, CMIDICCSetting::kCurveCount - 1, CMIDICCSetting::kLinearCurve));
    // A font of its own, made from the bold one's description, so that the italic style does not
    // reach the headings.
    Graphics::CSharedFont italic(Graphics::GetFontManager(), m_table->GetBoldFont().GetDescription());
    italic.GetDescription().SetItalic(true);
    m_rows.push_back(m_table->AddRow(*table, "All Parameters ", italic, all));
    AddEnableTargets(m_rows.back());
    // Each "All Parameters " control writes its column of every row, and only when it changes.
    DataModel::Objects::CMultipleCaptureParamLink *allLinks[4] = {};
    // The order has to match the columns array in the loop below, since the two are paired by
    // index. On an input page entry 0 is null and gets no link.
    ICaptureParam *allParams[4] = {all.automation, all.midi, all.channel, all.curve};
    for (int column = 0; column < 4; ++column) {
        if (!allParams[column])
            continue;
        allLinks[column] = &NewMultipleLink(true);
        allLinks[column]->Enable(true);
        allLinks[column]->AddSource(allParams[column]);
    }

    Layout::CTableRowOptions spacer;
    spacer.height = SpacerRowHeight;
    table->AddRow(spacer);

    // The last message's channel and controller become read-only parameters that relay its changed
    // event, which is how the learn links hear of a new control change. The cast only satisfies
    // the wrapper's pointer type; the message is just read.
    auto channelOfMessage = std::make_unique<CMessageParam>(
        const_cast<IConstMIDICCMessage *>(&m_lastMessage), [](IConstMIDICCMessage &m) { return m.GetChannel(); },
        &m_lastMessage.GetChangedEvent(), nullptr, nullptr);
    channelOfMessage->GetInfoRecord() =
        CParamInfo(ParamType::Integer, lowestChannel, 16, lowestChannel, nullptr, nullptr, nullptr);
    auto numberOfMessage = std::make_unique<CMessageParam>(
        const_cast<IConstMIDICCMessage *>(&m_lastMessage), [](IConstMIDICCMessage &m) { return m.GetController(); },
        &m_lastMessage.GetChangedEvent(), nullptr, nullptr);
    numberOfMessage->GetInfoRecord() = CParamInfo(ParamType::Integer, 0, 127, 0, nullptr, nullptr, nullptr);
    // Taken before the owning pointers are moved away; the objects themselves stay where they are.
    DataModel::Objects::IConstCaptureParam *messageChannel = channelOfMessage.get();
    DataModel::Objects::IConstCaptureParam *messageNumber = numberOfMessage.get();
    m_messageParams.push_back(std::move(channelOfMessage));
    m_messageParams.push_back(std::move(numberOfMessage));

    // With 10 settings and 8 parameters, for example, 8 rows are built.
    const int rows = std::min(m_settings.GetCount(), static_cast<int>(m_paramInfos.size()));
    for (int i = 0; i < rows; ++i) {
        IMIDICCSetting &setting = m_settings.GetAt(i);
        const DataModel::Objects::IConstParamInfo &info = *m_paramInfos[i];
        // Passing no changed event makes each parameter announce its own writes.
        const auto wrap = [&](EMIDICCValue value) {
            return &Keep(MakeMIDICCSettingParam(setting, value, m_isOutput, info, nullptr));
        };
        CMIDICCRowParams row;
        if (m_isOutput)
            row.automation = wrap(EMIDICCValue::Automation);
        row.midi = wrap(EMIDICCValue::MIDI);
        row.channel = wrap(EMIDICCValue::Channel);
        row.number = wrap(EMIDICCValue::Number);
        // Learning is a state of the page alone, so the switch is not tied to the setting.
        row.learn = &Keep(FreeParam(ParamType::Boolean, 0, 1, 0));
        row.curve = wrap(EMIDICCValue::Curve);
        row.min = wrap(EMIDICCValue::Min);
        row.max = wrap(EMIDICCValue::Max);
        m_learnParams.push_back(row.learn);
        exclusion.AddSource(row.learn);
        exclusion.AddTarget(row.learn);
        ICaptureParam *columns[4] = {row.automation, row.midi, row.channel, row.curve};
        for (int column = 0; column < 4; ++column)
            if (allLinks[column])
                allLinks[column]->AddTarget(columns[column]);

        // While the row learns, its channel and controller follow the last control change.
        DataModel::Objects::CMultipleCaptureParamLink &learning = NewMultipleLink(false);
        learning.Enable(true);
        learning.AddSource(row.learn);
        for (auto [source, target] : {std::pair(messageChannel, row.channel), std::pair(messageNumber, row.number)}) {
            m_learnLinks.push_back(std::make_unique<DataModel::Objects::CCaptureParamLink>(source, target));
            // The link itself is the switch's target. It is held by pointer, so its address
            // survives the growth of m_learnLinks.
            learning.AddTarget(&Keep(MakeSwitchParam(*m_learnLinks.back(), nullptr)));
        }

        const char *name = info.GetName();
        // Parameter i ends up at index i + 1, after the "All Parameters " row.
        m_rows.push_back(m_table->AddRow(*table, name ? name : "", m_table->GetPlainFont(), row));
        AddEnableTargets(m_rows.back());
    }

    cell.AddCell(table, LeftCentredInPage(), 1);
    PlaceContent(cell);
    // Has to follow PlaceContent, which sizes the lists to their closed height.
    m_table->OpenListsFully();
    SetVerticalScrollBar(true);
    SetHorizontalScrollBar(true);
    return true;
}

} // namespace Wexel::Audio::Plugin
