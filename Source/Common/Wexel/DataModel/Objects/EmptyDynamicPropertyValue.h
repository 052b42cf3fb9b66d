#pragma once

#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"

namespace Wexel::DataModel::Objects {

// The custom-property value without content: the default value of a custom property. It answers
// only its own class identifier, so any value that does is empty too and equal to it.
class CEmptyDynamicPropertyValue final : public IDynamicPropertyValue {
public:
    static constexpr const char *ClassID = "{161949FE-1A10-44e5-80F6-0B946CA65F5B}";

    const void *GetInterface(const char *interfaceId) const override;
    void *GetInterface(const char *interfaceId) override;
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;
    IDynamicPropertyValue *Clone() const override { return new CEmptyDynamicPropertyValue; }
    bool IsEqual(const IDynamicPropertyValue &other) const override;
};

} // namespace Wexel::DataModel::Objects
