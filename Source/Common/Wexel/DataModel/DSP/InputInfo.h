#pragma once

#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::Audio::DSP {

// One input channel of an I/O configuration.
class IInputInfo : public virtual DataModel::IConstObjectInfo {};

class CInputInfo : public DataModel::CObjectInfo, public virtual IInputInfo {
public:
    explicit CInputInfo(const char *name = "In") : DataModel::CObjectInfo(name, nullptr, nullptr) {}
};

} // namespace Wexel::Audio::DSP
