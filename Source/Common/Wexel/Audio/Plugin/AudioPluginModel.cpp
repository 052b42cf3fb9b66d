/*
 * Loads and owns the skin models behind a plug-in instance: one of its own, and a shared and a
 * global one that instances in the process hold jointly through a registry keyed by file path.
 * SetConnections drives the life cycle, loading the global and shared models before the instance
 * model, which refers to their objects, and unloading in the opposite direction. Work on the
 * models goes through OnLoop, which runs it on the loop thread and waits. Serialisation covers the
 * instance model only.
 */
#include "Wexel/Audio/Plugin/AudioPluginModel.h"

#include "Wexel/Audio/Plugin/AudioPluginDataPath.h"
#include "Wexel/Audio/Plugin/GUIConnections.h"
#include "Wexel/Audio/Plugin/GlobalModelAutoLoadSave.h"
#include "Wexel/Audio/Plugin/SkinExport/PluginModelFile.h"
#include "Wexel/Core/Ownership/DestroyAdapter.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/System/Files/FileSystem.h"
#include "Wexel/DataModel/AppEngine/DictionaryWalk.h"
#include "Wexel/SkinEngine/Model/AppObjectsDictionary.h"
#include "Wexel/SkinEngine/Model/ModelFile.h"
#include "Wexel/SkinEngine/Model/OpenUrlCommand.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Script/ASAppScriptEngine.h"

#include <boost/unordered_map.hpp>

#include <string>

namespace Wexel::Audio::Plugin {

namespace {

// Refers to the caller's function without copying it, which works only because OnLoop waits for
// the command to finish.
class CWorkCommand : public Core::ICommand {
public:
    explicit CWorkCommand(const std::function<void()> &work) : m_work(work) {}
    void Execute() override { m_work(); }

private:
    const std::function<void()> &m_work;
};

// The text of a path, or empty.
Core::CString PathOf(const char *path) {
    return Core::CString(path ? path : "");
}

bool IsLoadable(const Core::CString &path) {
    return !path.IsEmpty() && System::FileExists(path.GetCString());
}

// Copies the entries of a load's own log into the instance's load log.
void AppendLog(const CoreUtilities::CMemMessageLog &from, CoreUtilities::CMemMessageLog &to) {
    for (int i = 0; i < from.GetEntryCount(); ++i) {
        const CoreUtilities::CMemMessageLog::CEntry &entry = from.GetEntry(i);
        to.AddMessage(entry.type, entry.text.GetCString(), entry.level);
    }
}

// The addresses that a model's OpenUrl actions accept open in the user's browser or mail program.
class CSystemUrlShell : public AppEngine::UrlShell {
public:
    void Execute(const char *url) override { System::OpenWithShell(url, nullptr); }
};

// Unless the program installed a shell of its own.
void InstallSystemUrlShell() {
    // Static because the engine is given its address and may use it long after this call.
    static CSystemUrlShell shell;
    if (!AppEngine::GetUrlShell())
        AppEngine::SetUrlShell(&shell);
}

// "global.model" of "...\Model\global.model".
std::string FileNameOf(const char *path) {
    const std::string text = path ? path : "";
    const std::size_t separator = text.find_last_of("\\/");
    // A path without a separator is returned whole.
    return separator == std::string::npos ? text : text.substr(separator + 1);
}

// One shared or global model of the process and the number of instances that hold it; an event
// provider notified whenever that number changes. Touched only on the loop thread.
class CSharedModelHolder : public Core::CEventProvider {
public:
    explicit CSharedModelHolder(AppEngine::CSkinModel *model) : m_model(model) {}
    CSharedModelHolder(const CSharedModelHolder &) = delete;
    CSharedModelHolder &operator=(const CSharedModelHolder &) = delete;

