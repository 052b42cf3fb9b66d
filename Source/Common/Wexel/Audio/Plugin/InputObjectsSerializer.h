#pragma once

#include "Wexel/Audio/Plugin/CaptureObjectFactories.h"
#include "Wexel/Audio/Plugin/CountedList.h"
#include "Wexel/Audio/Plugin/InfoCreationObserver.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeDeSerializerTester.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace Wexel::Audio::Plugin {

// The plug-in's input curves, surfaces or custom properties in its state: "count", then each value
// as a polymorphic object "obj0", "obj1"..., written from a copy of the current value.
template <class Factories> class TInputObjectsSerializer : public virtual Serialization::ISerialize {
public:
    explicit TInputObjectsSerializer(const Factories &factories) : m_factories(factories) {}

    // Writes nothing when there are no objects of the kind.
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override {
        return WriteCountedList(stream, m_factories.GetCount(), [&](int i) {
            const std::unique_ptr<Object> value(m_factories.GetAt(i).CreateValue());
            const Serialization::CTypeSerializer serializer(value.get());
            return stream.WriteObject(Serialization::ItemName("obj", i).c_str(), serializer);
        });
    }

private:
    using Object = std::remove_pointer_t<typename Factories::Factory::Copy>;

    const Factories &m_factories;
};

// Reads what TInputObjectsSerializer wrote. An object stored with its type is created through the
// object-factory registry; a differential stream may update the content of a copy of the current
// value without naming a type. An object that cannot be read keeps the current value in a
// differential stream and resets it to a copy of its default otherwise. The observer, when given,
// is told each object's record and sees every object made (created, copied or the default's copy)
// before its content is read.
template <class Factories> class TInputObjectsDeSerializer : public virtual Serialization::IDeSerialize {
public:
    using Factory = typename Factories::Factory;
    using Object = std::remove_pointer_t<typename Factory::Copy>;
    using Info = std::remove_cv_t<std::remove_reference_t<decltype(std::declval<Factory &>().GetInfo())>>;
    using Observer = TInfoCreationObserver<Object, Info>;

    TInputObjectsDeSerializer(Factories &factories, Observer *observer = nullptr)
        : m_factories(factories), m_observer(observer) {}

    // False only when a full stream has no "count".
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override {
        return ReadCountedList(stream, m_factories.GetCount(), [&](int i, bool differential) {
            ReadObject(stream, differential, m_factories[i], Serialization::ItemName("obj", i));
        });
    }

private:
    void ReadObject(const Serialization::IReadDataStream &stream, bool differential, Factory &factory,
                    const std::string &name) {
        Serialization::CTypeDeSerializerTester tester;
        stream.ReadObject(name.c_str(), tester);
        if (m_observer)
            m_observer->SetInfo(&factory.GetInfo());
        Object *seed = tester.IsContentOnlyUpdate() ? factory.CreateValue() : nullptr;
        if (seed && m_observer)
            m_observer->OnObjectCreated(seed);
        Object *target = seed;
        Serialization::TRuntimeDeSerializer<Object> reader(&target, m_observer);
        if (!stream.ReadObject(name.c_str(), reader)) {
            if (target != seed)
                delete target;
            target = seed;
            if (!differential) {
                delete seed;
                seed = nullptr;
                target = Factory::Kind::CopyOf(&Factory::Kind::GetDefault(factory.GetInfo()));
                if (target && m_observer)
                    m_observer->OnObjectCreated(target);
            }
        } else if (target != seed) {
            delete seed;
        }
        if (target)
            factory.SetOwnedValue(target);
    }

    Factories &m_factories;
    Observer *m_observer;
};

} // namespace Wexel::Audio::Plugin
