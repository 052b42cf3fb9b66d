#pragma once

#include "Wexel/Audio/Plugin/CaptureObjectFactoryKind.h"
#include "Wexel/Core/System/Sync/Lock.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"
#include "Wexel/DataModel/CaptureObjectFactory.h"

#include <atomic>

namespace Wexel::Audio::Plugin {

// What the plug-in's factories of shared objects have in common, whatever holds their value: the
// record's information, the lock lent by the collection (none at first), capture and release with
// their events, and the value-changed event the holders fire.
template <class T, class IConstInfo, class CInfo>
class TMTCaptureObjectFactoryBase : public virtual DataModel::TICaptureObjectFactory<T, IConstInfo>,
                                    public virtual Core::ILock {
public:
    TMTCaptureObjectFactoryBase(const TMTCaptureObjectFactoryBase &) = delete;
    TMTCaptureObjectFactoryBase &operator=(const TMTCaptureObjectFactoryBase &) = delete;

    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChangedEvent; }

    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return m_captured.load(); }

    const IConstInfo &GetInfo() const override { return m_info; }

    void Capture() override {
        if (!m_captured.exchange(true))
            m_captureEvent.Notify();
    }
    void Release() override {
        if (m_captured.exchange(false))
            m_releaseEvent.Notify();
    }

    void Lock() override {
        if (m_lock)
            m_lock->Lock();
    }
    void Unlock() override {
        if (m_lock)
            m_lock->Unlock();
    }

    // Set-up by the collection, before any other thread sees the factory.
    CInfo &GetInfoRecord() { return m_info; }
    void SetLock(Core::ILock *lock) { m_lock = lock; }

protected:
    TMTCaptureObjectFactoryBase() : m_info(TFactoryKind<IConstInfo>::Base::MakeInfo()) {}
    ~TMTCaptureObjectFactoryBase() override = default;

    mutable System::CMTEventProvider m_valueChangedEvent;

private:
    Core::ILock *m_lock = nullptr;
    CInfo m_info;
    mutable System::CMTEventProvider m_captureEvent;
    mutable System::CMTEventProvider m_releaseEvent;
    std::atomic<bool> m_captured{false};
};

} // namespace Wexel::Audio::Plugin
