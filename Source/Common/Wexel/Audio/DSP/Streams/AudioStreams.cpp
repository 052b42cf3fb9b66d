/*
 * Sets up arrays of streams over new, wrapped or borrowed storage and deletes only what was marked
 * as owned. Each constructor turns a negative count into 0, so the loops over m_count need no test
 * of their own.
 */
#include "Wexel/Audio/DSP/Streams/AudioStreams.h"

namespace Wexel::Audio::DSP {

CAudioStreams::CAudioStreams(int count)
    : m_streams(new CAudioStream[count > 0 ? count : 0]), m_count(count > 0 ? count : 0), m_ownsStreams(true) {}

CAudioStreams::CAudioStreams(int count, CAudioStream *streams, bool ownsStreams)
    : m_streams(streams), m_count(streams != nullptr && count > 0 ? count : 0), m_ownsStreams(ownsStreams) {}

CAudioStreams::CAudioStreams(int count, int32_t samplesPerChannel) : CAudioStreams(count) {
    const int32_t samples = samplesPerChannel > 0 ? samplesPerChannel : 0;
    // The trailing parentheses zero the new buffer, and the final true hands it to the stream.
    for (int i = 0; i < m_count; ++i)
        m_streams[i].SetBuffer(new float[samples](), samples, 0, 1, true);
}

CAudioStreams::CAudioStreams(float *const *channelBuffers, int count, int32_t samplesPerChannel)
    : CAudioStreams(channelBuffers != nullptr ? count : 0) {
    // With a null channelBuffers the count is already 0, so the pointer is not read here.
    SetChannelBuffers(channelBuffers, samplesPerChannel);
}

CAudioStreams::~CAudioStreams() {
    if (m_ownsStreams)
        delete[] m_streams;
}

void CAudioStreams::SetChannelBuffers(float *const *channelBuffers, int32_t samplesPerChannel) {
    for (int i = 0; i < m_count; ++i)
        m_streams[i].SetBuffer(channelBuffers[i], samplesPerChannel, 0, 1, false);
}

CAudioStreamToStreams::~CAudioStreamToStreams() {
    if (m_ownsStream)
        delete m_stream;
}

} // namespace Wexel::Audio::DSP
