/*
 * Holds one MIDI mapping, notifies listeners of its changes and converts it to and from a
 * versioned stream. The setters go through Set, which notifies per changed field, whereas
 * DeSerializeFrom writes the fields directly and notifies at most once at the end. Curve and type
 * are numbers in memory but names in the stream, translated by the two tables below. The free
 * functions at the end copy whole lists, one through the notifying setters and the other by silent
 * assignment.
 */
#include "Wexel/Audio/Plugin/MIDICCSetting.h"

#include "Wexel/Core/Serialization/DataStream.h"

#include <cstring>
#include <memory>

namespace Wexel::Audio::Plugin {
namespace {

// The position is the curve number, so the order must stay: "Linear" stands at 6, which is
// kLinearCurve.
const char *const CurveNames[CMIDICCSetting::kCurveCount] = {
    "Log3", "Log2", "Log1", "Log0", "Square Root", "Log", "Linear", "Exp", "Square", "Exp0", "Exp1", "Exp2", "Exp3",
};
const char *const TypeNames[CMIDICCSetting::kTypeCount] = {"CC", "NoteOnOff", "Note"};

// Index of the stored name in the table (exact, case-sensitive), or -1.
template <int N> int FindName(const char *const (&names)[N], const char *name) {
    // A null name ends the loop at once and gives -1.
    for (int i = 0; name && i < N; ++i)
        if (std::strcmp(names[i], name) == 0)
            return i;
    return -1;
}

// Differs from the -1 of an unknown name because DeSerializeFrom treats a missing curve and an
// unknown one differently.
constexpr int AbsentName = -2;

// Reads a text value and looks it up; AbsentName when the stream has none, -1 when it is unknown.
template <int N>
int ReadName(const Serialization::IReadDataStream &stream, const char *key, const char *const (&names)[N]) {
    char *text = nullptr;
    if (!stream.ReadString(key, &text))
        return AbsentName;
    // Frees the stream's text on return; the result is only an index.
    std::unique_ptr<char[]> owned(text);
    return FindName(names, owned.get());
}

} // namespace

// Null for a number outside the table, which SerializeTo takes as a failure.
const char *CMIDICCSetting::GetCurveName(int curve) {
    return curve >= 0 && curve < kCurveCount ? CurveNames[curve] : nullptr;
}

const char *CMIDICCSetting::GetTypeName(int type) {
    return type >= 0 && type < kTypeCount ? TypeNames[type] : nullptr;
}

CMIDICCSetting::CMIDICCSetting(bool automationEnabled)
    : m_automationEnabled(automationEnabled), m_defaultAutomationEnabled(automationEnabled) {}

// The changed event is left out of the list, so the copy gets a fresh one of its own.
CMIDICCSetting::CMIDICCSetting(const CMIDICCSetting &other)
    : IMIDICCSetting(), Serialization::ISerialize(), Serialization::IDeSerialize(), Serialization::ISerializable(),
      m_channel(other.m_channel), m_number(other.m_number), m_midiEnabled(other.m_midiEnabled),
      m_automationEnabled(other.m_automationEnabled), m_defaultAutomationEnabled(other.m_defaultAutomationEnabled),
      m_min(other.m_min), m_max(other.m_max), m_curve(other.m_curve), m_type(other.m_type) {}

CMIDICCSetting::CMIDICCSetting(const IMIDICCSetting &other)
    : m_channel(other.GetChannel()), m_number(other.GetNumber()), m_midiEnabled(other.IsMIDIEnabled()),
      m_automationEnabled(other.IsAutomationEnabled()), m_defaultAutomationEnabled(other.IsAutomationEnabled()),
      m_min(other.GetMin()), m_max(other.GetMax()), m_curve(other.GetCurve()), m_type(other.GetType()) {}

// The changed event is not assigned: the destination keeps its listeners, and they are not told of
// the new values.
CMIDICCSetting &CMIDICCSetting::operator=(const CMIDICCSetting &other) {
    m_channel = other.m_channel;
    m_number = other.m_number;
    m_midiEnabled = other.m_midiEnabled;
    m_automationEnabled = other.m_automationEnabled;
    m_defaultAutomationEnabled = other.m_defaultAutomationEnabled;
    m_min = other.m_min;
    m_max = other.m_max;
    m_curve = other.m_curve;
    m_type = other.m_type;
    return *this;
}

// DeSerializeFrom relies on this to detect a change, so a new stored field must be compared here
// too.
bool CMIDICCSetting::operator==(const CMIDICCSetting &other) const {
    return m_channel == other.m_channel && m_number == other.m_number && m_midiEnabled == other.m_midiEnabled &&
           m_automationEnabled == other.m_automationEnabled && m_min == other.m_min && m_max == other.m_max &&
           m_curve == other.m_curve && m_type == other.m_type;
}

// The field is stored before the event is raised, so listeners read the new value. A NaN never
// equals itself, so setting one notifies each time.
template <class T> void CMIDICCSetting::Set(T &field, T value) {
    if (field == value)
        return;
    field = value;
    m_changed.Notify();
}

void CMIDICCSetting::SetMIDIEnabled(bool enabled) {
    Set(m_midiEnabled, enabled);
}
void CMIDICCSetting::SetType(int type) {
    Set(m_type, type);
}
void CMIDICCSetting::SetChannel(int channel) {
    Set(m_channel, channel);
}
void CMIDICCSetting::SetNumber(int number) {
    Set(m_number, number);
}
void CMIDICCSetting::SetAutomationEnabled(bool enabled) {
    Set(m_automationEnabled, enabled);
}
void CMIDICCSetting::SetCurve(int curve) {
    Set(m_curve, curve);
}
void CMIDICCSetting::SetMin(double min) {
    Set(m_min, min);
}
void CMIDICCSetting::SetMax(double max) {
    Set(m_max, max);
}

bool CMIDICCSetting::SerializeTo(Serialization::IWriteDataStream &stream) const {
    // Each write below is made even when an earlier one failed; the result only gathers the
    // failures.
    bool ok = stream.WriteInt("channel", m_channel);
    // The reader chooses its layout by this number: from 2 on it expects a type, from 3 on the two
    // separate flags.
    ok = stream.WriteInt("version", 3) && ok;
    ok = stream.WriteInt("number", m_number) && ok;
    ok = stream.WriteBool("midiEnabled", m_midiEnabled) && ok;
    ok = stream.WriteBool("automationEnabled", m_automationEnabled) && ok;
    const char *curve = GetCurveName(m_curve);
    // A null name stops the expression before the write, so the entry is skipped and the result
    // becomes false.
    ok = curve && stream.WriteString("curve", curve) && ok;
    ok = stream.WriteDouble("min", m_min) && ok;
    ok = stream.WriteDouble("max", m_max) && ok;
    const char *type = GetTypeName(m_type);
    ok = type && stream.WriteString("type", type) && ok;
    return ok;
}

bool CMIDICCSetting::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    // Kept for the comparison at the end, since the reads below go straight into the fields.
    const CMIDICCSetting before(*this);
    const bool differential = stream.IsDifferential();

