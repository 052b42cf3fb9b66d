#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/Ownership.h"

namespace Wexel::Runtime {
class IClonableNamedObjectsFactory;
}

namespace Wexel::DataModel {

// The description shared by every object of the data model: its name, a comment, an optional
// factory of objects by name, and an event run after the description changed.
class IConstObjectInfo {
public:
    // Never null: an unset name or comment reads as "".
    virtual const char *GetName() const = 0;
    virtual const char *GetComment() const = 0;
    virtual const Runtime::IClonableNamedObjectsFactory *GetNamedObjectsFactory() const = 0;
    virtual Core::IEventProvider &GetInfoChangedEvent() const = 0;
    virtual ~IConstObjectInfo() = default;
};

// The writable description. The text setters notify on every call, changed or not.
class IObjectInfo : public virtual IConstObjectInfo {
public:
    virtual void SetName(const char *name) = 0;
    virtual void SetComment(const char *comment) = 0;
    // Keeps an owned clone of the factory (null: none).
    virtual void SetNamedObjectsFactory(const Runtime::IClonableNamedObjectsFactory *factory) = 0;
    // Copies name and comment, not the factory, and notifies once.
    virtual void CopyFrom(const IConstObjectInfo &source) = 0;
};

// The common information record: every typed record of the data model derives from it. Derived
// records copy quietly with CopyObjectInfo, then notify once at the end of their own CopyFrom.
class CObjectInfo : public virtual IObjectInfo {
public:
    explicit CObjectInfo(const char *name = nullptr, const char *comment = nullptr,
                         const Runtime::IClonableNamedObjectsFactory *factory = nullptr);
    CObjectInfo(const CObjectInfo &other);
    explicit CObjectInfo(const IConstObjectInfo &other);
    CObjectInfo &operator=(const CObjectInfo &other);
    ~CObjectInfo() override;

    // Names and comments, byte for byte; the factories are not compared.
    bool operator==(const CObjectInfo &other) const;
    bool operator!=(const CObjectInfo &other) const { return !(*this == other); }

    const char *GetName() const override { return m_name.GetCString(); }
    const char *GetComment() const override { return m_comment.GetCString(); }
    const Runtime::IClonableNamedObjectsFactory *GetNamedObjectsFactory() const override { return m_factory.Get(); }
    Core::IEventProvider &GetInfoChangedEvent() const override { return m_infoChanged; }

    void SetName(const char *name) override;
    void SetComment(const char *comment) override;
    void SetNamedObjectsFactory(const Runtime::IClonableNamedObjectsFactory *factory) override;
    // Holds the factory itself, owned or borrowed, as the thread proxies share theirs.
    void SetNamedObjectsFactory(const Runtime::IClonableNamedObjectsFactory *factory, bool owned);
    void CopyFrom(const IConstObjectInfo &source) override;

protected:
    // Name and comment of the source, without notification.
    void CopyObjectInfo(const IConstObjectInfo &source);
    // The factory of the source, cloned, without notification.
    void CopyNamedObjectsFactory(const IConstObjectInfo &source);
    void NotifyInfoChanged() { m_infoChanged.Notify(); }
    // While off, changes are not announced; switching it on again announces nothing of them.
    void EnableInfoChangedNotifications(bool enable) { m_infoChanged.EnableNotifications(enable); }

private:
    mutable Core::CEventProvider m_infoChanged;
    Core::CString m_name;
    Core::CString m_comment;
    Core::TOwnership<const Runtime::IClonableNamedObjectsFactory> m_factory;
};

} // namespace Wexel::DataModel
