/*
 * Writes parameter values as numbered doubles and reads them back through the counted-list
 * helpers, which handle the count while the lambdas here handle one item each. Reading is
 * bracketed by a capture and a release of the whole list.
 */
#include "Wexel/Audio/Plugin/InputParamsSerializer.h"

#include "Wexel/Audio/Plugin/CountedList.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

namespace Wexel::Audio::Plugin {

bool CInputParamsSerializer::SerializeTo(Serialization::IWriteDataStream &stream) const {
    return WriteCountedList(stream, m_params.GetCount(), [&](int i) {
        return stream.WriteDouble(Serialization::ItemName("p", i).c_str(), m_params.GetAt(i).GetValue());
    });
}

bool CInputParamsSerializer::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const int count = m_params.GetCount();
    // The count is taken once, so the same parameters are captured here and released below.
    for (int i = 0; i < count; ++i)
        m_params.GetAt(i).Capture();
    const bool ok = ReadCountedList(stream, count, [&](int i, bool differential) {
        DataModel::Objects::ICaptureParam &param = m_params.GetAt(i);
        double value = 0.0;
        if (stream.ReadDouble(Serialization::ItemName("p", i).c_str(), &value))
            param.SetValue(value);
        else if (!differential)
            param.SetValue(param.GetInfo().GetDefault());
    });
    // The result is held back until here, so a failed read still releases each captured parameter.
    for (int i = 0; i < count; ++i)
        m_params.GetAt(i).Release();
    return ok;
}

} // namespace Wexel::Audio::Plugin