    int version = 0;
    bool ok = stream.ReadInt("version", &version);
    ok = stream.ReadInt("channel", &m_channel) && ok;
    ok = stream.ReadInt("number", &m_number) && ok;
    // A differential stream may leave the version out, so it is read by the current names whatever
    // the version says.
    if (version >= 3 || differential) {
        ok = stream.ReadBool("midiEnabled", &m_midiEnabled) && ok;
        ok = stream.ReadBool("automationEnabled", &m_automationEnabled) && ok;
    } else {
        ok = stream.ReadBool("enabled", &m_midiEnabled) && ok;
        // Older full streams have one flag, for MIDI. A setting built with automation on returns
        // to on here, even if it was switched off since.
        m_automationEnabled = m_defaultAutomationEnabled;
    }

    // A differential stream without a curve keeps the one held, as it keeps every other value.
    const int curve = ReadName(stream, "curve", CurveNames);
    // "Exp" gives 7. An unknown name gives 6 in either kind of stream, while a missing one gives 6
    // in a full stream and keeps the held curve in a differential one.
    if (curve >= 0)
        m_curve = curve;
    else if (curve != AbsentName || !differential)
        m_curve = kLinearCurve;
    // Falling back to linear or keeping the held curve still counts as a value not read.
    ok = curve >= 0 && ok;

    ok = stream.ReadDouble("min", &m_min) && ok;
    ok = stream.ReadDouble("max", &m_max) && ok;

    // A version 1 stream is not asked for a type: the held one stays and the result is unaffected.
    if (version >= 2 || differential) {
        const int type = ReadName(stream, "type", TypeNames);
        // A missing name and an unknown one are alike here: the type stays and the result is
        // false.
        if (type >= 0)
            m_type = type;
        ok = type >= 0 && ok;
    }

    // Data equal to what was held raises no event, and several changed fields raise just one.
    if (*this != before)
        m_changed.Notify();
    return ok;
}

void CopyMIDICCSettings(const Containers::IConstVector<IMIDICCSetting> &source,
                        Containers::IVector<IMIDICCSetting> &destination) {
    // With three source settings and five destination ones, the first three are copied and the
    // last two stay as they are.
    const int count = source.GetCount() < destination.GetCount() ? source.GetCount() : destination.GetCount();
    for (int i = 0; i < count; ++i) {
        const IMIDICCSetting &from = source.GetAt(i);
        IMIDICCSetting &to = destination.GetAt(i);
        // Each setter notifies on its own, so one setting can raise up to eight events, and a
        // listener may see it half copied.
        to.SetType(from.GetType());
        to.SetChannel(from.GetChannel());
        to.SetMIDIEnabled(from.IsMIDIEnabled());
        to.SetAutomationEnabled(from.IsAutomationEnabled());
        to.SetNumber(from.GetNumber());
        to.SetCurve(from.GetCurve());
        to.SetMin(from.GetMin());
        to.SetMax(from.GetMax());
    }
}

void CopyMIDICCSettingsFrom(CoreUtilities::TDynamicCollection<CMIDICCSetting, IMIDICCSetting> &destination,
                            const Containers::IConstVector<IMIDICCSetting> &source) {
    const int count = source.GetCount();
    destination.SetSize(count, true);
    // The temporary takes the source's automation flag as its automation default too, and the
    // assignment carries both over.
    for (int i = 0; i < count; ++i)
        destination[i] = CMIDICCSetting(source.GetAt(i));
}

} // namespace Wexel::Audio::Plugin
