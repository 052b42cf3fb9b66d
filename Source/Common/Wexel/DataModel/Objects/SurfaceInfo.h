#pragma once

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/DataModel/ObjectInfo.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::Math {
class IBinaryFunction;
class CConstantBinaryFunction;
} // namespace Wexel::Math

namespace Wexel::DataModel::Objects {

// The description of a surface: one parameter description per axis (x and y in, z out) and the
// default surface.
class IConstSurfaceInfo : public virtual IConstObjectInfo {
public:
    virtual const IConstParamInfo &GetXAxis() const = 0;
    virtual const IConstParamInfo &GetXInfo() const = 0;
    virtual const IConstParamInfo &GetYAxis() const = 0;
    virtual const IConstParamInfo &GetYInfo() const = 0;
    virtual const IConstParamInfo &GetZAxis() const = 0;
    virtual const IConstParamInfo &GetZInfo() const = 0;
    virtual const Math::IBinaryFunction &GetDefaultValue() const = 0;
};

class ISurfaceInfo : public virtual IConstSurfaceInfo, public virtual IObjectInfo {
public:
    // Copy the axis description in; the surface record notifies once.
    virtual void SetXInfo(const IConstParamInfo &info) = 0;
    virtual void SetYInfo(const IConstParamInfo &info) = 0;
    virtual void SetZInfo(const IConstParamInfo &info) = 0;
    // Keeps a clone of the function and notifies.
    virtual void SetDefaultValue(const Math::IBinaryFunction &function) = 0;
    using IObjectInfo::CopyFrom;
    // Name, comment, the three axes and a clone of the source's default; notifies once.
    virtual void CopyFrom(const IConstSurfaceInfo &source) = 0;
};

// A surface's information record. Without a default surface it offers a flat surface at the z
// axis's default (the surface's value), rebuilt after every axis change. A change of any axis
// record is announced as a change of the surface record.
class CSurfaceInfo : public CObjectInfo, public virtual ISurfaceInfo {
public:
    CSurfaceInfo(const char *name, const char *comment);
    CSurfaceInfo(const char *name, const char *comment, const IConstParamInfo &xInfo, const IConstParamInfo &yInfo,
                 const IConstParamInfo &zInfo);
    // The default surface is cloned when the other has one of its own.
    CSurfaceInfo(const CSurfaceInfo &other);
    // Always has a default surface afterwards: a clone of the other's default value.
    explicit CSurfaceInfo(const IConstSurfaceInfo &other);
    CSurfaceInfo &operator=(const CSurfaceInfo &other);
    ~CSurfaceInfo() override;

    const IConstParamInfo &GetXAxis() const override { return m_x; }
    const IConstParamInfo &GetXInfo() const override { return m_x; }
    const IConstParamInfo &GetYAxis() const override { return m_y; }
    const IConstParamInfo &GetYInfo() const override { return m_y; }
    const IConstParamInfo &GetZAxis() const override { return m_z; }
    const IConstParamInfo &GetZInfo() const override { return m_z; }
    const Math::IBinaryFunction &GetDefaultValue() const override;

    // The axis records themselves, for their owner to edit in place.
    CParamInfo &GetXAxisRecord() { return m_x; }
    CParamInfo &GetYAxisRecord() { return m_y; }
    CParamInfo &GetZAxisRecord() { return m_z; }

    void SetXInfo(const IConstParamInfo &info) override { m_x.CopyFrom(info); }
    void SetYInfo(const IConstParamInfo &info) override { m_y.CopyFrom(info); }
    void SetZInfo(const IConstParamInfo &info) override { m_z.CopyFrom(info); }
    void SetDefaultValue(const Math::IBinaryFunction &function) override;
    using CObjectInfo::CopyFrom;
    void CopyFrom(const IConstSurfaceInfo &source) override;

private:
    void ListenToAxes(bool listen);
    void OnAxisChanged();

    CParamInfo m_x;
    CParamInfo m_y;
    CParamInfo m_z;
    Core::TCommand<CSurfaceInfo> m_axisChanged;
    Core::TOwnership<Math::IBinaryFunction> m_default;
    mutable Core::TOwnership<Math::CConstantBinaryFunction> m_fallback;
};

} // namespace Wexel::DataModel::Objects
