#pragma once

#include "Wexel/Audio/Plugin/PreferencesModel.h"
#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Runtime/NamedObjectsFactory.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/Core/System/Threads/MessageLoopThread.h"

#include <functional>
#include <memory>

namespace Wexel::AppEngine {
class ISkinModel;
}

namespace Wexel::Audio::Plugin {

class CGUIConnections;
class IPluginGUIConnections;

// The objects that model files add to a plug-in, written in the skin engine's markup: the
// instance's own model ("model.model", saved with its state under "model"), the model shared by
// every instance of the process that loads the same file ("shared.model"), and the global model
// ("global.model"), shared too and kept in the user's data folder across sessions.
class IAudioPluginModel : public virtual Serialization::ISerializable, public virtual Core::IEnable {
public:
    // Null when the file is missing or did not load.
    virtual const AppEngine::ISkinModel *GetModel() const = 0;
    virtual AppEngine::ISkinModel *GetModel() = 0;
    virtual const AppEngine::ISkinModel *GetSharedModel() const = 0;
    virtual AppEngine::ISkinModel *GetSharedModel() = 0;
    virtual const AppEngine::ISkinModel *GetGlobalModel() const = 0;
    virtual AppEngine::ISkinModel *GetGlobalModel() = 0;
    // Notified, on the thread that made the change, when a persistent object of the instance or
    // shared model changed; the second event follows it for changes that the models also report
    // to their second listeners.
    virtual Core::IEventProvider &GetModelChangedEvent() = 0;
    virtual Core::IEventProvider &GetModelEvent() = 0;
    // The user's preferences that the plug-in's hosted values read (the plug-ins folder): the
    // global model's objects, on its thread. The same object for the model's life; it answers
    // nothing while there is no global model.
    virtual IPreferencesModel *GetPreferences() = 0;
};

// Loads, holds and saves an instance's three models. Every parse, load, unload, state transfer and
// save of a model file runs on the process-wide loop thread, which the models also use for their
// timers and thread invoker; callers on other threads wait for it. The loop thread is taken by
// the first instance that finds a model file and let go by the last. A file that is missing
// leaves its model absent; a file with an error leaves it absent too, and what went wrong is in
// the load log.
class CAudioPluginModel : public virtual IAudioPluginModel {
public:
    CAudioPluginModel();
    CAudioPluginModel(const CAudioPluginModel &) = delete;
    CAudioPluginModel &operator=(const CAudioPluginModel &) = delete;
    // Unloads the instance, shared and global models, then lets go of the loop thread.
    ~CAudioPluginModel() override;

    // With a table, loads the global, the shared and the instance model (again: the instance model
    // is reloaded, the others kept); null unloads the instance, the shared and the global model.
    void SetConnections(const IPluginGUIConnections *connections);

    // The model files of the connected data paths; empty without connections.
    void GetModelFilePath(Core::CString &path) const;
    void GetSharedModelFilePath(Core::CString &path) const;
    void GetGlobalModelFilePath(Core::CString &path) const;
    // What the loads reported (errors of a model file that was discarded among them).
    const CoreUtilities::CMemMessageLog &GetLoadLog() const { return m_loadLog; }

    const AppEngine::ISkinModel *GetModel() const override;
    AppEngine::ISkinModel *GetModel() override;
    const AppEngine::ISkinModel *GetSharedModel() const override;
    AppEngine::ISkinModel *GetSharedModel() override;
    const AppEngine::ISkinModel *GetGlobalModel() const override;
    AppEngine::ISkinModel *GetGlobalModel() override;
    Core::IEventProvider &GetModelChangedEvent() override { return m_modelChanged; }
    Core::IEventProvider &GetModelEvent() override { return m_modelEvent; }
    IPreferencesModel *GetPreferences() override;

    // The instance model's, true without one.
    bool IsEnabled() const override;
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override;

    // The instance model as one object named after it ("model" when it has no name); nothing
    // without an instance model. Both always succeed.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // A full stream without that object returns the instance model to its defaults.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    // The global model's objects by name, looked up on the loop thread.
    class CPreferences final : public IPreferencesModel, public Runtime::INamedObjectsFactory {
    public:
        explicit CPreferences(CAudioPluginModel &model) : m_model(model) {}
        Runtime::INamedObjectsFactory &GetNamedObjectsFactory() override { return *this; }
        System::IThreadInvoker *GetThreadInvoker() override;
        void *GetNamedObject(const char *name, const char *interfaceId, System::IThreadInvoker *userInvoker) override;

    private:
        CAudioPluginModel &m_model;
    };

    // Runs the work on the loop thread and waits for it (at once on the loop thread itself, or
    // here when no loop thread was ever needed).
    void OnLoop(const std::function<void()> &work) const;
    void LoadInstanceModel();
    void UnloadInstanceModel();
    // The shared and the global model: one per file in the process.
    AppEngine::ISkinModel *LoadSharedModel(const Core::CString &path, bool global);
    void UnloadSharedModel(AppEngine::ISkinModel *&model, Core::CString &path, bool forwarded);
    void ForwardEvents(AppEngine::ISkinModel &model, bool listen);
    System::CTimerSerializer *TimerProvider() const;

    void NotifyModelChanged() { m_modelChanged.Notify(); }
    void NotifyModelEvent() { m_modelEvent.Notify(); }
    void NotifyEnableChanged() { m_enableChanged.Notify(); }

    AppEngine::ISkinModel *m_instanceModel = nullptr;
    AppEngine::ISkinModel *m_sharedModel = nullptr;
    AppEngine::ISkinModel *m_globalModel = nullptr;
    std::unique_ptr<CGUIConnections> m_connections;
    System::CSharedMessageLoopThread m_loopHolder;
    System::CMessageLoopThread *m_loop = nullptr;
    Core::CString m_instancePath;
    Core::CString m_sharedPath;
    Core::CString m_globalPath;
    CoreUtilities::CMemMessageLog m_loadLog;
    CPreferences m_preferences{*this};
    System::CMTEventProvider m_modelChanged;
    System::CMTEventProvider m_modelEvent;
    System::CMTEventProvider m_enableChanged;
    Core::TCommand<CAudioPluginModel> m_forwardModelChanged{this, &CAudioPluginModel::NotifyModelChanged};
    Core::TCommand<CAudioPluginModel> m_forwardModelEvent{this, &CAudioPluginModel::NotifyModelEvent};
    Core::TCommand<CAudioPluginModel> m_forwardEnableChanged{this, &CAudioPluginModel::NotifyEnableChanged};
};

} // namespace Wexel::Audio::Plugin
