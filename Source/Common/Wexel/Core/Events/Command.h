#pragma once

#include <type_traits>

namespace Wexel {
namespace Core {

// Every callback of the framework is a command object; whoever owns a command deletes it.

class ICommand {
public:
    virtual void Execute() = 0;
    virtual ~ICommand() = default;
};

template <class Arg> class TIArgCommand {
public:
    using ArgType = Arg;
    virtual void Execute(Arg argument) = 0;
    virtual ~TIArgCommand() = default;
};

template <class R> class TIReturnCommand {
public:
    using ReturnType = R;
    virtual R Execute() = 0;
    virtual ~TIReturnCommand() = default;
};

template <class R, class Arg> class TIArgReturnCommand {
public:
    using ReturnType = R;
    using ArgType = Arg;
    virtual R Execute(Arg argument) = 0;
    virtual ~TIArgReturnCommand() = default;
};

// Calls a member function without argument on its target (never owned).
template <class T> class TCommand : public ICommand {
public:
    using Function = void (T::*)();
    TCommand(T *target, Function function) : m_target(target), m_function(function) {}
    void Execute() override { (m_target->*m_function)(); }

private:
    T *m_target;
    Function m_function;
};

// Calls a const member function without argument on a const target.
template <class T> class TConstCommand : public ICommand {
public:
    using Function = void (T::*)() const;
    TConstCommand(const T *target, Function function) : m_target(target), m_function(function) {}
    void Execute() override { (m_target->*m_function)(); }

private:
    const T *m_target;
    Function m_function;
};

// Calls a member function taking one argument.
template <class T, class Arg> class TArgCommand : public TIArgCommand<Arg> {
public:
    using Function = void (T::*)(Arg);
    TArgCommand(T *target, Function function) : m_target(target), m_function(function) {}
    void Execute(Arg argument) override { (m_target->*m_function)(static_cast<Arg>(argument)); }

private:
    T *m_target;
    Function m_function;
};

// Calls a const member function taking one argument on a const target.
template <class T, class Arg> class TConstArgCommand : public TIArgCommand<Arg> {
public:
    using Function = void (T::*)(Arg) const;
    TConstArgCommand(const T *target, Function function) : m_target(target), m_function(function) {}
    void Execute(Arg argument) override { (m_target->*m_function)(static_cast<Arg>(argument)); }

private:
    const T *m_target;
    Function m_function;
};

// Calls a member function (const or not) returning R.
template <class T, class R> class TReturnCommand : public TIReturnCommand<R> {
public:
    using Function = R (T::*)();
    using ConstFunction = R (T::*)() const;
    TReturnCommand(T *target, Function function) : m_target(target), m_function(function) {}
    TReturnCommand(T *target, ConstFunction function) : m_target(target), m_constFunction(function) {}
    R Execute() override { return m_function ? (m_target->*m_function)() : (m_target->*m_constFunction)(); }

private:
    T *m_target;
    Function m_function = nullptr;
    ConstFunction m_constFunction = nullptr;
};

// Calls a member function (const or not) taking Arg and returning R.
template <class T, class R, class Arg> class TArgReturnCommand : public TIArgReturnCommand<R, Arg> {
public:
    using Function = R (T::*)(Arg);
    using ConstFunction = R (T::*)(Arg) const;
    TArgReturnCommand(T *target, Function function) : m_target(target), m_function(function) {}
    TArgReturnCommand(T *target, ConstFunction function) : m_target(target), m_constFunction(function) {}
    R Execute(Arg argument) override {
        return m_function ? (m_target->*m_function)(static_cast<Arg>(argument))
                          : (m_target->*m_constFunction)(static_cast<Arg>(argument));
    }

private:
    T *m_target;
    Function m_function = nullptr;
    ConstFunction m_constFunction = nullptr;
};

// Runs an argument command with an argument stored at creation; deletes the wrapped
// command with itself when it owns it.
template <class C> class TArgCommandWrapper : public ICommand {
public:
    using Arg = typename C::ArgType;
    using StoredArg = std::remove_cv_t<std::remove_reference_t<Arg>>;
    TArgCommandWrapper(C *command, const StoredArg &argument, bool ownsCommand = true)
        : m_command(command), m_argument(argument), m_ownsCommand(ownsCommand) {}
    TArgCommandWrapper(const TArgCommandWrapper &) = delete;
    TArgCommandWrapper &operator=(const TArgCommandWrapper &) = delete;
    ~TArgCommandWrapper() override {
        if (m_ownsCommand)
            delete m_command;
    }
    void Execute() override {
        if (m_command)
            m_command->Execute(m_argument);
    }

private:
    C *m_command;
    StoredArg m_argument;
    bool m_ownsCommand;
};

} // namespace Core
} // namespace Wexel
