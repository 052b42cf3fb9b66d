/*
 * Collects a block's parameter changes in queues that the constructor makes up front. The first
 * m_used queues are in use; addParameterData finds a parameter's queue among them or claims the
 * next, and addPoint keeps its points sorted by offset. Queues are handed out without an added
 * reference, as the list owns them.
 */
#include "Platform/VST3/ParameterChangesImpl.h"

namespace Steinberg {
namespace Vst {

// There is room for at least one point, even when the capacity is zero or less.
ParameterValueQueue::ParameterValueQueue(int32 capacity) : m_points(capacity > 0 ? static_cast<size_t>(capacity) : 1) {}

tresult PLUGIN_API ParameterValueQueue::getPoint(int32 index, int32 &sampleOffset, ParamValue &value) {
    if (index < 0 || static_cast<size_t>(index) >= m_count)
        return kInvalidArgument;
    sampleOffset = m_points[static_cast<size_t>(index)].offset;
    value = m_points[static_cast<size_t>(index)].value;
    return kResultOk;
}

tresult PLUGIN_API ParameterValueQueue::addPoint(int32 sampleOffset, ParamValue value, int32 &index) {
    size_t position = m_count;
    while (position > 0 && m_points[position - 1].offset > sampleOffset)
        --position;
    // A second point at the same offset replaces the value, so offsets stay unique; this works
    // even when the queue is full.
    if (position > 0 && m_points[position - 1].offset == sampleOffset) {
        m_points[position - 1].value = value;
        index = static_cast<int32>(position - 1);
        return kResultOk;
    }
    if (m_count == m_points.size())
        return kResultFalse;
    // Shifts from the back so that no point is overwritten before it is copied. Adding 40 to
    // offsets 0, 32, 64 moves 64 to slot 3 and returns index 2; indices returned earlier for later
    // points are then out of date.
    for (size_t i = m_count; i > position; --i)
        m_points[i] = m_points[i - 1];
    m_points[position] = {sampleOffset, value};
    ++m_count;
    index = static_cast<int32>(position);
    return kResultOk;
}

ParameterChanges::ParameterChanges(int32 maxParameters, int32 pointsPerParameter) {
    for (int32 i = 0; i < maxParameters; ++i)
        m_queues.push_back(new ParameterValueQueue(pointsPerParameter));
}

ParameterChanges::~ParameterChanges() {
    for (ParameterValueQueue *queue : m_queues)
        queue->release();
}

IParamValueQueue *PLUGIN_API ParameterChanges::getParameterData(int32 index) {
    if (index < 0 || index >= m_used)
        return nullptr;
    return m_queues[static_cast<size_t>(index)];
}

IParamValueQueue *PLUGIN_API ParameterChanges::addParameterData(const ParamID &id, int32 &index) {
    for (int32 i = 0; i < m_used; ++i)
        if (m_queues[static_cast<size_t>(i)]->getParameterId() == id) {
            index = i;
            return m_queues[static_cast<size_t>(i)];
        }
    // With every queue claimed, a new parameter gets null and index stays unchanged.
    if (m_used >= static_cast<int32>(m_queues.size()))
        return nullptr;
    index = m_used;
    ParameterValueQueue *queue = m_queues[static_cast<size_t>(m_used++)];
    queue->Reset(id);
    return queue;
}

} // namespace Vst
} // namespace Steinberg
