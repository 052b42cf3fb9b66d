#pragma once
// Parameters with a range for the links and proxies to join.

#include "Wexel/DataModel/Objects/CaptureParam.h"

namespace LinkTest {

// A parameter capture object with a range and a value.
class CParam : public Wexel::DataModel::Objects::CCaptureParam {
public:
    CParam(double min, double max, double value = 0.0) {
        GetInfoRecord().SetMin(min);
        GetInfoRecord().SetMax(max);
        SetValue(value);
    }
};

} // namespace LinkTest
