#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"

#include <atomic>
#include <memory>

namespace Wexel::AppEngine {
class ISkinModel;
}

namespace Wexel::System {
class IThreadInvoker;
}

namespace Wexel::Audio::Plugin {

// Keeps the global model on disk: reads it from its settings file when built and writes the
// file again after every change of the model's persistent objects. The writes run on the loop
// thread that owns the model (posted there from any other thread, one write for the changes that
// came meanwhile), so that neither the audio thread nor the editor ever waits on the disk. A file
// that cannot be read leaves the model's defaults; a failed write is not reported.
class CGlobalModelAutoLoadSaveUtility {
public:
    // The object in the file is named after the model, or after the settings file without its
    // extension when the model has no name. The model and the loop outlive the utility.
    CGlobalModelAutoLoadSaveUtility(AppEngine::ISkinModel &model, const char *settingsPath,
                                    System::IThreadInvoker *loop);
    CGlobalModelAutoLoadSaveUtility(const CGlobalModelAutoLoadSaveUtility &) = delete;
    CGlobalModelAutoLoadSaveUtility &operator=(const CGlobalModelAutoLoadSaveUtility &) = delete;
    // Stops listening; a pending write is dropped.
    ~CGlobalModelAutoLoadSaveUtility();

    const char *GetObjectName() const { return m_objectName.GetCString(); }
    // Writes the model when a change is pending; on the loop thread.
    void SaveIfDirty();

private:
    void OnChanged();

    AppEngine::ISkinModel &m_model;
    System::IThreadInvoker *m_loop;
    Core::CString m_path;
    Core::CString m_objectName;
    std::atomic<bool> m_dirty{false};
    Core::TCommand<CGlobalModelAutoLoadSaveUtility> m_changed{this, &CGlobalModelAutoLoadSaveUtility::OnChanged};
    // What a posted write holds: it writes only while the utility lives.
    std::shared_ptr<CGlobalModelAutoLoadSaveUtility *> m_self;
};

} // namespace Wexel::Audio::Plugin
