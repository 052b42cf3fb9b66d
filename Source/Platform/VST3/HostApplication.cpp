/*
 * Gives a plug-in the host's name and makes the messages and attribute lists it asks for.
 */
#include "Platform/VST3/HostApplication.h"

#include "Platform/VST3/HostMessage.h"

namespace Steinberg {
namespace Vst {

tresult PLUGIN_API HostApplication::getName(String128 name) {
    return WriteName(u"", name);
}

tresult HostApplication::WriteName(const char16 *text, String128 name) {
    if (!name)
        return kInvalidArgument;
    int count = 0;
    // The count stops at 127 at the latest, the buffer's last index, so the terminator still fits
    // after a longer name.
    for (; count < 127 && text[count]; ++count)
        name[count] = text[count];
    name[count] = 0;
    return kResultOk;
}

tresult PLUGIN_API HostApplication::createInstance(TUID cid, TUID iid, void **obj) {
    if (!obj)
        return kInvalidArgument;
    *obj = nullptr;
    // The cast to the interface comes before the pointer turns into void *, because the receiver
    // will treat it as exactly that interface.
    if (IMessage::iid.Equals(cid) && IMessage::iid.Equals(iid))
        *obj = static_cast<IMessage *>(new HostMessage);
    else if (IAttributeList::iid.Equals(cid) && IAttributeList::iid.Equals(iid))
        *obj = static_cast<IAttributeList *>(new HostAttributeList);
    return *obj ? kResultOk : kNoInterface;
}

} // namespace Vst
} // namespace Steinberg
