#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/ObjectInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::Math {
class IFunction;
class CConstantFunction;
} // namespace Wexel::Math

namespace Wexel::DataModel::Objects {

// The description of a curve: one parameter description per axis and the default curve.
class IConstCurveInfo : public virtual IConstObjectInfo {
public:
    virtual const IConstParamInfo &GetXAxis() const = 0;
    virtual const IConstParamInfo &GetXInfo() const = 0;
    virtual const IConstParamInfo &GetYAxis() const = 0;
    virtual const IConstParamInfo &GetYInfo() const = 0;
    virtual const Math::IFunction &GetDefaultValue() const = 0;
};

class ICurveInfo : public virtual IConstCurveInfo, public virtual IObjectInfo {
public:
    // Copy the axis description in; the curve record notifies once.
    virtual void SetXInfo(const IConstParamInfo &info) = 0;
    virtual void SetYInfo(const IConstParamInfo &info) = 0;
    // Keeps a clone of the function and notifies.
    virtual void SetDefaultValue(const Math::IFunction &function) = 0;
    using IObjectInfo::CopyFrom;
    // Name, comment, both axes and a clone of the source's default; notifies once.
    virtual void CopyFrom(const IConstCurveInfo &source) = 0;
};

// A curve's information record. Without a default curve it offers a flat curve at the y axis's
// default, rebuilt after every axis change. A change of either axis record is announced as a
// change of the curve record.
class CCurveInfo : public CObjectInfo, public virtual ICurveInfo {
public:
    CCurveInfo(const char *name, const char *comment);
    CCurveInfo(const char *name, const char *comment, const IConstParamInfo &xInfo, const IConstParamInfo &yInfo,
               const Math::IFunction *defaultCurve);
    // The default curve is cloned when the other has one of its own.
    CCurveInfo(const CCurveInfo &other);
    // Always has a default curve afterwards: a clone of the other's default value.
    explicit CCurveInfo(const IConstCurveInfo &other);
    CCurveInfo &operator=(const CCurveInfo &other);
    ~CCurveInfo() override;

    const IConstParamInfo &GetXAxis() const override { return m_x; }
    const IConstParamInfo &GetXInfo() const override { return m_x; }
    const IConstParamInfo &GetYAxis() const override { return m_y; }
    const IConstParamInfo &GetYInfo() const override { return m_y; }
    const Math::IFunction &GetDefaultValue() const override;

    // The axis records themselves, for their owner to edit in place.
    CParamInfo &GetXAxisRecord() { return m_x; }
    CParamInfo &GetYAxisRecord() { return m_y; }

    void SetXInfo(const IConstParamInfo &info) override { m_x.CopyFrom(info); }
    void SetYInfo(const IConstParamInfo &info) override { m_y.CopyFrom(info); }
    void SetDefaultValue(const Math::IFunction &function) override;
    using CObjectInfo::CopyFrom;
    void CopyFrom(const IConstCurveInfo &source) override;

private:
    void ListenToAxes(bool listen);
    void OnAxisChanged();

    CParamInfo m_x;
    CParamInfo m_y;
    Core::TCommand<CCurveInfo> m_axisChanged;
    Core::TOwnership<Math::IFunction> m_default;
    mutable Core::TOwnership<Math::CConstantFunction> m_fallback;
};

} // namespace Wexel::DataModel::Objects
