/*
 * Records which marks of a polymorphic member a differential stream holds, from which
 * IsContentOnlyUpdate draws its answer.
 */
#include "Wexel/Core/Serialization/TypeDeSerializerTester.h"

#include "Wexel/Core/Serialization/DataStream.h"

namespace Wexel::Serialization {

bool CTypeDeSerializerTester::DeSerializeFrom(const IReadDataStream &stream) {
    m_differential = stream.IsDifferential();
    m_tested = true;
    if (!m_differential)
        return true;
    m_nullPresent = stream.ReadBool("isNull", &m_nullValue);
    char *type = nullptr;
    m_typePresent = stream.ReadString("type", &type);
    // Only the presence of the name counts, so its text is released here.
    delete[] type;
    return true;
}

} // namespace Wexel::Serialization
