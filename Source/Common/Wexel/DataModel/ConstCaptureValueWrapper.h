#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObjectWrapper.h"
#include "Wexel/DataModel/CaptureValueConversion.h"
#include "Wexel/DataModel/Objects/CaptureParam.h"
#include "Wexel/DataModel/Objects/CaptureString.h"

#include <functional>
#include <utility>

namespace Wexel::DataModel {

// Exposes one property of an owner object as a read-only capture object of the parameter kind (a
// number) or the string kind (the owner's text): skins, widgets, links and proxies bind to it as
// to any parameter or string. The wrapper reads the owner's getter on every GetValue and relays
// the owner's value-changed, capture and release events (each optional) to its own events, which
// are the only ones listeners join. Its information record is its own: the creator copies a
// prepared record into it (CreateCaptureValueWrapper). Disconnect detaches it from the owner for
// good; the wrapper then reads as its record's default. The owner and its event providers must
// outlive the wrapper or be disconnected from it first, and neither Disconnect nor the teardown
// may run inside one of the owner's notifications.
template <class Owner, class IInfo, class CInfo, class T>
class TConstCaptureValueWrapper
    : public virtual TIConstCaptureObjectWrapper<typename TCaptureKind<IInfo>::Value, IInfo> {
public:
    using Kind = TCaptureKind<IInfo>;
    using Value = typename Kind::Value;
    using Info = IInfo;
    using Getter = std::function<T(Owner &)>;

    // The getter may be a member function of the owner; the providers may be null.
    TConstCaptureValueWrapper(Owner *owner, Getter getter, Core::IEventProvider *valueChangedEvent,
                              Core::IEventProvider *captureEvent, Core::IEventProvider *releaseEvent)
        : m_info(Kind::MakeInfo()), m_owner(owner), m_getter(std::move(getter)), m_ownerCaptureEvent(captureEvent),
          m_ownerReleaseEvent(releaseEvent), m_ownerValueChangedEvent(valueChangedEvent) {
        if (m_ownerCaptureEvent)
            m_ownerCaptureEvent->AddListener(m_captureRelay);
        if (m_ownerReleaseEvent)
            m_ownerReleaseEvent->AddListener(m_releaseRelay);
        if (m_ownerValueChangedEvent)
            m_ownerValueChangedEvent->AddListener(m_valueChangedRelay);
    }
    TConstCaptureValueWrapper(const TConstCaptureValueWrapper &) = delete;
    TConstCaptureValueWrapper &operator=(const TConstCaptureValueWrapper &) = delete;
    ~TConstCaptureValueWrapper() override { DetachFromOwner(); }

    Value GetValue() const override {
        if (!m_owner || !m_getter)
            return Kind::GetDefault(m_info);
        return CaptureValueConversion::ToWrappedValue<Value>(m_getter(*m_owner));
    }
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChangedEvent; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return m_captured; }
    const IInfo &GetInfo() const override { return m_info; }
    // The record that the creator fills.
    CInfo &GetInfoRecord() { return m_info; }

    // Nothing is notified, not even a release in the middle of a gesture.
    void Disconnect() override { DetachFromOwner(); }

protected:
    Owner *GetOwner() const { return m_owner; }
    bool HasOwnerValueChangedEvent() const { return m_ownerValueChangedEvent != nullptr; }
    bool HasOwnerCaptureEvent() const { return m_ownerCaptureEvent != nullptr; }
    bool HasOwnerReleaseEvent() const { return m_ownerReleaseEvent != nullptr; }
    void NotifyValueChanged() { m_valueChangedEvent.Notify(); }
    // The gesture kept by the wrapper itself: each transition notifies once, after the flag moved.
    void CaptureLocally() {
        if (m_captured)
            return;
        m_captured = true;
        m_captureEvent.Notify();
    }
    void ReleaseLocally() {
        if (!m_captured)
            return;
        m_captured = false;
        m_releaseEvent.Notify();
    }
    void DetachFromOwner() {
        if (m_ownerCaptureEvent)
            m_ownerCaptureEvent->RemoveListener(m_captureRelay);
        if (m_ownerReleaseEvent)
            m_ownerReleaseEvent->RemoveListener(m_releaseRelay);
        if (m_ownerValueChangedEvent)
            m_ownerValueChangedEvent->RemoveListener(m_valueChangedRelay);
        m_owner = nullptr;
        m_ownerCaptureEvent = nullptr;
        m_ownerReleaseEvent = nullptr;
        m_ownerValueChangedEvent = nullptr;
        m_captured = false;
    }

private:
    void OnOwnerValueChanged() { m_valueChangedEvent.Notify(); }
    void OnOwnerCapture() {
        m_captured = true;
        m_captureEvent.Notify();
    }
    void OnOwnerRelease() {
        m_captured = false;
        m_releaseEvent.Notify();
    }

    CInfo m_info;
    Owner *m_owner;
    Getter m_getter;
    Core::IEventProvider *m_ownerCaptureEvent;
    Core::IEventProvider *m_ownerReleaseEvent;
    Core::IEventProvider *m_ownerValueChangedEvent;
    mutable Core::CEventProvider m_valueChangedEvent;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    Core::TCommand<TConstCaptureValueWrapper> m_valueChangedRelay{this,
                                                                  &TConstCaptureValueWrapper::OnOwnerValueChanged};
    Core::TCommand<TConstCaptureValueWrapper> m_captureRelay{this, &TConstCaptureValueWrapper::OnOwnerCapture};
    Core::TCommand<TConstCaptureValueWrapper> m_releaseRelay{this, &TConstCaptureValueWrapper::OnOwnerRelease};
    bool m_captured = false;
};

namespace CaptureValueConversion {

// The getter of one integer field of a structure that an owner's getter returns by value; none
// when either part is missing.
template <class Owner, class S, class T>
std::function<T(Owner &)> FieldGetter(std::function<S(Owner &)> getter, std::function<T(const S &)> field) {
    if (!getter || !field)
        return {};
    return [getter = std::move(getter), field = std::move(field)](Owner &owner) { return field(getter(owner)); };
}

} // namespace CaptureValueConversion

// The read-only wrapper of one field of a small structure (a point, a size, a vector) that the
// owner's getter returns by value.
template <class Owner, class IInfo, class CInfo, class S, class T>
class TConstCaptureValueSubStructWrapper : public TConstCaptureValueWrapper<Owner, IInfo, CInfo, T> {
public:
    using StructGetter = std::function<S(Owner &)>;
    using FieldGetter = std::function<T(const S &)>;

    TConstCaptureValueSubStructWrapper(Owner *owner, StructGetter getter, FieldGetter field,
                                       Core::IEventProvider *valueChangedEvent, Core::IEventProvider *captureEvent,
                                       Core::IEventProvider *releaseEvent)
        : TConstCaptureValueWrapper<Owner, IInfo, CInfo, T>(
              owner, CaptureValueConversion::FieldGetter<Owner, S, T>(std::move(getter), std::move(field)),
              valueChangedEvent, captureEvent, releaseEvent) {}
};

// Makes a wrapper whose record is a copy of a prepared one (name, unit, range, default, texts);
// the caller owns it and may delete it through any of its interfaces.
template <class Wrapper, class... Args>
Wrapper *CreateCaptureValueWrapper(const typename Wrapper::Info &prepared, Args &&...args) {
    auto *wrapper = new Wrapper(std::forward<Args>(args)...);
    wrapper->GetInfoRecord().CopyFrom(prepared);
    return wrapper;
}

} // namespace Wexel::DataModel
