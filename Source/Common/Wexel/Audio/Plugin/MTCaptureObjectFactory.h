#pragma once

#include "Wexel/Audio/Plugin/CaptureObjectFactoryKind.h"
#include "Wexel/Audio/Plugin/MTCaptureObjectFactoryBase.h"
#include "Wexel/Core/System/Sync/AutoLock.h"

#include <atomic>

namespace Wexel::Audio::Plugin {

// The factory of one DSP output object (string, curve, surface or custom property) shown to the
// editor's threads. Its value is normally the DSP's own object, borrowed: the DSP changes it while
// the internals hold the output-objects lock (the factory's lock), readers copy it under that lock.
// A value written with SetValue is a copy owned by the factory. A change of the DSP's object is
// only marked pending; whoever publishes the outputs fires the notification, outside every lock.
template <class IConstInfo, class CInfo>
class TMTCaptureObjectFactory
    : public TMTCaptureObjectFactoryBase<typename TFactoryKind<IConstInfo>::Value, IConstInfo, CInfo> {
public:
    using Kind = TFactoryKind<IConstInfo>;
    using T = typename Kind::Value;
    using Object = typename Kind::Object;
    using Copy = typename Kind::Copy;

    // An empty record, no value, no lock, not captured, a notification pending.
    TMTCaptureObjectFactory() = default;
    ~TMTCaptureObjectFactory() override {
        if (m_owned)
            Kind::Delete(m_object);
    }

    // A copy made under the lock; null while the value is a null text or there is none.
    Copy CreateValue() const override {
        Core::CAutoLock guard(const_cast<TMTCaptureObjectFactory &>(*this));
        return Kind::CopyOf(m_object);
    }

    // Stores a copy of the value when the kind's equality calls it a change, then notifies on the
    // calling thread, outside the lock.
    void SetValue(T value) override {
        Object *candidate = Kind::AddressOf(value);
        if (!IsChange(candidate))
            return;
        Object *copy = Kind::CopyOf(candidate);
        Object *previous = nullptr;
        {
            Core::CAutoLock guard(*this);
            if (m_owned)
                previous = m_object;
            m_object = copy;
            m_owned = true;
            m_hasValue = true;
        }
        Kind::Delete(previous);
        this->m_valueChangedEvent.Notify();
    }

    // Borrows the DSP's object (a text array, or a function or custom value) as the value and marks
    // a notification pending; an object the factory owned is deleted. The caller holds the
    // output-objects lock, and notifies later through NotifyPendingChange.
    void SetReferenceValue(Object *object) {
        Core::CAutoLock guard(*this);
        if (m_owned && m_object != object)
            Kind::Delete(m_object);
        m_object = object;
        m_owned = false;
        m_hasValue = true;
        m_pendingChange.store(true);
    }
    // Fires the value-changed event when a change is pending, on the calling thread, which must
    // hold no lock of the factory; true when it did.
    bool NotifyPendingChange() {
        if (!m_pendingChange.exchange(false))
            return false;
        this->m_valueChangedEvent.Notify();
        return true;
    }
    bool IsChangePending() const { return m_pendingChange.load(); }

private:
    bool IsChange(Object *candidate) {
        Core::CAutoLock guard(*this);
        return !m_hasValue || !typename Kind::Equals()(m_object, candidate);
    }

    Object *m_object = nullptr;
    bool m_owned = false;
    bool m_hasValue = false;
    std::atomic<bool> m_pendingChange{true};
};

} // namespace Wexel::Audio::Plugin
