#pragma once

#include <cstdint>

namespace Wexel {
namespace Audio {
namespace MIDI {

// A short MIDI message stamped with its position in samples from the start of the current block.
class IConstMIDIEvent {
public:
    virtual int32_t GetSize() const = 0;
    // The message bytes, status byte first; null when the event holds no data.
    virtual const unsigned char *GetData() const = 0;
    virtual double GetTime() const = 0;
    virtual ~IConstMIDIEvent() {}
};

class IMIDIEvent : public virtual IConstMIDIEvent {
public:
    using IConstMIDIEvent::GetData;

    virtual void SetSize(int32_t size) = 0;
    virtual unsigned char *GetData() = 0;
    virtual void SetTime(double time) = 0;
};

// A channel message of up to four bytes, stored in the event; copies are plain values.
class CMIDIEvent : public IMIDIEvent {
public:
    static constexpr int32_t kMaxSize = 4;

    CMIDIEvent();
    explicit CMIDIEvent(const IConstMIDIEvent &other);
    CMIDIEvent(const CMIDIEvent &other) = default;
    CMIDIEvent &operator=(const CMIDIEvent &other) = default;

    int32_t GetSize() const override { return m_size; }
    const unsigned char *GetData() const override { return m_data; }
    double GetTime() const override { return m_time; }

    // Sizes are kept within the four stored bytes.
    void SetSize(int32_t size) override;
    unsigned char *GetData() override { return m_data; }
    void SetTime(double time) override { m_time = time; }

private:
    unsigned char m_data[kMaxSize];
    int32_t m_size;
    double m_time;
};

} // namespace MIDI
} // namespace Audio
} // namespace Wexel
