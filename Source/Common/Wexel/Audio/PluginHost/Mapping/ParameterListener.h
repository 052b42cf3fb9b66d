#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <atomic>
#include <memory>

namespace Wexel::System {
class IThreadInvoker;
}

namespace Wexel::Audio::PluginHost {

// Listens to one hosted parameter's capture, value-changed and release events, which fire on any
// thread (the plug-in's editor, automation), and runs its handlers on the invoker's thread in
// posting order; without an invoker they run at once on the event's thread. A handler posted
// before Disconnect never runs after it, so a disconnected listener may be deleted at any time.
class CParameterListener {
public:
    CParameterListener(System::IThreadInvoker *invoker, DataModel::Objects::ICaptureParam &listened);
    CParameterListener(const CParameterListener &) = delete;
    CParameterListener &operator=(const CParameterListener &) = delete;
    virtual ~CParameterListener();

    // Stops listening and drops the handlers still queued; the listened object is forgotten.
    virtual void Disconnect();
    DataModel::Objects::ICaptureParam *GetListened() const { return m_listened; }

protected:
    virtual void OnCapture() {}
    virtual void OnValueChanged() {}
    virtual void OnRelease() {}

private:
    enum class EEvent { Capture, ValueChanged, Release };
    // What queued handlers reach their listener through; cleared by Disconnect.
    struct CToken {
        std::atomic<CParameterListener *> listener;
    };
    class CEventCommand;
    class CPostedHandler;

    void Post(EEvent event);
    void Dispatch(EEvent event);

    System::IThreadInvoker *m_invoker;
    DataModel::Objects::ICaptureParam *m_listened;
    std::shared_ptr<CToken> m_token;
    std::unique_ptr<Core::ICommand> m_onCapture;
    std::unique_ptr<Core::ICommand> m_onValueChanged;
    std::unique_ptr<Core::ICommand> m_onRelease;
};

} // namespace Wexel::Audio::PluginHost
