#pragma once

#include "Wexel/DataModel/ObjectInfo.h"

namespace Wexel::Audio::DSP {

// One output channel of an I/O configuration.
class IOutputInfo : public virtual DataModel::IConstObjectInfo {};

class COutputInfo : public DataModel::CObjectInfo, public virtual IOutputInfo {
public:
    explicit COutputInfo(const char *name = "Out") : DataModel::CObjectInfo(name, nullptr, nullptr) {}
};

} // namespace Wexel::Audio::DSP
