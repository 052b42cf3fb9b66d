#pragma once

#include "Wexel/Core/Runtime/ObjectsFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"

#include <cstring>
#include <memory>

namespace Wexel::Serialization {

// Told of every object a runtime deserializer creates, before the object's content is read.
template <class T> class ICreationObserver {
public:
    virtual void OnObjectCreated(T *object) = 0;
    virtual ~ICreationObserver() = default;
};

// Reads a polymorphic member written by CTypeSerializer into *target. A target seeded with an
// object of the stored class is read in place; otherwise an object is created through the
// object-factory registry as interface T. The deserializer never deletes an object: the one it
// creates belongs to whoever takes it from the target, and one it replaces stays its owner's.
template <class T> class TRuntimeDeSerializer : public IDeSerialize {
public:
    TRuntimeDeSerializer() : m_target(&m_value) {}
    explicit TRuntimeDeSerializer(T **target, ICreationObserver<T> *observer = nullptr)
        : m_target(target), m_observer(observer) {}
    TRuntimeDeSerializer(const TRuntimeDeSerializer &other)
        : m_target(other.m_target == &other.m_value ? &m_value : other.m_target), m_value(other.m_value),
          m_observer(other.m_observer) {}
    TRuntimeDeSerializer &operator=(const TRuntimeDeSerializer &other) {
        m_target = other.m_target == &other.m_value ? &m_value : other.m_target;
        m_value = other.m_value;
        m_observer = other.m_observer;
        return *this;
    }

    // The object held by the deserializer's own slot.
    T *GetValue() const { return m_value; }

    bool DeSerializeFrom(const IReadDataStream &stream) override {
        if (!m_target)
            return false;
        bool isNull = false;
        if (stream.ReadBool("isNull", &isNull)) {
            if (isNull) {
                *m_target = nullptr;
                return true;
            }
        } else if (!stream.IsDifferential()) {
            return false;
        }

        char *text = nullptr;
        const bool typeRead = stream.ReadString("type", &text);
        const std::unique_ptr<char[]> typeId(text);
        if (!typeRead || !typeId) {
            if (!stream.IsDifferential() || !*m_target)
                return false;
            return ReadPolymorphicContent(stream, (*m_target)->GetTypeID(), **m_target);
        }

        T *current = *m_target;
        if (current) {
            const char *currentType = current->GetTypeID();
            if (currentType && std::strcmp(currentType, typeId.get()) == 0)
                return ReadPolymorphicContent(stream, typeId.get(), *current);
        }

        T *created = Runtime::CreateObjectAs<T>(typeId.get());
        if (!created) {
            *m_target = nullptr;
            return false;
        }
        if (m_observer)
            m_observer->OnObjectCreated(created);
        if (!ReadPolymorphicContent(stream, typeId.get(), *created)) {
            delete created;
            *m_target = nullptr;
            return false;
        }
        *m_target = created;
        return true;
    }

private:
    T **m_target;
    T *m_value = nullptr;
    ICreationObserver<T> *m_observer = nullptr;
};

} // namespace Wexel::Serialization
