/*
 * Moves the value of one model object between the object and a stream entry, choosing the stored
 * form by the interfaces the object offers. Reading and writing test the kinds in the same order,
 * and the first match decides. Reading sets values through the writable interfaces, while writing
 * and the type lookup ask for the read-only ones. Groups pass their members to the group content
 * serializers, and a depth counter used in both directions bounds the nesting.
 */
#include "Wexel/DataModel/AppEngine/ModelObjectValue.h"

#include "Wexel/Core/Runtime/DynamicObject.h"
#include "Wexel/Core/Serialization/DataObjects/MemDataObject.h"
#include "Wexel/Core/Serialization/RuntimeDeSerializer.h"
#include "Wexel/Core/Serialization/TypeSerializer.h"
#include "Wexel/DataModel/AppEngine/ObjectsGroupContent.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/CurveInfo.h"
#include "Wexel/DataModel/Objects/CustomPropertyInfo.h"
#include "Wexel/DataModel/Objects/DynamicPropertyValue.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"
#include "Wexel/DataModel/Objects/StringInfo.h"
#include "Wexel/DataModel/Objects/SurfaceInfo.h"
#include "Wexel/DataModel/ObjectsGroup.h"
#include "Wexel/Math/Functions/BinaryFunction.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::AppEngine {

using namespace DataModel::Objects;
using Runtime::GetInterface;
using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

namespace {

// Groups nested deeper than this are not followed, so that a group holding itself cannot recurse without end.
const int kMaxGroupDepth = 64;
// Kept per thread because each thread follows its own chain of nested groups; one common counter
// would add up unrelated calls.
thread_local int g_groupDepth = 0;

// Holds one nesting level for as long as it lives, so every way out of a scope gives the level
// back. The constructor counts before TooDeep is asked: the outermost group sees 1, the 64th level
// sees 64 and is followed, and the 65th sees 65 and is not.
class CGroupDepth {
public:
    CGroupDepth() { ++g_groupDepth; }
    ~CGroupDepth() { --g_groupDepth; }
    bool TooDeep() const { return g_groupDepth > kMaxGroupDepth; }
};

// Reads a polymorphic member into the capture object of its kind; on a full stream a value that cannot be
// read (or a stored null) puts the default back.
template <class Value, class Capture>
void ReadPolymorphicValue(const IReadDataStream &stream, const char *name, Capture &capture) {
    // Starts as null so that an entry that was found but yielded no object can be told from a
    // value that was read.
    Value *read = nullptr;
    Serialization::TRuntimeDeSerializer<Value> reader(&read);
    if (stream.ReadObject(name, reader) && read)
        capture.SetValue(*read);
    else if (!stream.IsDifferential())
        capture.SetValue(capture.GetInfo().GetDefaultValue());
    // The object read belongs to this function. The capture object receives it by reference only,
    // so SetValue must not keep pointing at it.
    delete read;
}

// For an object of another kind written stays untouched, so a caller can pass the same variable to
// several kinds in turn.
template <class Capture>
bool SerializePolymorphicValue(IWriteDataStream &stream, const char *name, const Runtime::IDynamicObject &object,
                               bool &written) {
    const Capture *capture = GetInterface<Capture>(object);
    if (!capture)
        return false;
    written = stream.WriteObject(name, Serialization::CTypeSerializer(&capture->GetValue()));
    return true;
}

// Whether the stream holds a nested object under name.
bool HoldsObject(const IReadDataStream &stream, const char *name) {
    // The probe accepts any content without reading it, so a false result does not come from a
    // member that failed to read, as it can with the real group reader.
    struct CProbe : Serialization::IDeSerialize {
        bool DeSerializeFrom(const IReadDataStream &) override { return true; }
    } probe;
    return stream.ReadObject(name, probe);
}

} // namespace

