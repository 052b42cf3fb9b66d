#pragma once

#include "Wexel/Core/Containers/DynamicCollection.h"
#include "Wexel/Core/Containers/Vector.h"
#include "Wexel/Core/Serialization/Serializable.h"
#include "Wexel/Core/System/Sync/MTEventProvider.h"

namespace Wexel::Audio::Plugin {

// How one plug-in parameter is tied to MIDI and to host automation: whether it follows (an input)
// or sends (an output) MIDI messages, on which channel (0 any, 1 to 16) and controller (0 to 127),
// through which response law (curve 0 to 12, 6 linear) and between which two parameter values;
// type 0 is a control change, 1 a note on/off, 2 a note. Setters do not check ranges and notify
// the changed event only when the value changes.
class IMIDICCSetting {
public:
    virtual void SetMIDIEnabled(bool enabled) = 0;
    virtual bool IsMIDIEnabled() const = 0;
    virtual int GetType() const = 0;
    virtual void SetType(int type) = 0;
    virtual int GetChannel() const = 0;
    virtual void SetChannel(int channel) = 0;
    virtual int GetNumber() const = 0;
    virtual void SetNumber(int number) = 0;
    virtual void SetAutomationEnabled(bool enabled) = 0;
    virtual bool IsAutomationEnabled() const = 0;
    virtual int GetCurve() const = 0;
    virtual void SetCurve(int curve) = 0;
    virtual double GetMin() const = 0;
    virtual void SetMin(double min) = 0;
    virtual double GetMax() const = 0;
    virtual void SetMax(double max) = 0;
    // Thread-safe: listeners run on the thread that made the change.
    virtual Core::IEventProvider &GetChangedEvent() = 0;
    virtual ~IMIDICCSetting() = default;
};

// One MIDI control mapping, stored in the plug-in state and the global settings. The fields are
// single words that the MIDI thread reads without a lock while the editor writes them.
class CMIDICCSetting : public virtual IMIDICCSetting, public virtual Serialization::ISerializable {
public:
    // Curve and type values as stored: "Linear" is curve 6, "CC" type 0.
    static constexpr int kCurveCount = 13;
    static constexpr int kLinearCurve = 6;
    static constexpr int kTypeCount = 3;
    static const char *GetCurveName(int curve);
    static const char *GetTypeName(int type);

    // The automation default is what data of the formats without an automation flag read as.
    explicit CMIDICCSetting(bool automationEnabled = false);
    // Copies never notify; a copy starts without listeners.
    CMIDICCSetting(const CMIDICCSetting &other);
    // The eight values the interface shows; the automation default becomes the source's flag.
    explicit CMIDICCSetting(const IMIDICCSetting &other);
    CMIDICCSetting &operator=(const CMIDICCSetting &other);

    // Channel, number, both flags, range, curve and type; the automation default is not compared.
    bool operator==(const CMIDICCSetting &other) const;
    bool operator!=(const CMIDICCSetting &other) const { return !(*this == other); }

    void SetMIDIEnabled(bool enabled) override;
    bool IsMIDIEnabled() const override { return m_midiEnabled; }
    int GetType() const override { return m_type; }
    void SetType(int type) override;
    int GetChannel() const override { return m_channel; }
    void SetChannel(int channel) override;
    int GetNumber() const override { return m_number; }
    void SetNumber(int number) override;
    void SetAutomationEnabled(bool enabled) override;
    bool IsAutomationEnabled() const override { return m_automationEnabled; }
    int GetCurve() const override { return m_curve; }
    void SetCurve(int curve) override;
    double GetMin() const override { return m_min; }
    void SetMin(double min) override;
    double GetMax() const override { return m_max; }
    void SetMax(double max) override;
    Core::IEventProvider &GetChangedEvent() override { return m_changed; }

    // "channel", "version" (3), "number", "midiEnabled", "automationEnabled", "curve" and "type" by
    // name, "min", "max"; false when the curve or type is outside its table (that value is left out).
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    // Reads the three format versions; an unknown curve name, or a missing one outside a
    // differential stream, reads as "Linear"; an unknown type name keeps the type. True only when every value was read; notifies once when
    // anything changed.
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

private:
    template <class T> void Set(T &field, T value);

    int m_channel = 0;
    int m_number = 0;
    bool m_midiEnabled = false;
    bool m_automationEnabled;
    bool m_defaultAutomationEnabled;
    double m_min = 0.0;
    double m_max = 0.0;
    int m_curve = kLinearCurve;
    int m_type = 0;
    System::CMTEventProvider m_changed;
};

// For the settings both vectors hold (the smaller count), gives the destination the source's
// type, channel, MIDI flag, automation flag, controller number, curve, minimum and maximum through
// its setters, so that each changed setting notifies. Neither vector changes size.
void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting> &source,
                        Containers::IVector<IMIDICCSetting> &destination);

// The destination becomes a copy of the source: as many settings (made with the automation
// default off), each with the eight values the source's shows. Nothing is notified.
void CopyMIDICCSettingsFrom(CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> &destination,
                            const Containers::IConstVector<IMIDICCSetting> &source);

} // namespace Wexel::Audio::Plugin
