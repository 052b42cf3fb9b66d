#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/ListenerList.h"

namespace Wexel {
namespace Core {

// A list of argument commands (not owned) that an event with an argument runs.
template <class Arg> class TIArgEventProvider {
public:
    virtual void AddListener(TIArgCommand<Arg> &command) = 0;
    virtual void AddListener(TIArgCommand<Arg> *command) = 0;
    virtual void RemoveListener(TIArgCommand<Arg> &command) = 0;
    virtual void RemoveListener(TIArgCommand<Arg> *&command, bool deleteCommand) = 0;
    virtual ~TIArgEventProvider() = default;
};

template <class Arg> class TIArgNotify {
public:
    virtual void Notify(Arg argument) = 0;
    virtual ~TIArgNotify() = default;
};

// The event that passes an argument to its listeners, with the same re-entrancy rules as
// CEventProvider.
template <class Arg> class TArgEventProvider : public virtual TIArgEventProvider<Arg>, public virtual TIArgNotify<Arg> {
public:
    TArgEventProvider() = default;
    TArgEventProvider(const TArgEventProvider &) : TIArgEventProvider<Arg>(), TIArgNotify<Arg>() {}
    TArgEventProvider &operator=(const TArgEventProvider &) { return *this; }

    void AddListener(TIArgCommand<Arg> &command) override { AddListener(&command); }
    void AddListener(TIArgCommand<Arg> *command) override { m_listeners.Add(command); }
    void RemoveListener(TIArgCommand<Arg> &command) override { m_listeners.RemoveAll(&command); }
    // Removes every entry of the command, then deletes it when asked.
    void RemoveListener(TIArgCommand<Arg> *&command, bool deleteCommand) override {
        if (!command)
            return;
        m_listeners.RemoveAll(command);
        if (deleteCommand) {
            delete command;
            command = nullptr;
        }
    }
    void Notify(Arg argument) override {
        m_listeners.Walk([&argument](TIArgCommand<Arg> &command) { command.Execute(static_cast<Arg>(argument)); });
    }

    bool HasListeners() const { return !m_listeners.IsEmpty(); }

private:
    TListenerList<TIArgCommand<Arg>, false> m_listeners;
};

} // namespace Core
} // namespace Wexel
