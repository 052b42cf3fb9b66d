/*
 * Runs a skin inside another skin as a light widget, with its own model and skin data but the
 * parent skin's timers, thread invoker, script engines and write access. Load is the centre: it
 * keeps the running state, unloads, then has LoadSource pre-parse the source, exchange names with
 * the parent model and parse it in full, and turns to the default file when a file source fails.
 * SetSource calls Load directly, or posts it when a sub-skin is already running. A skin loaded
 * under a disabled parent model stays pending, and counts as loaded once the parent is enabled.
 */
#include "Wexel/SkinEngine/UI/GUISubSkinLightWidget.h"

#include "Wexel/Core/Containers/ConfinedPath.h"
#include "Wexel/Core/Containers/DocumentPath.h"
#include "Wexel/Graphics/Drawable/EmptyGraphics.h"
#include "Wexel/GUI/Dialogs/SkinLoadReport.h"
#include "Wexel/GUI/Layout/GroupLayoutCell.h"
#include "Wexel/GUI/Widgets/Widget.h"
#include "Wexel/SkinEngine/Model/CollectionExport.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"
#include "Wexel/SkinEngine/UI/SkinUIFactory.h"

#include <windows.h>

#include <optional>

namespace Wexel::AppEngine {

namespace {

constexpr int WholeParserState = CSkinParser::kPublicFilePaths | CSkinParser::kPublicVariables |
                                 CSkinParser::kPublicTemplates | CSkinParser::kPublicDefinitions;
const char *const MarkupName = "innerWEXML";

Core::CString DocumentPath(const char *path) {
    Core::CString normalized(path);
    CoreUtilities::NormalizeDocumentPath(normalized);
    return normalized;
}

// Whether a file source that did not load is news: a missing file is not, as the default source
// loads instead; a broken one is, and so is a refused network or device path, which is never
// asked about (asking alone connects to its host).
bool IsFailureNews(const char *path, const char *folder) {
    const Core::CString absolute = CoreUtilities::ResolveDocumentPath(path, folder);
    return CoreUtilities::IsNetworkOrDevicePath(absolute.GetCString()) ||
           GetFileAttributesA(absolute.GetCString()) != INVALID_FILE_ATTRIBUTES;
}

// The view writes through to the parser, so deserializing it gives the parser the paths,
// variables, templates and definitions that the state holds.
void ReplayParserState(CSkinParser &parser, const Serialization::CMemDataObject &state) {
    const std::unique_ptr<Serialization::ISerializable> view(parser.CreatePublicState(WholeParserState));
    view->DeSerializeFrom(state);
}

Graphics::I2DGraphics *NewEmptyGraphics() {
    return new Graphics::C2DEmptyGraphics(true);
}

// Sub-skins inside sub-skins, counted while one is read: a skin that holds itself, at any depth,
// ends here instead of on the stack.
constexpr int MaxSubSkinDepth = 8;
// A plain counter with no lock, so sub-skins must be read on one thread.
int g_subSkinDepth = 0;

class CSubSkinDepth {
public:
    // The depth is compared before it is raised: with 7 levels open an eighth is allowed, with 8
    // open the next is refused. A refused level is counted too, because the destructor lowers the
    // count in either case.
    explicit CSubSkinDepth(Core::IMessageLog &log) : m_allowed(g_subSkinDepth < MaxSubSkinDepth) {
        ++g_subSkinDepth;
        if (!m_allowed)
            log.AddMessage(Core::IMessageLog::kError,
                           "WEXML_WIDGET: sub-skins nested too deep (more than 8 levels): not loaded", 0);
    }
    CSubSkinDepth(const CSubSkinDepth &) = delete;
    CSubSkinDepth &operator=(const CSubSkinDepth &) = delete;
    ~CSubSkinDepth() { --g_subSkinDepth; }
    bool IsAllowed() const { return m_allowed; }

private:
    bool m_allowed;
};

} // namespace

// A load posted by SetSource: it holds the state to load with, a weak share of the sub-skin's own
// pointer, so that it does nothing once the sub-skin is gone, and a share of the skin's script
// budgets, which the load's run counts on to its end whatever the load closes (the sub-skin, the
// editor and the engines that held the budgets). It runs as a run of the skin's scripts: its
// compiles and the scripts it starts stop at the run's time, which it takes from the scripts'
// share, so that a script that writes sub-skins again and again leaves the window answering.
class CGUISubSkinLightWidget::CPostedLoad : public Core::ICommand {
public:
    // The state is copied, as the caller's may be gone when the command runs. The flag keeps "no
    // state given" apart from "an empty state given".
    CPostedLoad(const std::shared_ptr<CGUISubSkinLightWidget *> &target, const CModelState *state,
                std::shared_ptr<AngelScriptEngine::CScriptBudgets> budgets)
        : m_target(target), m_budgets(std::move(budgets)), m_hasState(state != nullptr) {
        if (state)
            m_state = *state;
    }
    void Execute() override {
        const std::shared_ptr<CGUISubSkinLightWidget *> target = m_target.lock();
        if (!target)
            return;
        // Declared outside the condition so that the run lasts until Load has returned; without
        // budgets the load runs untimed.
        std::optional<AngelScriptEngine::CScriptTimeBudget::CRun> run;
        if (m_budgets)
            run.emplace(m_budgets->time);
        (*target)->Load(m_hasState ? &m_state : nullptr);
    }

private:
    std::weak_ptr<CGUISubSkinLightWidget *> m_target;
    const std::shared_ptr<AngelScriptEngine::CScriptBudgets> m_budgets;
    bool m_hasState;
    CModelState m_state;
};

CGUISubSkinLightWidget::CGUISubSkinLightWidget(
    ISkinUI &parentSkinUI, GUI::CResourcesManager *resources, const CSkinUIElementsHandler::CHandlerState &handlerState,
    Serialization::ISerializable &preprocessorState, std::vector<std::shared_ptr<const CSkinUIExtension>> extensions,
    std::shared_ptr<CSkinWriteAccess> writeAccess,
    std::shared_ptr<AppEngineAngelScript::CASAppScriptEngineFactory> scriptEngines)
    : m_mouseTarget(&CLightWidget::GetMouseHandler()), m_parentSkinUI(parentSkinUI), m_resources(resources),
      m_handlerState(handlerState), m_extensions(std::move(extensions)), m_writeAccess(std::move(writeAccess)),
      m_scriptEngines(std::move(scriptEngines)), m_skinData(parentSkinUI.GetSkinModel().GetTimerProvider(),
                                                            parentSkinUI.GetSkinModel().GetThreadInvoker(), &m_log),
      m_onParentEnabledChanged(this, &CGUISubSkinLightWidget::OnParentEnabledChanged),
      m_self(std::make_shared<CGUISubSkinLightWidget *>(this)) {
    // A snapshot of the parent's parser state at this element. Every later load replays it,
    // whatever the parent's parser has read since.
    preprocessorState.SerializeTo(m_preprocessorState);
    m_parentSkinUI.GetSkinModel().GetEnableChangedEvent().AddListener(m_onParentEnabledChanged);
    m_graphics.SetInner(NewEmptyGraphics());
    ConnectGraphics();
}

CGUISubSkinLightWidget::~CGUISubSkinLightWidget() {
    // Goes first, so that a load still queued finds its weak share expired and does nothing.
    m_self.reset();
    m_parentSkinUI.GetSkinModel().GetEnableChangedEvent().RemoveListener(m_onParentEnabledChanged);
    Unload();
    DisconnectGraphics();
    // Unload has just put an empty drawable in place; it is taken out and deleted here, after the
    // graphics are disconnected.
    delete m_graphics.SetInner(nullptr);
}

// Takes ownership of the drawable and deletes the one it replaces. Null installs an empty
// drawable, so there is an inner one until the destructor, and the newcomer gets the widget's
// current size.
void CGUISubSkinLightWidget::SetGraphics(Graphics::I2DGraphics *graphics) {
    Core::C2DSize size;
    GetSize(size);
    delete m_graphics.SetInner(graphics ? graphics : NewEmptyGraphics());
    m_graphics.SetSize(size);
}

void CGUISubSkinLightWidget::Disconnect() {
    m_parentSkinUI.RemoveCaptureSource(&m_skinData);
    m_skinData.Disconnect();
    m_skinData.Clear();
}

// The flag changes before the event fires, so listeners read the new value; setting the same value
// again fires nothing.
void CGUISubSkinLightWidget::SetLoaded(bool loaded) {
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    m_loadedChanged.Notify();
}

// The source texts and the source type are kept, so a later Load can start from them again.
void CGUISubSkinLightWidget::Unload() {
    Disconnect();
    SetGraphics(nullptr);
    m_pending = false;
    m_lastLoadSucceeded = false;
    SetLoaded(false);
}

// The loader refers to the parser and the log, so both must outlive it: callers declare the parser
// first, and it is then destroyed last.
std::unique_ptr<CSkinUIFactory> CGUISubSkinLightWidget::MakeLoader(CSkinParser &parser, Core::IMessageLog &log) {
    ReplayParserState(parser, m_preprocessorState);
    auto loader = std::make_unique<CSkinUIFactory>(log, parser, *this, m_resources, nullptr);
    for (const auto &extension : m_extensions)
        loader->AddExtension(extension);
    loader->GetHandler().SetWriteAccess(m_writeAccess);
    loader->GetHandler().SetScriptEngines(m_scriptEngines);
    loader->GetHandler().SetState(m_handlerState);
    return loader;
}

// Messages go to the caller's log, and nothing is loaded afterwards, so LoadIfNeeded will do a
// full load. The type indexes the sources unchecked and must be one of the two source kinds. An
// empty text succeeds.
bool CGUISubSkinLightWidget::PreParse(const char *text, int type, Core::IMessageLog &log) {
    Unload();
    m_sourceType = type;
    m_sources[type] = text;
    if (!text || !*text)
        return true;
    const CSubSkinDepth depth(log);
    if (!depth.IsAllowed())
        return false;
    CSkinParser parser(log);
    const std::unique_ptr<CSkinUIFactory> loader = MakeLoader(parser, log);
    return type == kMarkupSource ? loader->PreParseString(text)
                                 : loader->PreParseFile(DocumentPath(text).GetCString());
}

bool CGUISubSkinLightWidget::LoadSource(const char *text, int type, const CModelState *state, bool &report) {
    const CSubSkinDepth depth(m_log);
    if (!depth.IsAllowed())
        return false;
    CSkinParser parser(m_log);
    const std::unique_ptr<CSkinUIFactory> loader = MakeLoader(parser, m_log);
    // Copied before the pre-parse, so that the failed path is resolved against the folder the
    // parser started from.
    const Core::CString parentFolder(parser.GetCurrentFolder());
    loader->GetHandler().SetEnableLayoutOnEnd(false);
    bool result = type == kMarkupSource ? loader->PreParseString(text) : loader->PreParseFile(text);
    // Only a file that fails its pre-parse can turn the report off; a failure in a later step
    // leaves it on.
    if (!result && type == kFileSource)
        report = IsFailureNews(text, parentFolder.GetCString());
    if (result) {
        ISkinModel &model = m_skinData.GetSkinModel();
        // Must stand between the two passes: it uses the names that the pre-parse collected, and
        // the full parse comes after the exchange with the parent.
        result = ExportWidgetCollection(model, m_parentSkinUI.GetSkinModel(), &model.GetUsedNamesExposure());
        if (result) {
            // The pre-parse may have altered the parser's state, so the second pass starts again
            // from the snapshot.
            ReplayParserState(parser, m_preprocessorState);
            result = type == kMarkupSource ? loader->ParseString(text, state) : loader->ParseFile(text, state);
        }
    }
    if (result) {
        // The sub-skin's model follows the parent's. When that is disabled, the load still
        // succeeds but stays pending until OnParentEnabledChanged completes it.
        m_skinData.GetSkinModel().Enable(m_parentSkinUI.GetSkinModel().IsEnabled());
        if (m_skinData.GetSkinModel().IsEnabled())
            SetLoaded(true);
        else
            m_pending = true;
    }
    return result;
}

// Warnings and notes alone open no report here; they are only added to one that a failure or an
// error calls for.
void CGUISubSkinLightWidget::ReportLoad(bool failed, const char *name) {
    if (failed || m_log.GetMessagesCount(Core::IMessageLog::kError) > 0)
        GUI::Dialogs::ReportSkinLoadMessages(m_log, nullptr, ShowsWarnings(), ShowsInfo(), name);
}

bool CGUISubSkinLightWidget::Load(const CModelState *state) {
    CModelState kept;
    // With no state given, a reload keeps the current values. They must be read before Unload
    // clears the model, and a pending skin has values to keep as well.
    if (!state && (m_loaded || m_pending)) {
        m_skinData.GetSkinModel().StoreState(kept);
        state = &kept;
    }
    Layout::IGroupLayoutCell *cell = m_handlerState.layoutCell;
    // Automatic layout is off while the content is replaced, and the cell gets its former setting
    // back at the end, after a failure too.
    const bool autoLayout = cell && cell->IsAutoLayout();
    if (cell)
        cell->SetAutoLayout(false);
    Unload();
    bool result = true;
    if (*GetSource()) {
        const bool markup = m_sourceType == kMarkupSource;
        const Core::CString text = markup ? m_sources[kMarkupSource] : DocumentPath(GetSource());
        const char *name = markup ? MarkupName : text.GetCString();
        // Gestures inside the sub-skin are gestures of the parent skin.
        m_parentSkinUI.AddCaptureSource(&m_skinData);
        bool report = true;
        result = LoadSource(text.GetCString(), m_sourceType, state, report);
        if (report && m_showReport)
            ReportLoad(!result, name);
        m_log.Clear();
        // Only a file source has a default to turn to. The log was cleared just before, so the
        // default's report does not repeat the first file's messages.
        if (!result && !markup && !m_defaultSource.IsEmpty()) {
            const Core::CString fallback = DocumentPath(m_defaultSource.GetCString());
            // Removes what the failed try built, and the capture source with it, which is why that
            // is added again.
            Unload();
            m_parentSkinUI.AddCaptureSource(&m_skinData);
            bool fallbackReport = true;
            result = LoadSource(fallback.GetCString(), kFileSource, state, fallbackReport);
            // At most one of the two tries is reported. A broken file is reported under its own
            // name and the default then loads silently; for a missing file, only trouble with the
            // default is reported, under the default's name.
            if (!report && m_showReport)
                ReportLoad(!result, fallback.GetCString());
            m_log.Clear();
        }
        if (!result)
            Unload();
    }
    if (cell)
        cell->SetAutoLayout(autoLayout);
    // Set last, because Unload resets it. An empty source counts as a success, so LoadIfNeeded
    // does not load it again, while a failed one is retried at each call.
    m_lastLoadSucceeded = result;
    return result;
}

bool CGUISubSkinLightWidget::LoadIfNeeded() {
    return m_lastLoadSucceeded || Load(nullptr);
}

void CGUISubSkinLightWidget::SetSource(const char *text, int type, const CModelState *state) {
    if (type != kFileSource && type != kMarkupSource)
        return;
    const char *current = m_sources[type].GetCString();
    // File paths are compared by identity, so two spellings of one file can match; markup must
    // match exactly.
    const bool same =
        type == m_sourceType &&
        (type == kFileSource ? CoreUtilities::GetDocumentPathIdentity(DocumentPath(text ? text : "").GetCString()) ==
                                   CoreUtilities::GetDocumentPathIdentity(DocumentPath(current).GetCString())
                             : Core::CString(text ? text : "") == current);
    if (same) {
        // The same source is not loaded again: a given state replaces the values of the model in
        // place, and no change event fires.
        if (state)
            m_skinData.GetSkinModel().RestoreState(*state, false);
        return;
    }
    m_sourceType = type;
    // Stored before the load is posted, since Load reads the source when it runs: after quick
    // changes to A and then B, both posted loads read B.
    m_sources[type] = text ? text : "";
    if (m_loaded) {
        // A widget or a script of the sub-skin may be what changes its source: the reload never
        // runs inside the caller.
        auto *load = new CPostedLoad(m_self, state, m_scriptEngines ? m_scriptEngines->GetBudgets() : nullptr);
        GUI::IWidget *host = GetHostObject();
        System::IThreadInvoker *invoker =
            host ? &host->GetThreadInvoker() : m_parentSkinUI.GetSkinModel().GetThreadInvoker();
        // A command that could not be queued still belongs to this method and is deleted here.
        if (!invoker || !invoker->InvokeAsync(load, true))
            delete load;
    } else {
        Load(state);
    }
    (type == kFileSource ? m_sourceChanged : m_markupChanged).Notify();
}

void CGUISubSkinLightWidget::OnParentEnabledChanged() {
    ISkinModel &model = m_skinData.GetSkinModel();
    model.Enable(m_parentSkinUI.GetSkinModel().IsEnabled());
    // Disabling the parent later does not undo the loaded flag; only a pending load is completed
    // here, once.
    if (m_pending && model.IsEnabled()) {
        m_pending = false;
        SetLoaded(true);
    }
}

} // namespace Wexel::AppEngine
