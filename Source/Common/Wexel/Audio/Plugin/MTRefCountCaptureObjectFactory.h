#pragma once

#include "Wexel/Audio/Plugin/CaptureObjectFactoryKind.h"
#include "Wexel/Audio/Plugin/MTCaptureObjectFactoryBase.h"
#include "Wexel/Core/System/Sync/AutoLock.h"
#include "Wexel/Core/System/Sync/CriticalSection.h"
#include "Wexel/Core/System/Sync/CurrentThread.h"

#include <atomic>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Wexel::Audio::Plugin {

// The factory of one input object of the plug-in (string, curve, surface or custom property). Each
// value lives in a reference-counted item of its own: the audio thread takes the current item with
// one reference and keeps using it while another thread installs a new value. Replaced items wait
// in a list of retired items and are destroyed by a purge once the list holds their last reference,
// so the audio thread never destroys a value. The factory's lock (the internals' input-objects
// lock) guards the current item; the retired list has a lock of its own, taken inside it.
template <class T, class IConstInfo, class CInfo>
class TMTRefCountCaptureObjectFactory : public TMTCaptureObjectFactoryBase<T, IConstInfo, CInfo> {
public:
    using Kind = TFactoryKind<IConstInfo>;
    using Object = typename Kind::Object;
    using Copy = typename Kind::Copy;
    using Item = Core::IRefCountItem<T>;

    // An empty record, no value, no lock, not captured, a change pending.
    TMTRefCountCaptureObjectFactory() = default;
    // Items still held elsewhere outlive the factory until their last holder releases them.
    ~TMTRefCountCaptureObjectFactory() override {
        if (m_current)
            m_current->Release();
        Core::CAutoLock guard(m_retiredLock);
        for (Item *item : m_retired)
            item->Release();
        m_retired.clear();
    }

    // Sets a value and takes the object itself: an array-new text or a heap object (a null object
    // is ignored). When it is no change, the object is retired at once and destroyed by the purge;
    // the very object the current item holds, handed over again, stays where it is.
    virtual void SetOwnedValue(Copy value) {
        if constexpr (!std::is_pointer<T>::value) {
            if (!value)
                return;
        }
        Install(value, value);
    }

    // A copy of the current value made under the lock; null before the first value.
    Copy CreateValue() const override {
        Core::CAutoLock guard(const_cast<TMTRefCountCaptureObjectFactory &>(*this));
        return m_current ? Kind::CopyOf(Kind::AddressOf(m_current->GetValue())) : nullptr;
    }

    // Installs a copy of the value when the kind's equality calls it a change; the value-changed
    // event then runs on the calling thread, outside every lock.
    void SetValue(T value) override { Install(Kind::AddressOf(value), nullptr); }

    // Releases the retired items that nobody else holds any more, keeping the others in order.
    // Confined to the purge thread when one is set: elsewhere it does nothing.
    void PurgeRetired() {
        Core::CAutoLock guard(m_retiredLock);
        PurgeLocked();
    }
    // Confines the destruction of retired values to the thread (a system thread identifier); 0
    // lifts the confinement.
    void SetPurgeThread(uint32_t threadId) {
        Core::CAutoLock guard(*this);
        m_purgeThread.store(threadId);
        m_confined.store(threadId != 0);
    }
    int GetRetiredCount() const {
        Core::CAutoLock guard(m_retiredLock);
        return static_cast<int>(m_retired.size());
    }

    // For the hand-over to the DSP, with the factory's lock held: the current item, which the
    // receiver takes a reference of its own on before the lock is released.
    Item *GetCurrentItem() const { return m_current; }
    // The current item when a change is pending since the last call (the pending mark is then
    // cleared), else null; with the factory's lock held, as GetCurrentItem.
    Item *TakeChangedItem() { return m_pendingChange.exchange(false) ? m_current : nullptr; }
    bool IsChangePending() const { return m_pendingChange.load(); }

private:
    // One set: candidate is the value's object; owned, when given, is that same object handed
    // over by the caller.
    void Install(Object *candidate, Copy owned) {
        Item *retire = nullptr;
        bool changed = false;
        {
            Core::CAutoLock guard(*this);
            const Object *held = m_current ? Kind::AddressOf(m_current->GetValue()) : nullptr;
            if (owned && held == owned)
                return;
            changed = !m_current || !typename Kind::Equals()(held, candidate);
        }
        if (changed) {
            Item *item = owned ? Kind::MakeAdoptingItem(owned) : Kind::MakeCloningItem(AsValue(candidate));
            Core::CAutoLock guard(*this);
            retire = m_current;
            m_current = item;
            m_pendingChange.store(true);
        } else if (owned) {
            retire = Kind::MakeAdoptingItem(owned);
        }
        {
            Core::CAutoLock guard(m_retiredLock);
            if (retire)
                m_retired.push_back(retire);
            PurgeLocked();
        }
        if (changed)
            this->m_valueChangedEvent.Notify();
    }

    static T AsValue(Object *object) {
        if constexpr (std::is_pointer<T>::value)
            return object;
        else
            return *object;
    }

    void PurgeLocked() {
        if (m_confined.load() && System::GetCurrentThreadID() != m_purgeThread.load())
            return;
        std::size_t kept = 0;
        for (Item *item : m_retired) {
            if (item->GetRefCount() == 1)
                item->Release();
            else
                m_retired[kept++] = item;
        }
        m_retired.resize(kept);
    }

    Item *m_current = nullptr;
    mutable System::CCriticalSection m_retiredLock;
    std::vector<Item *> m_retired;
    std::atomic<uint32_t> m_purgeThread{0};
    std::atomic<bool> m_confined{false};
    std::atomic<bool> m_pendingChange{true};
};

} // namespace Wexel::Audio::Plugin
