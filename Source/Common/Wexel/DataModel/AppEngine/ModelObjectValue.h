#pragma once

namespace Wexel::Runtime {
class IDynamicObject;
}
namespace Wexel::Serialization {
class IReadDataStream;
class IWriteDataStream;
} // namespace Wexel::Serialization

namespace Wexel::AppEngine {

// The value of one model object in a stream, under the object's identifier: a parameter as a double, a string
// as a text, a curve, surface or custom property as a child holding a polymorphic member, and an objects group
// as a child holding one such entry per member.

// Reads the object's value from the entry name. A value that cannot be read becomes the object's default on a
// full stream and stays on a differential one. False only for an object of no kind handled here.
bool DeSerializeDynamicObject(const Serialization::IReadDataStream &stream, const char *name,
                              Runtime::IDynamicObject &object);

// Writes the object's current value under name, by kind; false for an object of no kind handled here.
bool WriteObjectValue(Serialization::IWriteDataStream &stream, const char *name, const Runtime::IDynamicObject &object);

// Each tells whether the object is of its kind and, when it is, writes the current value as a polymorphic
// member under name and puts the write's result into written.
bool SerializeCurveObject(Serialization::IWriteDataStream &stream, const char *name,
                          const Runtime::IDynamicObject &object, bool &written);
bool SerializeSurfaceObject(Serialization::IWriteDataStream &stream, const char *name,
                            const Runtime::IDynamicObject &object, bool &written);
bool SerializeCustomPropertyObject(Serialization::IWriteDataStream &stream, const char *name,
                                   const Runtime::IDynamicObject &object, bool &written);

// The type identifier of the object's first read-only kind among parameter, string, curve, surface, custom
// property and objects group; null for none.
const char *GetObjectTypeID(const Runtime::IDynamicObject &object);

} // namespace Wexel::AppEngine
