#pragma once

#include "Wexel/Core/Ownership/Ownership.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeDeSerializerTester.h"

namespace Wexel::Serialization {

// Reads a stored polymorphic member into a holder that keeps its own copy. An owned object is read
// in place (or replaced when the stored type differs). A borrowed object is never changed: a
// differential update of its content goes into a private clone, and anything else creates a new
// object. The holder owns whatever was read.
//
// A member stored as null leaves the holder as it was, so its users never meet a missing object.
template <class T> class TOwnershipWithCloneTypeDeSerializer : public virtual IDeSerialize {
public:
    explicit TOwnershipWithCloneTypeDeSerializer(Core::TOwnershipWithClone<const T> &holder) : m_holder(&holder) {}

    bool DeSerializeFrom(const IReadDataStream &stream) override {
        T *working = nullptr;
        if (m_holder->IsOwner()) {
            working = const_cast<T *>(m_holder->Get());
        } else {
            CTypeDeSerializerTester tester;
            tester.DeSerializeFrom(stream);
            if (tester.IsContentOnlyUpdate() && m_holder->Get())
                working = m_holder->Get()->Clone();
        }

        TRuntimeDeSerializer<T> reader(&working);
        if (reader.DeSerializeFrom(stream)) {
            if (working)
                m_holder->Set(working, 1);
            return true;
        }
        if (working && working != m_holder->Get())
            delete working;
        return stream.IsDifferential();
    }

private:
    Core::TOwnershipWithClone<const T> *m_holder;
};

} // namespace Wexel::Serialization
