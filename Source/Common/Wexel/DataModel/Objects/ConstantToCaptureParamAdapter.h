#pragma once

#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::Math {
class IConstant;
}

namespace Wexel::DataModel::Objects {

// A read-only parameter whose value is a constant's value at the moment of reading: the base of
// the formula parameter, which owns the formula's constant and notifies the adapter's events
// itself. The adapter is never captured and never notifies anything on its own.
class CConstantToCaptureParamAdapter : public virtual IConstCaptureParam {
public:
    // A null constant is replaced by an owned constant of value 0.
    CConstantToCaptureParamAdapter(const Math::IConstant *constant, bool owned);
    // Copies the record and owns a clone of the constant.
    CConstantToCaptureParamAdapter(const CConstantToCaptureParamAdapter &other);
    CConstantToCaptureParamAdapter &operator=(const CConstantToCaptureParamAdapter &) = delete;

    double GetValue() const override;
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChanged; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }
    bool IsCaptured() const override { return false; }
    const IConstParamInfo &GetInfo() const override { return m_info; }

protected:
    const Math::IConstant &GetConstant() const { return *m_constant; }
    // Replaces the constant, deleting the previous one when it was owned and differs.
    void SetConstant(const Math::IConstant *constant, bool owned);
    CParamInfo &GetInfoRecord() { return m_info; }
    Core::CEventProvider &GetValueChangedEvent() const { return m_valueChanged; }
    Core::CEventProvider &GetCaptureEventProvider() const { return m_captureEvent; }
    Core::CEventProvider &GetReleaseEventProvider() const { return m_releaseEvent; }

private:
    CParamInfo m_info;
    Core::TOwnershipWithClone<const Math::IConstant> m_constant;
    mutable Core::CEventProvider m_valueChanged;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
};

} // namespace Wexel::DataModel::Objects