    AppEngine::CSkinModel *GetModel() const { return m_model.get(); }
    int GetCount() const { return m_count; }
    void AddRef() {
        ++m_count;
        Notify();
    }
    // Deletes the model and the holder at 0.
    void Release() {
        // Listeners hear of every drop, including the one to 0, because they are notified while
        // the holder still exists.
        --m_count;
        Notify();
        if (m_count <= 0)
            delete this;
    }

private:
    std::unique_ptr<AppEngine::CSkinModel> m_model;
    // The creator already owns the first reference, so a new holder must not be given an extra
    // AddRef.
    int m_count = 1;
};

// The shared and global models of the process by file path (compared byte for byte).
using ModelRegistry = boost::unordered_map<std::string, CSharedModelHolder *>;

// Maps to plain pointers, as the holders delete themselves. An entry therefore has to be erased
// before the last Release of its holder.
ModelRegistry &Registry() {
    static ModelRegistry registry;
    return registry;
}

} // namespace

CAudioPluginModel::CAudioPluginModel() = default;

CAudioPluginModel::~CAudioPluginModel() {
    SetConnections(nullptr);
}

// Work runs directly when there is no loop yet or when this already is the loop thread, where
// waiting for the loop would block for good. Otherwise the call waits, so callers may capture
// locals by reference and read results afterwards.
void CAudioPluginModel::OnLoop(const std::function<void()> &work) const {
    if (!m_loop || m_loop->IsInvokerThread()) {
        work();
        return;
    }
    m_loop->InvokeSync(new CWorkCommand(work), true);
}

// Needs m_loop to be set; the load functions that use it run only after SetConnections has
// acquired the loop.
System::CTimerSerializer *CAudioPluginModel::TimerProvider() const {
    return &m_loop->GetTimerSerializer();
}

void CAudioPluginModel::SetConnections(const IPluginGUIConnections *connections) {
    if (!connections) {
        // The instance model goes first because its dictionary refers to objects of the other two.
        UnloadInstanceModel();
        UnloadSharedModel(m_sharedModel, m_sharedPath, true);
        UnloadSharedModel(m_globalModel, m_globalPath, false);
        m_connections.reset();
        return;
    }
    // Works from a copy, so the caller's table need not outlive the call. From any other
    // implementation only the data path is taken over.
    auto copy = std::make_unique<CGUIConnections>();
    if (auto *table = dynamic_cast<const CGUIConnections *>(connections))
        *copy = *table;
    else
        copy->dataPath = connections->GetDataPath();
    m_connections = std::move(copy);

    Core::CString global, shared, instance;
    GetGlobalModelFilePath(global);
    GetSharedModelFilePath(shared);
    GetModelFilePath(instance);
    // The loop is acquired only once there is a model file to load, and is kept for later calls.
    if (!m_loop && (IsLoadable(global) || IsLoadable(shared) || IsLoadable(instance))) {
        m_loop = m_loopHolder.Acquire();
        InstallSystemUrlShell();
    }
    // Global and shared models that are already loaded stay when the connections are replaced;
    // just the instance model is loaded anew each time.
    if (!m_globalModel && IsLoadable(global)) {
        m_globalModel = LoadSharedModel(global, true);
        if (m_globalModel)
            m_globalPath = global;
    }
    if (!m_sharedModel && IsLoadable(shared)) {
        m_sharedModel = LoadSharedModel(shared, false);
        if (m_sharedModel)
            m_sharedPath = shared;
    }
    LoadInstanceModel();
}

void CAudioPluginModel::GetModelFilePath(Core::CString &path) const {
    const IAudioPluginDataPath *paths = m_connections ? m_connections->GetDataPath() : nullptr;
    path = PathOf(paths ? paths->GetModelFilePath() : nullptr);
}

void CAudioPluginModel::GetSharedModelFilePath(Core::CString &path) const {
    const IAudioPluginDataPath *paths = m_connections ? m_connections->GetDataPath() : nullptr;
    path = PathOf(paths ? paths->GetSharedModelFilePath() : nullptr);
}

void CAudioPluginModel::GetGlobalModelFilePath(Core::CString &path) const {
    const IAudioPluginDataPath *paths = m_connections ? m_connections->GetDataPath() : nullptr;
    path = PathOf(paths ? paths->GetGlobalModelFilePath() : nullptr);
}

// Each call with true needs a matching one with false. A shared model can live on in other
// instances and would otherwise keep calling listeners of an instance that is gone.
void CAudioPluginModel::ForwardEvents(AppEngine::ISkinModel &model, bool listen) {
    if (listen) {
        model.GetPersistentChangedEvent().AddListener(m_forwardModelChanged);
        model.GetSecondPersistentChangedEvent().AddListener(m_forwardModelEvent);
    } else {
        model.GetPersistentChangedEvent().RemoveListener(m_forwardModelChanged);
        model.GetSecondPersistentChangedEvent().RemoveListener(m_forwardModelEvent);
    }
}

void CAudioPluginModel::LoadInstanceModel() {
    UnloadInstanceModel();
    Core::CString path;
    GetModelFilePath(path);
    if (!IsLoadable(path))
        return;
    OnLoop([&] {
        // Declared before the model, which is given its address, so on an early return the model
        // is destroyed first and the log still exists.
        CoreUtilities::CMemMessageLog log;
        auto model = std::make_unique<AppEngine::CSkinModel>(TimerProvider(), m_loop, &log);
        // The shared and global objects are visible to the instance's file by their identifiers;
        // those models outlive the instance model.
        for (AppEngine::ISkinModel *other : {m_sharedModel, m_globalModel})
            if (other)
                AppEngine::ForEachObject(other->GetObjectsDictionary(),
                                         [&](const char *id, Runtime::IDynamicObject &object) {
                                             // Adds the same object under the same identifier, so
                                             // the instance's file works on the shared state and
                                             // not on a duplicate.
                                             model->GetObjectsDictionary().Add(id, &object, 0);
                                         });
        // The plug-in's objects that the file uses are proxies of this instance's: unlike the shared
        // and global models, which outlive any one instance, the instance model may hold them.
        LoadPluginModelFile(path.GetCString(), *model, *m_connections, log, nullptr, nullptr, nullptr, nullptr);
        TimerProvider()->ResetCounters();
        AppendLog(log, m_loadLog);
        // One error discards the whole model and leaves m_instanceModel null. The messages have
        // been copied to m_loadLog by then, so the cause remains readable.
        if (log.GetMessagesCount(Core::IMessageLog::kError) > 0)
            return;
        ForwardEvents(*model, true);
        model->GetEnableChangedEvent().AddListener(m_forwardEnableChanged);
        // The local log ends with this function, so the model has to let go of it before it is
        // kept.
        model->SetMessageLog(nullptr);
        // From here the raw pointer owns the model, until UnloadInstanceModel deletes it.
        m_instanceModel = model.release();
        m_instancePath = path;
    });
}

void CAudioPluginModel::UnloadInstanceModel() {
    if (!m_instanceModel)
        return;
    OnLoop([&] {
        // Listeners are removed while the model still exists, mirroring the end of
        // LoadInstanceModel.
        ForwardEvents(*m_instanceModel, false);
        m_instanceModel->GetEnableChangedEvent().RemoveListener(m_forwardEnableChanged);
        delete m_instanceModel;
        m_instanceModel = nullptr;
        m_instancePath = "";
    });
}

// Returns the model registered under the path with one more reference, or loads and registers it.
// The result is null when the file had errors, and each non-null result has to be given back
// through UnloadSharedModel.
AppEngine::ISkinModel *CAudioPluginModel::LoadSharedModel(const Core::CString &path, bool global) {
    AppEngine::ISkinModel *loaded = nullptr;
    OnLoop([&] {
        ModelRegistry &registry = Registry();
        const auto found = registry.find(path.GetCString());
        bool created = false;
        if (found != registry.end()) {
            found->second->AddRef();
            loaded = found->second->GetModel();
        } else {
            CoreUtilities::CMemMessageLog log;
            auto *holder = new CSharedModelHolder(new AppEngine::CSkinModel(TimerProvider(), m_loop, &log));
            AppEngine::ParseModelFile(path.GetCString(), *holder->GetModel(), log,
                                      &AppEngineAngelScript::GetScriptEngineFactory());
            TimerProvider()->ResetCounters();
            AppendLog(log, m_loadLog);
            if (log.GetMessagesCount(Core::IMessageLog::kError) > 0) {
                // This holder was never registered, so dropping its single reference deletes it
                // and the model without touching the registry.
                holder->Release();
                return;
            }
            holder->GetModel()->SetMessageLog(nullptr);
            registry.emplace(path.GetCString(), holder);
            loaded = holder->GetModel();
            created = true;
        }
        // Events are forwarded for the shared model but not for the global one, which matches the
        // flags that SetConnections passes when unloading.
        if (!global)
            ForwardEvents(*loaded, true);
        // Only the load that created the global model attaches the auto-save helper, so instances
        // that join later do not add a second one. The model owns the helper, which thus ends with
        // it.
        if (global && created) {
            const IAudioPluginDataPath *paths = m_connections->GetDataPath();
            const Core::CString folder = PathOf(paths->GetUserDataFolder());
            if (folder.IsEmpty())
                return;
            System::CreateFolderTree(folder.GetCString());
            const char *name = loaded->GetName();
            // No separator is inserted, so the folder has to end with one. A model named "main"
            // gives "main.xml"; without a name, "global.model" gives "global.model.xml".
            const std::string file = std::string(folder.GetCString()) +
                                     (name && *name ? std::string(name) : FileNameOf(path.GetCString())) + ".xml";
            loaded->AddOwnedObject(
                CoreUtilities::MakeDestroyAdapter(new CGlobalModelAutoLoadSaveUtility(*loaded, file.c_str(), m_loop)));
        }
    });
    return loaded;
}

// Gives back one reference and clears the caller's pointer and path. With 2 holders the model
// stays for the other one; with 1 it is deleted.
void CAudioPluginModel::UnloadSharedModel(AppEngine::ISkinModel *&model, Core::CString &path, bool forwarded) {
    if (!model)
        return;
    OnLoop([&] {
        if (forwarded)
            ForwardEvents(*model, false);
        model = nullptr;
        ModelRegistry &registry = Registry();
        const auto found = registry.find(path.GetCString());
        if (found != registry.end()) {
            CSharedModelHolder *holder = found->second;
            // The entry goes before Release, since the holder deletes itself at 0 and the registry
            // would be left with a dangling pointer.
            if (holder->GetCount() == 1)
                registry.erase(found);
            holder->Release();
        }
        // Cleared last, because the path is the key for the lookup above.
        path = "";
    });
}

IPreferencesModel *CAudioPluginModel::GetPreferences() {
    return &m_preferences;
}

// Null as long as no model file has made SetConnections acquire the loop.
System::IThreadInvoker *CAudioPluginModel::CPreferences::GetThreadInvoker() {
    return m_model.m_loop;
}

// Searches the global model alone, and gives null when the model, the name or the interface is
// missing. The result belongs to that model's object and must not be used after the model is
// unloaded.
void *CAudioPluginModel::CPreferences::GetNamedObject(const char *name, const char *interfaceId,
                                                      System::IThreadInvoker *) {
    void *found = nullptr;
    m_model.OnLoop([&] {
        if (!m_model.m_globalModel || !name || !interfaceId)
            return;
        if (Runtime::IDynamicObject *object = m_model.m_globalModel->GetObjectsDictionary().Find(name))
            found = object->GetInterface(interfaceId);
    });
    return found;
}

const AppEngine::ISkinModel *CAudioPluginModel::GetModel() const {
    return m_instanceModel;
}
AppEngine::ISkinModel *CAudioPluginModel::GetModel() {
    return m_instanceModel;
}
const AppEngine::ISkinModel *CAudioPluginModel::GetSharedModel() const {
    return m_sharedModel;
}
AppEngine::ISkinModel *CAudioPluginModel::GetSharedModel() {
    return m_sharedModel;
}
const AppEngine::ISkinModel *CAudioPluginModel::GetGlobalModel() const {
    return m_globalModel;
}
AppEngine::ISkinModel *CAudioPluginModel::GetGlobalModel() {
    return m_globalModel;
}

// An instance without a model counts as enabled.
bool CAudioPluginModel::IsEnabled() const {
    bool enabled = true;
    if (m_instanceModel)
        OnLoop([&] { enabled = m_instanceModel->IsEnabled(); });
    return enabled;
}

// Has no effect without an instance model, and the request is not remembered for one that is
// loaded later.
void CAudioPluginModel::Enable(bool enable) {
    if (m_instanceModel)
        OnLoop([&] { m_instanceModel->Enable(enable); });
}

namespace {

// Writing and reading both take the entry name from here, so an unnamed model is found again under
// "model".
const char *ObjectNameOf(const AppEngine::ISkinModel &model) {
    const char *name = model.GetName();
    return name && *name ? name : "model";
}

} // namespace

// Having no instance model is not an error: nothing is written and the result is still true.
bool CAudioPluginModel::SerializeTo(Serialization::IWriteDataStream &stream) const {
    if (m_instanceModel)
        OnLoop([&] { stream.WriteObject(ObjectNameOf(*m_instanceModel), *m_instanceModel); });
    return true;
}

bool CAudioPluginModel::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    if (m_instanceModel)
        OnLoop([&] {
            // When a full stream has no readable entry for the model, it is given the state of an
            // empty stream; a differential one leaves it as it is.
            if (!stream.ReadObject(ObjectNameOf(*m_instanceModel), *m_instanceModel) && !stream.IsDifferential()) {
                const Serialization::CMemDataObject empty;
                m_instanceModel->DeSerializeFrom(empty);
            }
        });
    return true;
}

} // namespace Wexel::Audio::Plugin
