#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Disconnect.h"
#include "Wexel/Core/Events/Enable.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/Runtime/TypeInfo.h"
#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::Graphics {
class I2DGraphics;
}

namespace Wexel::DataModel::Objects {

// The description of an action: name, comment and a drawable that menus and buttons may show.
class IConstActionInfo : public virtual IConstObjectInfo {
public:
    // May be null.
    virtual const Graphics::I2DGraphics *GetGraphics() const = 0;
};

class IActionInfo : public virtual IConstActionInfo, public virtual IObjectInfo {
public:
    // An owned drawable held before is deleted unless it is the new one.
    virtual void SetGraphics(const Graphics::I2DGraphics *graphics, bool owned) = 0;
};

// An action as skins, menus and buttons find it: a command that runs while the action is enabled,
// whether it runs, an event when it starts and when its last run ends, and its description. An
// action is deleted through this interface.
class IConstAction : public virtual Core::IConstEnable, public virtual Core::ICommand {
public:
    virtual bool IsRunning() const = 0;
    virtual Core::IEventProvider &GetRunningChangedEvent() const = 0;
    virtual const IConstActionInfo &GetInfo() const = 0;
    virtual ~IConstAction() = default;
};

// An action that follows other objects and can be detached from them (a skin model disconnects it).
class IConstActionWrapper : public virtual IConstAction, public virtual Core::IDisconnect {};

// An action that can be run and switched on and off.
class IAction : public virtual IConstAction, public virtual Core::ICommand, public virtual Core::IEnable {};

class CActionInfo : public CObjectInfo, public virtual IActionInfo {
public:
    explicit CActionInfo(const char *name = nullptr, const char *comment = nullptr,
                         const Graphics::I2DGraphics *graphics = nullptr, bool owned = false);
    CActionInfo(const CActionInfo &) = delete;
    CActionInfo &operator=(const CActionInfo &) = delete;
    ~CActionInfo() override;

    const Graphics::I2DGraphics *GetGraphics() const override { return m_graphics.Get(); }
    void SetGraphics(const Graphics::I2DGraphics *graphics, bool owned) override;

private:
    Core::TOwnership<const Graphics::I2DGraphics> m_graphics;
};

// The action object of the skin engine: runs its command when enabled. Runs are counted, nested
// runs included, and the running-changed event fires when the first starts and the last ends.
class CAction : public virtual IConstActionWrapper, public virtual IAction {
public:
    // The command may be null: the action then does nothing when run.
    explicit CAction(Core::ICommand *command = nullptr, bool owned = false);
    CAction(const CAction &) = delete;
    CAction &operator=(const CAction &) = delete;
    ~CAction() override;

    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider &GetEnableChangedEvent() override { return m_enableChanged; }
    void Enable(bool enable) override;

    void Execute() override;

    bool IsRunning() const override { return m_running != 0; }
    Core::IEventProvider &GetRunningChangedEvent() const override { return m_runningChanged; }
    const IConstActionInfo &GetInfo() const override { return m_info; }
    CActionInfo &GetInfoRecord() { return m_info; }

    // Lets the command go (deleted when owned); running the action does nothing afterwards.
    void Disconnect() override;

private:
    CActionInfo m_info;
    Core::TOwnership<Core::ICommand> m_command;
    bool m_enabled = true;
    int m_running = 0;
    Core::CEventProvider m_enableChanged;
    mutable Core::CEventProvider m_runningChanged;
};

} // namespace Wexel::DataModel::Objects

template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::IConstAction>::GetTypeName() const {
    return "IConstAction";
}
template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::IConstAction>::GetTypeID() const {
    return "{4C631B07-8FDD-4987-9124-736B79C0F3E0}";
}
