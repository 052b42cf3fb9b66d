#pragma once

#include "Platform/VST3/Messages.h"
#include "Platform/VST3/UnknownImpl.h"

namespace Steinberg {
namespace Vst {

// The host object handed to a plug-in's initialize: the host's name, and the messages and
// attribute lists it makes for the plug-in. A host names itself by overriding getName.
class HostApplication : public TUnknownImpl<IHostApplication> {
public:
    // An empty name.
    tresult PLUGIN_API getName(String128 name) override;
    // A HostMessage for IMessage, a HostAttributeList for IAttributeList (class and interface
    // identifier alike); kNoInterface otherwise.
    tresult PLUGIN_API createInstance(TUID cid, TUID iid, void **obj) override;

protected:
    // Writes a name into the 128-unit buffer, cut to 127 units and terminated.
    static tresult WriteName(const char16 *text, String128 name);
};

} // namespace Vst
} // namespace Steinberg
