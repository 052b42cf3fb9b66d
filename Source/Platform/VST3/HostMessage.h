#pragma once

#include "Platform/VST3/Messages.h"
#include "Platform/VST3/UnknownImpl.h"

#include <map>
#include <string>
#include <vector>

namespace Steinberg {
namespace Vst {

// Named values of a message: integers, floats, UTF-16 texts and binary blocks. Setting a name
// again replaces its value, whatever its kind; a get of another kind fails.
class HostAttributeList : public TUnknownImpl<IAttributeList> {
public:
    tresult PLUGIN_API setInt(AttrID id, int64 value) override;
    tresult PLUGIN_API getInt(AttrID id, int64 &value) override;
    tresult PLUGIN_API setFloat(AttrID id, double value) override;
    tresult PLUGIN_API getFloat(AttrID id, double &value) override;
    tresult PLUGIN_API setString(AttrID id, const TChar *string) override;
    tresult PLUGIN_API getString(AttrID id, TChar *string, uint32 sizeInBytes) override;
    tresult PLUGIN_API setBinary(AttrID id, const void *data, uint32 sizeInBytes) override;
    tresult PLUGIN_API getBinary(AttrID id, const void *&data, uint32 &sizeInBytes) override;

private:
    struct CValue {
        enum Kind { Integer, Float, String, Binary } kind = Integer;
        int64 integer = 0;
        double number = 0;
        std::u16string text;
        std::vector<char> bytes;
    };

    const CValue *Find(AttrID id, CValue::Kind kind) const;
    // Replaces the name's value, whatever its kind.
    tresult Store(AttrID id, CValue &&value);

    std::map<std::string, CValue> m_values;
};

// A message with its identifier and its own attribute list, made by the host application for a
// component and its controller to send each other.
class HostMessage : public TUnknownImpl<IMessage> {
public:
    HostMessage();

    FIDString PLUGIN_API getMessageID() override;
    void PLUGIN_API setMessageID(FIDString id) override;
    IAttributeList *PLUGIN_API getAttributes() override;

private:
    bool m_hasId = false;
    std::string m_id;
    IPtr<HostAttributeList> m_attributes;
};

} // namespace Vst
} // namespace Steinberg
