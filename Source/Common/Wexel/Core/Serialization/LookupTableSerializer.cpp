/*
 * Selects the stream's float or double call by overload on the table's value type, so the
 * templates in the header store and read the range bounds in the table's own precision.
 */
#include "Wexel/Core/Serialization/LookupTableSerializer.h"

namespace Wexel::Serialization {
namespace LookupTableDetail {

bool WriteRangeValue(IWriteDataStream &stream, const char *name, float value) {
    return stream.WriteFloat(name, value);
}

bool WriteRangeValue(IWriteDataStream &stream, const char *name, double value) {
    return stream.WriteDouble(name, value);
}

bool ReadRangeValue(const IReadDataStream &stream, const char *name, float *value) {
    return stream.ReadFloat(name, value);
}

bool ReadRangeValue(const IReadDataStream &stream, const char *name, double *value) {
    return stream.ReadDouble(name, value);
}

} // namespace LookupTableDetail
} // namespace Wexel::Serialization
