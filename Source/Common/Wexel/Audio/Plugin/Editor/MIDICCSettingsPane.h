#pragma once

#include "Wexel/Audio/Plugin/Editor/SettingsPage.h"
#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/DataModel/CaptureObject.h"

#include <memory>
#include <vector>

namespace Wexel::Core {
class IEnable;
} // namespace Wexel::Core
namespace Wexel::DataModel::Objects {
class CCaptureParamLink;
class CMultipleCaptureParamLink;
} // namespace Wexel::DataModel::Objects

namespace Wexel::Audio::Plugin {

class CMIDICCSettingTable;
class IConstMIDICCMessage;
class IMIDICCSetting;

// The settings dialog's "Control Input" and "Control Output" pages: a table with a row per
// parameter of one side, in which the user edits the parameter's MIDI CC setting (MIDI, on an
// output page host automation, channel, controller, response, and the parameter values the
// controller's range maps to), learns a row's channel and controller from the next control change
// (one row at a time), and sets a column of every row at once from the "All Parameters " row. With
// a "use global" value the page starts with a "Use global setting" box, ticked to make the table
// read-only. The page edits the settings it is given (the dialog's working copies); only as many
// rows as there are both settings and parameters. GUI thread only; the message, the parameters'
// records, the settings and the value outlive the page.
class CMIDICCSettingsPane : public CSettingsPage {
public:
    CMIDICCSettingsPane(const IConstMIDICCMessage &lastMessage,
                        std::vector<const DataModel::Objects::IConstParamInfo *> params,
                        Containers::IVector<IMIDICCSetting> &settings, Core::TValue<bool> *useGlobal);
    ~CMIDICCSettingsPane() override;

    // An output page: automation column, channels from 1, response names in reverse order.
    void SetOutputPane(bool isOutput) { m_isOutput = isOutput; }
    bool IsOutputPane() const { return m_isOutput; }
    // Builds the page's content once its window exists.
    bool CreateInParent(GUI::IWidget &parent) override;

    // The controls of a row (0: "All Parameters ", then one per parameter) in column order; empty
    // before the content is built.
    std::vector<Core::IEnable *> GetRowControls(int row) const;
    // The "Use global setting" box; null without one.
    GUI::CWidget *GetUseGlobalBox() const { return m_useGlobalBox.get(); }
    // The learn switch of a parameter's row.
    DataModel::Objects::ICaptureParam *GetLearnParam(int row) const;

private:
    DataModel::Objects::ICaptureParam &Keep(std::unique_ptr<DataModel::Objects::ICaptureParam> param);
    DataModel::Objects::CMultipleCaptureParamLink &NewMultipleLink(bool triggerOnModify);
    void AddEnableTarget(Core::IEnable &widget);
    void AddEnableTargets(const std::vector<Core::IEnable *> &widgets);
    void DestroyContent();

    const IConstMIDICCMessage &m_lastMessage;
    std::vector<const DataModel::Objects::IConstParamInfo *> m_paramInfos;
    Containers::IVector<IMIDICCSetting> &m_settings;
    Core::TValue<bool> *m_useGlobal;
    bool m_isOutput = false;
    std::unique_ptr<CMIDICCSettingTable> m_table;
    std::unique_ptr<GUI::CWidget> m_useGlobalBox;
    std::vector<std::vector<Core::IEnable *>> m_rows;
    std::vector<DataModel::Objects::ICaptureParam *> m_learnParams;
    std::vector<std::unique_ptr<DataModel::Objects::IConstCaptureParam>> m_messageParams;
    std::vector<std::unique_ptr<DataModel::Objects::ICaptureParam>> m_wrappers;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParamLink>> m_learnLinks;
    std::vector<std::unique_ptr<DataModel::Objects::CMultipleCaptureParamLink>> m_multipleLinks;
    DataModel::Objects::CMultipleCaptureParamLink *m_useGlobalLink = nullptr;
};

} // namespace Wexel::Audio::Plugin
