#pragma once

#include "Wexel/DataModel/ConstCaptureValueWrapper.h"

namespace Wexel::DataModel {

// The writable wrapper of one property of an owner. A written value is converted for the owner's
// setter (TSet: the nearest float, an integer truncated toward zero, false for 0 and NaN) and
// passed on unchecked; the owner decides what it stores, and GetValue reads that. An owner without
// a value-changed event has every write notified by the wrapper itself. The edit gesture goes
// through the owner's own capture and release operations when it has them and their events, and
// is kept by the wrapper otherwise. A capture the wrapper made on its owner is released on the
// owner when the wrapper is disconnected or destroyed in the middle of the gesture, without any
// release notification of the wrapper.
template <class Owner, class IInfo, class CInfo, class T, class TSet = T>
class TCaptureValueWrapper : public TConstCaptureValueWrapper<Owner, IInfo, CInfo, T>,
                             public virtual TICaptureObjectWrapper<typename TCaptureKind<IInfo>::Value, IInfo> {
public:
    using Base = TConstCaptureValueWrapper<Owner, IInfo, CInfo, T>;
    using typename Base::Getter;
    using typename Base::Value;
    using Setter = std::function<void(Owner &, TSet)>;
    using Gesture = std::function<void(Owner &)>;

    // The setter is required; the capture and release operations are given together or not at
    // all; the providers may be null.
    TCaptureValueWrapper(Owner *owner, Getter getter, Setter setter, Gesture capture, Gesture release,
                         Core::IEventProvider *valueChangedEvent, Core::IEventProvider *captureEvent,
                         Core::IEventProvider *releaseEvent)
        : Base(owner, std::move(getter), valueChangedEvent, captureEvent, releaseEvent), m_setter(std::move(setter)),
          m_capture(std::move(capture)), m_release(std::move(release)) {}
    ~TCaptureValueWrapper() override { DetachAndReleaseOwner(); }

    void SetValue(Value value) override {
        if (Owner *owner = this->GetOwner(); owner && m_setter)
            m_setter(*owner, CaptureValueConversion::ToPropertyValue<TSet>(value));
        if (!this->HasOwnerValueChangedEvent())
            this->NotifyValueChanged();
    }
    // The owner is captured on every call; its capture event then tells the wrapper's listeners.
    void Capture() override {
        if (Owner *owner = this->GetOwner(); owner && m_capture) {
            m_capture(*owner);
            m_holdsOwnerCapture = true;
        }
        if (!(UsesOwnerGesture() && this->HasOwnerCaptureEvent()))
            this->CaptureLocally();
    }
    void Release() override {
        if (Owner *owner = this->GetOwner(); owner && m_release) {
            m_holdsOwnerCapture = false;
            m_release(*owner);
        }
        if (!(UsesOwnerGesture() && this->HasOwnerReleaseEvent()))
            this->ReleaseLocally();
    }

    void Disconnect() override { DetachAndReleaseOwner(); }

private:
    bool UsesOwnerGesture() const { return m_capture && m_release; }
    void DetachAndReleaseOwner() {
        Owner *owner = this->GetOwner();
        this->DetachFromOwner();
        if (owner && m_holdsOwnerCapture && m_release)
            m_release(*owner);
        m_holdsOwnerCapture = false;
    }

    Setter m_setter;
    Gesture m_capture;
    Gesture m_release;
    bool m_holdsOwnerCapture = false;
};

namespace CaptureValueConversion {

// The setter of one field of a structure: reads the owner's structure, changes the field, writes
// the structure back; none when any part is missing.
template <class Owner, class S, class TSet>
std::function<void(Owner &, TSet)> FieldSetter(std::function<S(Owner &)> getter,
                                               std::function<void(S &, TSet)> fieldSetter,
                                               std::function<void(Owner &, const S &)> setter) {
    if (!getter || !fieldSetter || !setter)
        return {};
    return [getter = std::move(getter), fieldSetter = std::move(fieldSetter), setter = std::move(setter)](Owner &owner,
                                                                                                          TSet value) {
        S structure = getter(owner);
        fieldSetter(structure, value);
        setter(owner, structure);
    };
}

} // namespace CaptureValueConversion

// The writable wrapper of one integer field of a structure: a write reads the owner's structure,
// sets the field and writes the whole structure back, its other fields unchanged.
template <class Owner, class IInfo, class CInfo, class S, class T, class TSet = T>
class TCaptureValueSubStructWrapper : public TCaptureValueWrapper<Owner, IInfo, CInfo, T, TSet> {
public:
    using Base = TCaptureValueWrapper<Owner, IInfo, CInfo, T, TSet>;
    using typename Base::Gesture;
    using StructGetter = std::function<S(Owner &)>;
    using StructSetter = std::function<void(Owner &, const S &)>;
    using FieldGetter = std::function<T(const S &)>;
    using FieldSetter = std::function<void(S &, TSet)>;

    TCaptureValueSubStructWrapper(Owner *owner, StructGetter getter, StructSetter setter, FieldGetter field,
                                  FieldSetter fieldSetter, Gesture capture, Gesture release,
                                  Core::IEventProvider *valueChangedEvent, Core::IEventProvider *captureEvent,
                                  Core::IEventProvider *releaseEvent)
        : Base(owner, CaptureValueConversion::FieldGetter<Owner, S, T>(getter, std::move(field)),
               CaptureValueConversion::FieldSetter<Owner, S, TSet>(getter, std::move(fieldSetter), std::move(setter)),
               std::move(capture), std::move(release), valueChangedEvent, captureEvent, releaseEvent) {}
};

} // namespace Wexel::DataModel