bool DeSerializeDynamicObject(const IReadDataStream &stream, const char *name, Runtime::IDynamicObject &object) {
    const bool differential = stream.IsDifferential();
    if (auto *param = GetInterface<ICaptureParam>(object)) {
        double value = 0;
        if (stream.ReadDouble(name, &value))
            param->SetValue(value);
        else if (!differential)
            param->SetValue(param->GetInfo().GetDefault());
        return true;
    }
    if (auto *string = GetInterface<ICaptureString>(object)) {
        // ReadString hands over an array that has to be freed here with delete[]. A stored null
        // text becomes an empty string, not the default.
        char *text = nullptr;
        if (stream.ReadString(name, &text)) {
            string->SetValue(text ? text : "");
            delete[] text;
        } else if (!differential) {
            string->SetValue(string->GetInfo().GetDefaultValue());
        }
        return true;
    }
    if (auto *curve = GetInterface<ICaptureCurve>(object)) {
        ReadPolymorphicValue<Math::IFunction>(stream, name, *curve);
        return true;
    }
    if (auto *surface = GetInterface<ICaptureSurface>(object)) {
        ReadPolymorphicValue<Math::IBinaryFunction>(stream, name, *surface);
        return true;
    }
    if (auto *property = GetInterface<ICaptureCustomProperty>(object)) {
        ReadPolymorphicValue<IDynamicPropertyValue>(stream, name, *property);
        return true;
    }
    if (auto *group = GetInterface<DataModel::IObjectsGroup>(object)) {
        const CGroupDepth depth;
        // Reports the object as handled although nothing is read: a group past the limit keeps the
        // values its members have.
        if (depth.TooDeep())
            return true;
        CObjectsGroupContentDeSerializer content(*group);
        // A group whose entry is missing takes its defaults from a full stream and stays as it is on a
        // differential one; a group whose entry was read keeps what was read, whatever its members were.
        if (!stream.ReadObject(name, content) && !differential && !HoldsObject(stream, name)) {
            // The empty object goes through the same content reader as a stored group, so a
            // missing group needs no separate code for putting defaults back.
            const Serialization::CMemDataObject empty;
            content.DeSerializeFrom(empty);
        }
        return true;
    }
    return false;
}

bool SerializeCurveObject(IWriteDataStream &stream, const char *name, const Runtime::IDynamicObject &object,
                          bool &written) {
    return SerializePolymorphicValue<IConstCaptureCurve>(stream, name, object, written);
}

bool SerializeSurfaceObject(IWriteDataStream &stream, const char *name, const Runtime::IDynamicObject &object,
                            bool &written) {
    return SerializePolymorphicValue<IConstCaptureSurface>(stream, name, object, written);
}

bool SerializeCustomPropertyObject(IWriteDataStream &stream, const char *name, const Runtime::IDynamicObject &object,
                                   bool &written) {
    return SerializePolymorphicValue<IConstCaptureCustomProperty>(stream, name, object, written);
}

bool WriteObjectValue(IWriteDataStream &stream, const char *name, const Runtime::IDynamicObject &object) {
    if (const auto *param = GetInterface<IConstCaptureParam>(object))
        return stream.WriteDouble(name, param->GetValue());
    if (const auto *string = GetInterface<IConstCaptureString>(object)) {
        const char *text = string->GetValue();
        return stream.WriteString(name, text ? text : "");
    }
    bool written = false;
    // A call that recognises its kind returns true and ends the chain even when its write failed.
    // The failure reaches the caller through written, and no other kind is tried under the same
    // name.
    if (SerializeCurveObject(stream, name, object, written) || SerializeSurfaceObject(stream, name, object, written) ||
        SerializeCustomPropertyObject(stream, name, object, written))
        return written;
    if (const auto *group = GetInterface<DataModel::IConstObjectsGroup>(object)) {
        const CGroupDepth depth;
        // A group past the limit is refused before anything is written under name. The level stays
        // counted while the content serializer runs, so groups written from inside it see a higher
        // depth.
        return !depth.TooDeep() && stream.WriteObject(name, CObjectsGroupContentSerializer(*group));
    }
    return false;
}

const char *GetObjectTypeID(const Runtime::IDynamicObject &object) {
    // The order matches the tests in WriteObjectValue and has to stay that way: an object offering
    // both the parameter and the string interface is written as a double, so the parameter's
    // identifier must be the one returned.
    const Runtime::IRTTypeInfo *kinds[] = {
        Runtime::TTypeInfo<IConstCaptureParam>::GetInstance(),
        Runtime::TTypeInfo<IConstCaptureString>::GetInstance(),
        Runtime::TTypeInfo<IConstCaptureCurve>::GetInstance(),
        Runtime::TTypeInfo<IConstCaptureSurface>::GetInstance(),
        Runtime::TTypeInfo<IConstCaptureCustomProperty>::GetInstance(),
        Runtime::TTypeInfo<DataModel::IConstObjectsGroup>::GetInstance(),
    };
    for (const Runtime::IRTTypeInfo *kind : kinds)
        if (object.GetInterface(kind->GetTypeID()))
            return kind->GetTypeID();
    return nullptr;
}

} // namespace Wexel::AppEngine
