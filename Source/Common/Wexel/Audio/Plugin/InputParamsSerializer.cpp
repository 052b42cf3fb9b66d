#include "Wexel/Audio/Plugin/InputParamsSerializer.h"

#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/ItemNames.h"
#include "Wexel/DataModel/Objects/ParamInfo.h"

#include <cstdint>

namespace Wexel::Audio::Plugin {

bool CInputParamsSerializer::SerializeTo(Serialization::IWriteDataStream &stream) const {
    const int count = m_params.GetCount();
    if (count == 0)
        return true;
    bool ok = stream.WriteInt("count", count);
    for (int i = 0; i < count; ++i)
        ok = stream.WriteDouble(Serialization::ItemName("p", i).c_str(), m_params.GetAt(i).GetValue()) && ok;
    return ok;
}

bool CInputParamsSerializer::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    const int count = m_params.GetCount();
    if (count == 0)
        return true;
    std::int32_t storedCount = 0;
    const bool hasCount = stream.ReadInt("count", &storedCount);
    const bool differential = stream.IsDifferential();
    for (int i = 0; i < count; ++i)
        m_params.GetAt(i).Capture();
    for (int i = 0; i < count; ++i) {
        DataModel::Objects::ICaptureParam &param = m_params.GetAt(i);
        double value = 0.0;
        if (stream.ReadDouble(Serialization::ItemName("p", i).c_str(), &value))
            param.SetValue(value);
        else if (!differential)
            param.SetValue(param.GetInfo().GetDefault());
    }
    for (int i = 0; i < count; ++i)
        m_params.GetAt(i).Release();
    return hasCount || differential;
}

} // namespace Wexel::Audio::Plugin
