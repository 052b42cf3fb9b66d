#pragma once

#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureObjectTimeLink.h"

namespace Wexel::DataModel::Objects {

// A parameter that glides to another parameter's value: the target moves linearly from the value
// it has to the source's value over the link's duration, each write limited by the target's own
// range.
class CCaptureParamTimeLink : public TCaptureObjectTimeLink<const IConstCaptureParam, ICaptureParam> {
public:
    CCaptureParamTimeLink(System::ITimerProvider *timerProvider, const IConstCaptureParam *source,
                          ICaptureParam *target);

protected:
    bool Begin() override;
    bool Step(double fraction) override;

private:
    double m_start = 0;
    double m_end = 0;
};

} // namespace Wexel::DataModel::Objects
