#pragma once

namespace Wexel::Containers {
class IConstNamedAttributes;
}

namespace Wexel::Core {
class IMessageLog;
}

namespace Wexel::Runtime {
class IDynamicObject;
}

namespace Wexel::System {
class ITimerProvider;
class IThreadInvoker;
} // namespace Wexel::System

namespace Wexel::AppEngine {

// What an action or widget supplied from outside the skin engine may see of the skin while it is
// connected: its objects by identifier, and the model's thread invoker and timer provider. The
// caller asks the object found for the interface it needs.
class IAppModelConnect {
public:
    // Null when nothing is registered under the identifier (always null while pre-parsing).
    virtual Runtime::IDynamicObject *FindObject(const char *id) = 0;
    virtual System::IThreadInvoker *GetThreadInvoker() = 0;
    virtual System::ITimerProvider *GetTimerProvider() = 0;
    virtual ~IAppModelConnect() = default;
};

// Redraw requests of a custom widget to the widget that hosts it.
class IAppGuiNotifier {
public:
    virtual void Invalidate(int x, int y, int width, int height) = 0;
    virtual ~IAppGuiNotifier() = default;
};

class IAppGuiConnect : public virtual IAppModelConnect {
public:
    // Null when the widget has no host.
    virtual IAppGuiNotifier *GetNotifier() = 0;
};

// An action of a registered custom type (file dialogs, message boxes, plug-in loading...). It is
// made once per pass: in the pre-parse pass only to record the identifiers it looks up, in the
// full pass to be registered in the model and connected once every object exists.
class ICustomAction {
public:
    // Gives the previous log; the log receives the messages of the next connection (may be null).
    virtual Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) = 0;
    // True when the action found what it needs.
    virtual bool Connect(IAppModelConnect &model) = 0;
    // Drops everything Connect resolved.
    virtual void Disconnect() = 0;
    virtual void Execute() = 0;
    virtual ~ICustomAction() = default;
};

class ICustomActionFactory {
public:
    // Gives the previous log (may be null).
    virtual Core::IMessageLog *SetMessageLog(Core::IMessageLog *log) = 0;
    // A new action owned by the caller, or null when the ACTION element describes no valid one.
    virtual ICustomAction *Create(const Containers::IConstNamedAttributes &attributes) const = 0;
    virtual ~ICustomActionFactory() = default;
};

} // namespace Wexel::AppEngine
