#pragma once

#include "Platform/VST3/ParameterChanges.h"
#include "Platform/VST3/UnknownImpl.h"

#include <vector>

namespace Steinberg {
namespace Vst {

// The timed points of one parameter within a block, in order of their offsets. Its room is taken
// when it is made; a point beyond it is refused.
class ParameterValueQueue : public TUnknownImpl<IParamValueQueue> {
public:
    explicit ParameterValueQueue(int32 capacity);

    ParamID PLUGIN_API getParameterId() override { return m_id; }
    int32 PLUGIN_API getPointCount() override { return static_cast<int32>(m_count); }
    tresult PLUGIN_API getPoint(int32 index, int32 &sampleOffset, ParamValue &value) override;
    // A point at the offset of an existing one replaces its value; others are kept in offset order.
    tresult PLUGIN_API addPoint(int32 sampleOffset, ParamValue value, int32 &index) override;

    void Reset(ParamID id) {
        m_id = id;
        m_count = 0;
    }

private:
    struct CPoint {
        int32 offset;
        ParamValue value;
    };

    ParamID m_id = kNoParamId;
    std::vector<CPoint> m_points;
    size_t m_count = 0;
};

// The parameter changes of one block: a queue per parameter that changed, up to a number of
// parameters fixed when it is made (a host sizes it to the plug-in's parameter count).
class ParameterChanges : public TUnknownImpl<IParameterChanges> {
public:
    ParameterChanges(int32 maxParameters, int32 pointsPerParameter);
    ~ParameterChanges() override;

    int32 PLUGIN_API getParameterCount() override { return m_used; }
    IParamValueQueue *PLUGIN_API getParameterData(int32 index) override;
    // The queue of the parameter, added when it has none yet; null when every queue is in use.
    IParamValueQueue *PLUGIN_API addParameterData(const ParamID &id, int32 &index) override;

    void Clear() { m_used = 0; }

private:
    std::vector<ParameterValueQueue *> m_queues;
    int32 m_used = 0;
};

} // namespace Vst
} // namespace Steinberg
