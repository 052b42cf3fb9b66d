#pragma once

#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"

namespace Wexel::Audio::Plugin {

// Told which object's information record the objects made next belong to, then of each of them.
template <class Object, class IConstInfo>
class TInfoCreationObserver : public Serialization::ICreationObserver<Object> {
public:
    // Null: none.
    virtual void SetInfo(const IConstInfo *info) = 0;
};

} // namespace Wexel::Audio::Plugin
