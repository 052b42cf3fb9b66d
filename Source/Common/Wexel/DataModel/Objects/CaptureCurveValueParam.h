#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/ValueReadingParam.h"

namespace Wexel::DataModel::Objects {

// A read-only parameter whose value is a curve read at an x parameter's value; it is described by
// a copy of the curve's y axis. Without a curve it reads its record's default.
class CCaptureCurveValueParam : public CValueReadingParam {
public:
    CCaptureCurveValueParam(const IConstCaptureCurve *curve, const IConstCaptureParam *xParam);
    ~CCaptureCurveValueParam() override;

    // Replace one source; null detaches it.
    void ConnectCurve(const IConstCaptureCurve *curve);
    void ConnectXParam(const IConstCaptureParam *xParam);

    double GetValue() const override;
    void Disconnect() override;

protected:
    void CopyInfo() override;

private:
    const IConstCaptureCurve *m_curve = nullptr;
    const IConstCaptureParam *m_xParam = nullptr;
};

} // namespace Wexel::DataModel::Objects
