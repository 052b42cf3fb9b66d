#pragma once

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Value.h"
#include "Wexel/Core/Runtime/TypeInfo.h"
#include "Wexel/Core/System/Sync/Lock.h"

#include <atomic>

namespace Wexel::Math {
class IFunction;
class IBinaryFunction;
} // namespace Wexel::Math

namespace Wexel::DataModel::Objects {
class IConstParamInfo;
class IConstStringInfo;
class IConstCurveInfo;
class IConstSurfaceInfo;
class IConstCustomPropertyInfo;
class IDynamicPropertyValue;
} // namespace Wexel::DataModel::Objects

namespace Wexel::DataModel {

// An observable value that users hold during an edit gesture.
template <class T>
class TIConstCaptureValue : public virtual Core::TIConstValue<T>, public virtual Core::IConstCapture {};

template <class T>
class TICaptureValue : public virtual Core::TIValue<T>,
                       public virtual TIConstCaptureValue<T>,
                       public virtual Core::ICapture {};

// A capture value described by an information record: the read side of a parameter, string,
// curve, surface or custom property of the data model.
template <class T, class IInfo> class TIConstCaptureObject : public virtual TIConstCaptureValue<T> {
public:
    virtual const IInfo &GetInfo() const = 0;
};

// The writable side: SetValue copies what it is given (texts, and clones of curves, surfaces and
// custom-property values); the caller keeps its own object.
template <class T, class IInfo>
class TICaptureObject : public virtual TIConstCaptureObject<T, IInfo>, public virtual TICaptureValue<T> {};

// What a stored capture object needs to know of its kind, given by the kind's information
// interface: the value type, the equality that tells a change, the default record and the value
// that record gives a new object. Each kind specialises it beside its class.
template <class IInfo> struct TCaptureKind;

// A capture object that owns its value and its information record. A write is stored by
// StoreValue and notified only when the kind's equality calls it a change; capture and release
// notify only when they change the gesture state. With a lock, writes, captures and releases run
// under it together with their listeners; reads never take it.
template <class IInfo, class CInfo, class EventProvider = Core::CEventProvider,
          class Cell =
              Core::TValue<typename TCaptureKind<IInfo>::Value, EventProvider, typename TCaptureKind<IInfo>::Equals>>
class TCaptureObject : public virtual TICaptureObject<typename TCaptureKind<IInfo>::Value, IInfo> {
public:
    using Kind = TCaptureKind<IInfo>;
    using T = typename Kind::Value;

    // The kind's default record; the value is the record's default.
    explicit TCaptureObject(Core::ILock *lock = nullptr) : m_info(Kind::MakeInfo()), m_lock(lock) {
        m_value.SetValue(Kind::GetDefault(m_info));
    }
    // Record, value and gesture state of the other; no listener and no lock.
    TCaptureObject(const TCaptureObject &other) : m_info(other.m_info), m_captured(other.IsCaptured()) {
        m_value.SetValue(other.GetValue());
    }
    TCaptureObject &operator=(const TCaptureObject &) = delete;

    T GetValue() const override { return m_value.GetValue(); }
    void SetValue(T value) override {
        CGuard guard(m_lock);
        StoreValue(value);
    }
    Core::IEventProvider &GetValueChangedEventProvider() const override {
        return m_value.GetValueChangedEventProvider();
    }

    void Capture() override {
        CGuard guard(m_lock);
        if (!m_captured.exchange(true))
            m_captureEvent.Notify();
    }
    void Release() override {
        CGuard guard(m_lock);
        if (m_captured.exchange(false))
            m_releaseEvent.Notify();
    }
    bool IsCaptured() const override { return m_captured.load(); }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }

    const IInfo &GetInfo() const override { return m_info; }
    // The record for its owner to edit; changing it does not touch the held value.
    CInfo &GetInfoRecord() { return m_info; }

protected:
    // Puts a written value into the value cell; kinds that clamp or filter override it.
    virtual void StoreValue(T value) { m_value.SetValue(value); }
    // Hands the value to the cell under the lock, without StoreValue's rules.
    virtual void StoreValueLocked(T value) {
        CGuard guard(m_lock);
        m_value.SetValue(value);
    }

    Cell &GetCell() { return m_value; }

private:
    // Takes the optional lock for the lifetime of one operation.
    class CGuard {
    public:
        explicit CGuard(Core::ILock *lock) : m_lock(lock) {
            if (m_lock)
                m_lock->Lock();
        }
        CGuard(const CGuard &) = delete;
        CGuard &operator=(const CGuard &) = delete;
        ~CGuard() {
            if (m_lock)
                m_lock->Unlock();
        }

    private:
        Core::ILock *m_lock;
    };

    CInfo m_info;
    Cell m_value;
    mutable EventProvider m_captureEvent;
    mutable EventProvider m_releaseEvent;
    // Read and written without a lock by the thread-safe kinds.
    std::atomic<bool> m_captured{false};
    Core::ILock *m_lock = nullptr;
};

namespace Objects {

using IConstCaptureParam = TIConstCaptureObject<double, IConstParamInfo>;
using IConstCaptureString = TIConstCaptureObject<const char *, IConstStringInfo>;
using IConstCaptureCurve = TIConstCaptureObject<const Math::IFunction &, IConstCurveInfo>;
using IConstCaptureSurface = TIConstCaptureObject<const Math::IBinaryFunction &, IConstSurfaceInfo>;
using IConstCaptureCustomProperty = TIConstCaptureObject<const IDynamicPropertyValue &, IConstCustomPropertyInfo>;

using ICaptureParam = TICaptureObject<double, IConstParamInfo>;
using ICaptureString = TICaptureObject<const char *, IConstStringInfo>;
using ICaptureCurve = TICaptureObject<const Math::IFunction &, IConstCurveInfo>;
using ICaptureSurface = TICaptureObject<const Math::IBinaryFunction &, IConstSurfaceInfo>;
using ICaptureCustomProperty = TICaptureObject<const IDynamicPropertyValue &, IConstCustomPropertyInfo>;

} // namespace Objects
} // namespace Wexel::DataModel

#define WEXEL_CAPTURE_TYPE_INFO(Type, Name, ID)                                                                        \
    template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::Type>::GetTypeName() const {   \
        return Name;                                                                                                   \
    }                                                                                                                  \
    template <> inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::Type>::GetTypeID() const {     \
        return ID;                                                                                                     \
    }

WEXEL_CAPTURE_TYPE_INFO(ICaptureParam, "ICaptureParam", "{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}")
WEXEL_CAPTURE_TYPE_INFO(ICaptureCurve, "ICaptureCurve", "{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}")
WEXEL_CAPTURE_TYPE_INFO(ICaptureSurface, "ICaptureSurface", "{98B642F9-935C-4f63-94FD-66A23E6E11B2}")
WEXEL_CAPTURE_TYPE_INFO(ICaptureString, "ICaptureString", "{1D41C51D-D802-4836-BFC9-14D33EDE6974}")
WEXEL_CAPTURE_TYPE_INFO(ICaptureCustomProperty, "ICaptureCustomProperty", "{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureParam, "IConstCaptureParam", "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureCurve, "IConstCaptureCurve", "{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureSurface, "IConstCaptureSurface", "{72BCFC64-1048-4321-BA13-3A56808BD2F3}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureString, "IConstCaptureString", "{30196F3F-B5D5-4571-930A-83D3F0E32D16}")
WEXEL_CAPTURE_TYPE_INFO(IConstCaptureCustomProperty, "IConstCaptureCustomProperty",
                        "{3DBC9638-F75F-40c4-866D-74377031ECC8}")

#undef WEXEL_CAPTURE_TYPE_INFO
