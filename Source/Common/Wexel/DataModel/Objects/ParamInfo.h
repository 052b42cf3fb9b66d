#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/Runtime/TypeInfo.h"
#include "Wexel/DataModel/ObjectInfo.h"
#include "Wexel/DataModel/Objects/LinearPositionMapper.h"
#include "Wexel/DataModel/Objects/OptionalText.h"

namespace Wexel::DataModel::Objects {

class IParamValueToText;
class IParamPositionMapper;

// The parameter types that GetType answers.
namespace ParamType {
constexpr int Boolean = 0;
constexpr int Integer = 1;
constexpr int Real = 2;
constexpr int Trigger = 3;
} // namespace ParamType

// The description of a parameter: its type, unit, range, default value and how its value is
// shown as text and mapped to a normalised position. Types: 0 boolean, 1 integer (also
// enumerations), 2 real, 3 trigger (a two-state command); any other number behaves as real.
class IConstParamInfo : public virtual IConstObjectInfo {
public:
    virtual int GetType() const = 0;
    // May be null.
    virtual const char *GetUnit() const = 0;
    virtual const IParamValueToText &GetValueToText() const = 0;
    virtual const IParamPositionMapper &GetPositionMapper() const = 0;
    virtual double GetMin() const = 0;
    virtual double GetDefault() const = 0;
    virtual double GetMax() const = 0;
};

// The writable description. Numbers notify only on a real change (a NaN is none), the unit and
// the converter and mapper on every call; CopyFrom notifies once.
class IParamInfo : public virtual IConstParamInfo, public virtual IObjectInfo {
public:
    virtual void SetType(int type) = 0;
    virtual void SetUnit(const char *unit) = 0;
    virtual void SetMin(double value) = 0;
    virtual void SetDefault(double value) = 0;
    virtual void SetMax(double value) = 0;
    // Neither may be null. The previous one is deleted when it was owned.
    virtual void SetValueToText(IParamValueToText *valueToText, bool owned) = 0;
    virtual void SetPositionMapper(IParamPositionMapper *positionMapper, bool owned) = 0;
    using IObjectInfo::CopyFrom;
    // Name, comment, range, default, type, unit, a clone of the converter and the mapper; the
    // factory stays. A source on its embedded linear mapper gives the copy its own embedded one.
    virtual void CopyFrom(const IConstParamInfo &source) = 0;
};

// A parameter's information record. It embeds a linear position mapper that follows its type and
// range, active unless another mapper was given. A converter or mapper handed to the constructor
// belongs to the record; without a converter the record makes a number converter ("%.0f" for the
// boolean, integer and trigger types, "%.2f" otherwise).
class CParamInfo : public CObjectInfo, public virtual IParamInfo {
public:
    CParamInfo(int type, double min, double max, double defaultValue, const char *name, const char *unit,
               const char *comment, IParamValueToText *valueToText = nullptr,
               IParamPositionMapper *positionMapper = nullptr);
    CParamInfo(const CParamInfo &other);
    explicit CParamInfo(const IConstParamInfo &other);
    CParamInfo &operator=(const CParamInfo &other);
    ~CParamInfo() override;

    int GetType() const override { return m_type; }
    const char *GetUnit() const override { return m_unit.Get(); }
    const IParamValueToText &GetValueToText() const override { return *m_valueToText; }
    const IParamPositionMapper &GetPositionMapper() const override { return *m_positionMapper; }
    double GetMin() const override { return m_min; }
    double GetDefault() const override { return m_default; }
    double GetMax() const override { return m_max; }

    void SetType(int type) override;
    void SetUnit(const char *unit) override;
    void SetMin(double value) override;
    void SetDefault(double value) override;
    void SetMax(double value) override;
    void SetValueToText(IParamValueToText *valueToText, bool owned) override;
    void SetPositionMapper(IParamPositionMapper *positionMapper, bool owned) override;
    using CObjectInfo::CopyFrom;
    void CopyFrom(const IConstParamInfo &source) override;

    // The same changes without notification.
    void SetTypeQuietly(int type);
    void SetMinQuietly(double value);
    void SetDefaultQuietly(double value);
    void SetMaxQuietly(double value);
    // Makes the embedded linear mapper active again and notifies.
    void UseLinearPositionMapper();
    bool UsesLinearPositionMapper() const { return m_positionMapper.Get() == &m_linearMapper; }

private:
    // The mapper a copy of the source uses: its own embedded mapper when the source used its
    // embedded one, so that later range changes reach it; otherwise a clone of the source's.
    void CopyPositionMapper(const IConstParamInfo &source);

    int m_type;
    COptionalText m_unit;
    double m_min;
    double m_max;
    double m_default;
    CLinearPositionMapper m_linearMapper;
    Core::TOwnership<IParamValueToText> m_valueToText;
    Core::TOwnership<IParamPositionMapper> m_positionMapper;
};

} // namespace Wexel::DataModel::Objects

template <>
inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::IConstParamInfo>::GetTypeName() const {
    return "IConstParamInfo";
}
template <>
inline const char *Wexel::Runtime::TTypeInfo<Wexel::DataModel::Objects::IConstParamInfo>::GetTypeID() const {
    return "{DFBF1DCC-A091-49ea-A2A0-6A347FDEB201}";
}
