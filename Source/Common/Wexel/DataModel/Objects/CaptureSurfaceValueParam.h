#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/ValueReadingParam.h"

namespace Wexel::DataModel::Objects {

// A read-only parameter whose value is a surface read at the values of an x and a y parameter;
// it is described by a copy of the surface's z axis. Without a surface it reads its record's
// default.
class CCaptureSurfaceValueParam : public CValueReadingParam {
public:
    CCaptureSurfaceValueParam(const IConstCaptureSurface *surface, const IConstCaptureParam *xParam,
                              const IConstCaptureParam *yParam);
    ~CCaptureSurfaceValueParam() override;

    // Replace one source; null detaches it.
    void ConnectSurface(const IConstCaptureSurface *surface);
    void ConnectXParam(const IConstCaptureParam *xParam);
    void ConnectYParam(const IConstCaptureParam *yParam);

    double GetValue() const override;
    void Disconnect() override;

protected:
    void CopyInfo() override;

private:
    const IConstCaptureSurface *m_surface = nullptr;
    const IConstCaptureParam *m_xParam = nullptr;
    const IConstCaptureParam *m_yParam = nullptr;
};

} // namespace Wexel::DataModel::Objects
