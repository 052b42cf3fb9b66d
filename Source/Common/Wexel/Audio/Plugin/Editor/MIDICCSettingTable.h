#pragma once

#include "Wexel/DataModel/CaptureObject.h"

#include <memory>
#include <vector>

namespace Wexel::Core {
class IEnable;
}
namespace Wexel::Graphics {
class IFont;
class CSharedFont;
} // namespace Wexel::Graphics
namespace Wexel::GUI {
class CWidget;
class CWidgetLayoutCell;
class ILightWidget;
class IWidget;
} // namespace Wexel::GUI
namespace Wexel::Layout {
class CTableLayoutCell;
}

namespace Wexel::Audio::Plugin {

// The name a response list shows at a position: "Fast 5" to "Slow 5" for an input, the reverse for
// an output (which maps through the inverse law), so that position k always stands for curve k.
const char *GetCurveDisplayName(int position, bool isOutput);

// The parameters one row of a MIDI CC settings table edits; a null one leaves its column empty
// (there is no automation on the input side, and the "All Parameters " row has no controller,
// learn, minimum or maximum).
struct CMIDICCRowParams {
    DataModel::Objects::ICaptureParam *automation = nullptr;
    DataModel::Objects::ICaptureParam *midi = nullptr;
    DataModel::Objects::ICaptureParam *channel = nullptr;
    DataModel::Objects::ICaptureParam *number = nullptr;
    DataModel::Objects::ICaptureParam *learn = nullptr;
    DataModel::Objects::ICaptureParam *curve = nullptr;
    DataModel::Objects::ICaptureParam *min = nullptr;
    DataModel::Objects::ICaptureParam *max = nullptr;
};

// The rows of MIDI CC settings that the settings dialog's control pages and a control's set-up
// dialog show, one setting per row under two-line headings: automation (output side only), MIDI,
// channel, controller, learn, response, minimum and maximum, and, in the pages, the parameter's name
// and an empty column first. Native controls become children of the host window, texts and the
// value controls children of its root light widget (which deletes them); the table keeps the native
// controls until Clear or its end. GUI thread only; the parameters outlive the controls.
class CMIDICCSettingTable {
public:
    CMIDICCSettingTable(GUI::IWidget &host, GUI::ILightWidget &texts, bool isOutput, bool withNames);
    CMIDICCSettingTable(const CMIDICCSettingTable &) = delete;
    CMIDICCSettingTable &operator=(const CMIDICCSettingTable &) = delete;
    ~CMIDICCSettingTable();

    void AddHeaderRow(Layout::CTableLayoutCell &table);
    // The row's editable controls, in column order. The name is left out without name columns.
    std::vector<Core::IEnable *> AddRow(Layout::CTableLayoutCell &table, const char *name, const Graphics::IFont &nameFont,
                                        const CMIDICCRowParams &params);
    // Placing a response list gives it its closed height, which a drop-down list also takes as the
    // height of its open list: this gives every list its open height back, once the table is placed.
    void OpenListsFully();
    // Destroys the native controls and takes the texts out of the root light widget.
    void Clear();

    const Graphics::IFont &GetBoldFont() const;
    const Graphics::IFont &GetPlainFont() const;
    bool IsOutput() const { return m_isOutput; }
    int GetColumnCount() const;
    const std::vector<std::unique_ptr<GUI::CWidget>> &GetControls() const { return m_controls; }

private:
    GUI::ILightWidget *AddText(const char *text, const Graphics::IFont &font);
    void AddEmpty(Layout::CTableLayoutCell &table);
    void AddTwoLines(Layout::CTableLayoutCell &table, const char *top, const char *bottom, bool bottomBold);
    void AddLight(Layout::CTableLayoutCell &table, GUI::ILightWidget &widget);
    GUI::CWidgetLayoutCell &AddNative(Layout::CTableLayoutCell &table, GUI::CWidget *widget);
    Core::IEnable *AddCheckBox(Layout::CTableLayoutCell &table, DataModel::Objects::ICaptureParam &param,
                               const char *pushCaption);
    Core::IEnable *AddEditBox(Layout::CTableLayoutCell &table, DataModel::Objects::ICaptureParam &param);
    Core::IEnable *AddResponseList(Layout::CTableLayoutCell &table, DataModel::Objects::ICaptureParam &param);
    Core::IEnable *AddValueControl(Layout::CTableLayoutCell &table, DataModel::Objects::ICaptureParam &param);

    GUI::IWidget &m_host;
    GUI::ILightWidget &m_texts;
    const bool m_isOutput;
    const bool m_withNames;
    std::unique_ptr<Graphics::CSharedFont> m_bold;
    std::unique_ptr<Graphics::CSharedFont> m_plain;
    std::vector<std::unique_ptr<GUI::CWidget>> m_controls;
    std::vector<GUI::ILightWidget *> m_lights;
    std::vector<GUI::CWidget *> m_lists;
};

} // namespace Wexel::Audio::Plugin
