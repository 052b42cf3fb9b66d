#include "Wexel/SkinEngine/UI/GUISkinWidget.h"

#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/System/Files/FinalPath.h"
#include "Wexel/DataModel/Objects/Action.h"
#include "Wexel/Graphics/Drawable/2DGraphics.h"
#include "Wexel/Graphics/Resources/ResourcesManager.h"
#include "Wexel/GUI/Dialogs/SkinLoadReport.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Native/HandleFunctions.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/SkinModelExposure.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

namespace Wexel::AppEngine {

namespace {

const char *const WidgetInterfaceId = "{38101C8C-BF9A-4DC9-A467-2ED34D14D7CB}";
const int BatchPeriodMilliseconds = 50;

// Fires an event when run: posted so that listeners never run inside the model's notification.
class CNotifyCommand : public Core::ICommand {
public:
    explicit CNotifyCommand(Core::CEventProvider &event) : m_event(event) {}
    void Execute() override { m_event.Notify(); }

private:
    Core::CEventProvider &m_event;
};

} // namespace

// The members are built in declaration order: the timers over the native widget's GUI timers, the
// batching invoker over the widget's invoker and those timers, then the skin data over both and
// the log, then the parser and the handlers over the log and this widget.
CGUISkinWidget::CGUISkinWidget()
    : GUI::CCustomWidget(false), GUI::CWidgetEventsTarget(&GUI::CCustomWidget::GetEventsTarget()),
      m_modelThreadTimer(&CWidgetBase::GetThreadInvoker(), false), m_timerSource(&CWidgetBase::GetTimerProvider()),
      m_timers(&m_timerSource), m_invoker(&CWidgetBase::GetThreadInvoker(), &m_timers, BatchPeriodMilliseconds),
      m_mouseTarget(&GUI::CCustomWidget::GetMouseTarget()), m_skinData(&m_timers, &m_invoker, &m_log), m_parser(m_log),
      m_handlers(m_log, m_parser, *this, &GUI::GetResourcesManager(), nullptr) {
    m_skinData.GetCaptureEvent().AddListener(m_onCapture);
    m_skinData.GetReleaseEvent().AddListener(m_onRelease);
}

// Teardown: the capture listeners go, the skin is unloaded (its window first, when it still has
// one), the drawable is deleted and the cache purged; the members then go in reverse order, the
// handlers and parser before the skin data, whose model they refer to.
CGUISkinWidget::~CGUISkinWidget() {
    m_skinData.GetCaptureEvent().RemoveListener(m_onCapture);
    m_skinData.GetReleaseEvent().RemoveListener(m_onRelease);
    if (IsCreated())
        Destroy();
    Unload();
    m_graphics.reset();
    GUI::GetResourcesManager().Purge(false);
}

bool CGUISkinWidget::Open(GUI::IWidget &parent, const char *skinFilePath, bool show) {
    m_skinFilePath = skinFilePath;
    Show(show);
    return CreateChildObject(parent);
}

ISkinModelExposure *CGUISkinWidget::PreParse(const char *skinFilePath) {
    PrepareWriteAccess(skinFilePath);
    const bool parsed = m_handlers.PreParseFile(skinFilePath);
    const bool failed = !parsed || m_log.GetMessagesCount(Core::IMessageLog::kError) > 0;
    if (m_showReport && (failed || ShowsWarnings() || ShowsInfo()))
        GUI::Dialogs::ReportSkinLoadMessages(m_log, GetOwnerHandle(), ShowsWarnings(), ShowsInfo(), skinFilePath);
    m_log.Clear();
    return failed ? nullptr : &m_skinData.GetSkinModel().GetUsedNamesExposure();
}

void CGUISkinWidget::SetSkinFile(const char *path) {
    if (m_skinFilePath == path)
        return;
    m_skinFilePath = path;
    if (IWidget *parent = GetParentWidget())
        CreateChildObject(*parent);
}

bool CGUISkinWidget::OnCreate(const GUI::IWindowCreateEvent &event) {
    m_windowWasLayered = !GUI::IsWindowOpaque(GetOwnerHandle());
    m_windowOpacity = 1.0;
    const bool created = GUI::CWidgetEventsTarget::OnCreate(event);
    SetAutoFocus(false);
    if (created && Load())
        return true;
    // The window is refused, so no destruction will unload what the failed load made: it goes now,
    // and the next load starts from nothing.
    Unload();
    return false;
}

// Loading, inside the window's creation: the skin widget's window already exists, so the root is
// never queued for opening nor recorded in the skin data it owns.
bool CGUISkinWidget::Load() {
    // What the last skin's scripts told after its load (a script stopped for its time) is not this
    // load's to report, nor a reason for it to fail.
    m_log.Clear();
    ISkinModel &model = m_skinData.GetSkinModel();
    auto *modelThread = new Runtime::CDynamicObject();
    modelThread->AddInterface<Core::IRefreshTime>(&m_invoker, 0);
    model.GetObjectsDictionary().Add("wexelUI.model_thread", modelThread, 1);
    auto *widget = new Runtime::CDynamicObject();
    widget->AddInterface<GUI::IWidget>(this, 0, WidgetInterfaceId);
    model.GetObjectsDictionary().Add("wexelUI.widget", widget, 1);

    PrepareWriteAccess(m_skinFilePath.GetCString());
    PrepareScriptBudgets();
    const bool parsed = m_handlers.ParseFile(m_skinFilePath.GetCString(), &m_modelState);
    const bool loaded = parsed && m_log.GetMessagesCount(Core::IMessageLog::kError) == 0;
    if (m_showReport)
        GUI::Dialogs::ReportSkinLoadMessages(m_log, GetOwnerHandle(), ShowsWarnings(), ShowsInfo(),
                                             m_skinFilePath.GetCString());
    Core::C2DSize size;
    GetSize(size);
    if (size.width == 0 || size.height == 0)
        SetSize(Core::C2DSize(20, 20));
    if (loaded) {
        GUI::GetResourcesManager().Purge(false);
        AddModelListeners();
    }
    m_log.Clear();
    if (loaded) {
        m_invoker.Start();
        if (m_skinData.GetRefreshPriority() != 0)
            m_modelThreadTimer.Enable(true);
        m_loaded = true;
        m_loadedChanged.Notify();
    }
    m_parser.Reset();
    m_parser.ForgetFileExistence();
    m_handlers.Reset();
    return loaded;
}

void CGUISkinWidget::PrepareWriteAccess(const char *skinFilePath) {
    const std::string dataFolder = CSkinWriteAccess::DataFolderOf(m_userDataFolder.c_str(), skinFilePath);
    auto access = std::make_shared<CSkinWriteAccess>(dataFolder, System::GetFileSystemResolver());
    access->SetReportLog(&m_log);
    m_handlers.GetHandler().SetWriteAccess(std::move(access));
    m_handlers.SetVariable("SKIN_DATA_PATH", dataFolder.c_str());
}

void CGUISkinWidget::PrepareScriptBudgets() {
    auto budgets = std::make_shared<AngelScriptEngine::CScriptBudgets>();
    budgets->dialogs.SetReportLog(&m_log);
    // What the scripts' budgets do (a script stopped for its time, memory refused), in the skin and
    // in its sub-skins, is the skin's to know from the start of its load: the scripts that the load
    // runs (a trigger of a value it links) have no log of their own.
    budgets->reportLog = &m_log;
    m_handlers.GetHandler().SetScriptEngines(
        std::make_shared<AppEngineAngelScript::CASAppScriptEngineFactory>(std::move(budgets)));
}

void CGUISkinWidget::OnDestroy(const GUI::IEvent &event) {
    if (m_loaded)
        StoreModelState();
    if (!m_windowWasLayered && m_windowOpacity != 1.0)
        GUI::SetWindowOpacity(GetOwnerHandle(), 1.0f);
    GUI::CWidgetEventsTarget::OnDestroy(event);
    Unload();
}

// Unloading: nothing queued for the skin may run once its objects are gone, so the batches and
// the model thread stop first and their queued requests are deleted unrun, before and again after
// the skin data is cleared (clearing may queue more).
void CGUISkinWidget::Unload() {
    m_modelThreadTimer.Enable(false);
    m_invoker.Stop();
    m_invoker.DiscardQueuedCommands();
    RemoveModelListeners();
    m_skinData.Clear();
    m_invoker.DiscardQueuedCommands();
    if (m_loaded) {
        m_loaded = false;
        m_loadedChanged.Notify();
    }
}

void CGUISkinWidget::AddModelListeners() {
    ISkinModel &model = m_skinData.GetSkinModel();
    model.GetSecondPersistentChangedEvent().AddListener(m_onModelStateChanged);
    model.GetPersistentChangedEvent().AddListener(m_onModelValueChanged);
    m_listening = true;
}

void CGUISkinWidget::RemoveModelListeners() {
    if (!m_listening)
        return;
    ISkinModel &model = m_skinData.GetSkinModel();
    model.GetSecondPersistentChangedEvent().RemoveListener(m_onModelStateChanged);
    model.GetPersistentChangedEvent().RemoveListener(m_onModelValueChanged);
    m_listening = false;
}

void CGUISkinWidget::StoreModelState() const {
    m_skinData.GetSkinModel().StoreState(m_modelState);
}

void CGUISkinWidget::OnModelStateChanged() {
    if (IsCreated())
        m_invoker.InvokeAsync(new CNotifyCommand(m_modelChanged), true);
}

void CGUISkinWidget::OnRelease() {
    if (m_dirty.exchange(false))
        stateChanged.Notify();
}

// Priorities 1 and 2 move the skin's timers to the widget's timer thread, any other value back to
// the window's timer; the timers stay registered with the serializer across the move.
void CGUISkinWidget::SetRefreshPriority(int priority) {
    if (priority == m_skinData.GetRefreshPriority())
        return;
    m_skinData.SetRefreshPriority(priority);
    const bool wasEnabled = m_timers.IsEnabled();
    m_timers.Enable(false);
    if (priority == 1 || priority == 2)
        m_timerSource.SetSource(&m_modelThreadTimer);
    else
        m_timerSource.SetSource(&CWidgetBase::GetTimerProvider());
    m_timers.Enable(wasEnabled);
}

void CGUISkinWidget::SetGraphics(Graphics::I2DGraphics *graphics) {
    m_graphics.reset(graphics);
    if (graphics) {
        Core::C2DSize size;
        GetSize(size);
        graphics->SetSize(size);
    }
}

void CGUISkinWidget::SetWindowOpacity(double opacity) {
    const double previous = m_windowOpacity;
    m_windowOpacity = opacity;
    HWND__ *owner = GetOwnerHandle();
    if (!owner)
        return;
    GUI::SetWindowOpacity(owner, static_cast<float>((opacity * 220 + 35.5) / 255));
    if (opacity != previous)
        m_opacityChanged.Notify();
}

double CGUISkinWidget::GetWindowOpacity() const {
    HWND__ *owner = const_cast<CGUISkinWidget *>(this)->GetOwnerHandle();
    return !owner || GUI::IsWindowOpaque(owner) ? 1.0 : m_windowOpacity;
}

void CGUISkinWidget::SetRightClickAction(const DataModel::Objects::IConstAction *action) {
    m_mouseTarget.action = action;
}

const DataModel::Objects::IConstAction *CGUISkinWidget::GetRightClickAction() const {
    return m_mouseTarget.action;
}

bool CGUISkinWidget::SerializeTo(Serialization::IWriteDataStream &stream) const {
    if (IsCreated() && m_loaded)
        StoreModelState();
    return stream.WriteInt("version", 2) && stream.WriteObject("state", m_modelState);
}

bool CGUISkinWidget::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const bool differential = stream.IsDifferential();
    if (differential && IsCreated() && m_loaded)
        StoreModelState();
    if (!stream.ReadObject("state", m_modelState) && !differential)
        m_modelState.Clear();
    if (m_loaded) {
        ISkinModel &model = m_skinData.GetSkinModel();
        model.GetPersistentChangedEvent().RemoveListener(m_onModelValueChanged);
        model.RestoreState(m_modelState, differential);
        model.GetPersistentChangedEvent().AddListener(m_onModelValueChanged);
    }
    return true;
}

} // namespace Wexel::AppEngine
