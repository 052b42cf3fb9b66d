#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/DataModel/AppEngine/ModelState.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/SkinEngine/UI/GUISkinData.h"
#include "Wexel/SkinEngine/UI/GraphicsWrapper.h"
#include "Wexel/SkinEngine/UI/SkinInfo.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinWidgetMouseTarget.h"

#include <memory>
#include <vector>

namespace Wexel::GUI {
class CResourcesManager;
}

namespace Wexel::AppEngine {

class CSkinUIFactory;

// A skin inside a skin (WEXML_WIDGET): a light widget of the parent skin that loads another skin
// document, from a file or from markup, into the container the element made. The sub-skin has its
// own model and records, sees the parent model's objects it asks for ("<parent model>.<id>"), is
// enabled with the parent model, and can be loaded again with another source at run time; a
// reload asked for while it is loaded is posted, never run inside the caller, and a post that
// finds the sub-skin gone does nothing. The parent skin owns it. GUI thread only.
class CGUISubSkinLightWidget : public GUI::CLightWidget,
                               public virtual ISkinWidget,
                               public CSkinInfo,
                               public virtual Core::IDisconnect {
public:
    enum ESourceType { kFileSource = 0, kMarkupSource = 1 };

    // The parent skin's records and resources (not owned), where the sub-skin's widgets go in the
    // parent, the parent parser's state to start each of its parses from, the extensions whose
    // elements it reads, where the parent skin may have files written (null: only what the user
    // chooses) and what makes the parent skin's script engines, with whose budgets the sub-skin's
    // scripts share (null: the sub-skin's engine has its own).
    CGUISubSkinLightWidget(ISkinUI &parentSkinUI, GUI::CResourcesManager *resources,
                           const CSkinUIElementsHandler::CHandlerState &handlerState,
                           Serialization::ISerializable &preprocessorState,
                           std::vector<std::shared_ptr<const CSkinUIExtension>> extensions,
                           std::shared_ptr<CSkinWriteAccess> writeAccess = nullptr,
                           std::shared_ptr<AppEngineAngelScript::CASAppScriptEngineFactory> scriptEngines = nullptr);
    ~CGUISubSkinLightWidget() override;

    // The element's "src": the source a failed file falls back to.
    void SetDefaultSource(const char *path) { m_defaultSource = path; }
    const char *GetDefaultSource() const { return m_defaultSource.GetCString(); }
    // The source the first load reads, stored without loading.
    void SetInitialSource(const char *text, int type) {
        m_sourceType = type;
        m_sources[type] = text;
    }
    // A new source loads at once, or is posted when a sub-skin is loaded; with the same source,
    // the state (null: none) is restored into the model. Two spellings of one file are the same.
    void SetSource(const char *text, int type, const CModelState *state);
    const char *GetSource() const { return m_sources[m_sourceType].GetCString(); }
    const char *GetSource(int type) const { return m_sources[type].GetCString(); }
    int GetSourceType() const { return m_sourceType; }
    Core::IEventProvider &GetSourceChangedEvent() { return m_sourceChanged; }
    Core::IEventProvider &GetMarkupChangedEvent() { return m_markupChanged; }

    // Loads the current source with the state given, or, reloading, with the values it had; a file
    // that fails falls back to the default source. Failures are reported, naming the file or
    // "innerWEXML".
    bool Load(const CModelState *state);
    void Unload();
    // Loads unless the last load succeeded: the parent skin runs it once its widgets are open.
    bool LoadIfNeeded();
    // The identifiers the source (a file or markup) asks for, into the sub-skin's own model's
    // exposure.
    bool PreParse(const char *text, int type, Core::IMessageLog &log);
    CGUISkinData &GetSkinData() { return m_skinData; }
    void SetShowReport(bool show) { m_showReport = show; }

    // ISkinWidget
    GUI::ICreatableWidget *GetWidget() override { return nullptr; }
    GUI::ILightWidget *GetLightWidget() override { return this; }
    const ISkinUI &GetSkinUI() const override { return m_skinData; }
    ISkinUI &GetSkinUI() override { return m_skinData; }
    void SetRefreshPriority(int) override {}
    bool IsLoaded() const override { return m_loaded; }
    Core::IEventProvider &GetLoadedChangedEvent() override { return m_loadedChanged; }
    // The size stays; the previous drawable is deleted.
    void SetGraphics(Graphics::I2DGraphics *graphics) override;
    void SetWindowOpacity(double) override {}
    double GetWindowOpacity() const override { return 1.0; }
    void SetRightClickAction(const DataModel::Objects::IConstAction *action) override { m_mouseTarget.action = action; }
    const DataModel::Objects::IConstAction *GetRightClickAction() const override { return m_mouseTarget.action; }

    // IDisconnect: the parent's model disconnects its dependents when it goes; the sub-skin's
    // skin then goes first.
    void Disconnect() override;

    // CLightWidget
    Graphics::I2DGraphics &GetGraphics() override { return m_graphics; }
    GUI::IMouseTarget &GetMouseHandler() override { return m_mouseTarget; }

private:
    class CPostedLoad;

    bool LoadSource(const char *text, int type, const CModelState *state, bool &report);
    void ReportLoad(bool failed, const char *name);
    std::unique_ptr<CSkinUIFactory> MakeLoader(CSkinParser &parser, Core::IMessageLog &log);
    void OnParentEnabledChanged();
    void SetLoaded(bool loaded);

    Core::CString m_defaultSource;
    Core::CString m_sources[2];
    int m_sourceType = kFileSource;
    CGraphicsWrapper m_graphics;
    CSkinWidgetMouseTarget m_mouseTarget;
    ISkinUI &m_parentSkinUI;
    GUI::CResourcesManager *m_resources;
    CSkinUIElementsHandler::CHandlerState m_handlerState;
    Serialization::CMemDataObject m_preprocessorState;
    std::vector<std::shared_ptr<const CSkinUIExtension>> m_extensions;
    std::shared_ptr<CSkinWriteAccess> m_writeAccess;
    // Before the skin data, whose model refers to it.
    std::shared_ptr<AppEngineAngelScript::CASAppScriptEngineFactory> m_scriptEngines;
    CoreUtilities::CMemMessageLog m_log;
    CGUISkinData m_skinData;
    bool m_showReport = true;
    Core::TCommand<CGUISubSkinLightWidget> m_onParentEnabledChanged;
    Core::CEventProvider m_loadedChanged;
    Core::CEventProvider m_sourceChanged;
    Core::CEventProvider m_markupChanged;
    bool m_loaded = false;
    bool m_pending = false;
    bool m_lastLoadSucceeded = false;
    // What posted loads hold: gone with the sub-skin, so that a post that runs later does nothing.
    std::shared_ptr<CGUISubSkinLightWidget *> m_self;
};

} // namespace Wexel::AppEngine
