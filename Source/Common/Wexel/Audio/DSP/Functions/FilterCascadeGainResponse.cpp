/*
 * Plots a filter cascade as one gain curve by multiplying the gains of its sections and, when in
 * use, its first-order stage. UpdateFrom mirrors a running processor into the curve and reports
 * whether the plot has to change. The odd stage also holds the inverse sample rate for the whole
 * cascade, so SetSampleRate has to come before UpdateFrom for the sections to get the right rate.
 */
#include "Wexel/Audio/DSP/Functions/FilterCascadeGainResponse.h"

#include "Wexel/Core/Runtime/StaticFactory.h"
#include "Wexel/Core/Serialization/DataStream.h"
#include "Wexel/Core/Serialization/VectorSerializer.h"

namespace Wexel::Audio::DSP::Functions {

double CFilterCascadeGainResponse::Compute(double x) const {
    double g = m_useOddStage ? m_oddStage.Compute(x) : 1.0;
    for (int i = 0; i < m_sections.GetCount(); ++i)
        g *= m_sections[i].Compute(x);
    return g;
}

bool CFilterCascadeGainResponse::SerializeTo(Serialization::IWriteDataStream &stream) const {
    bool ok = stream.WriteObject("biquads", Serialization::TVectorSerializer<CSections>(m_sections, "filter"));
    ok = stream.WriteBool("useOddStage", m_useOddStage) && ok;
    // The odd stage is written even while unused, which keeps its inverse sample rate in the
    // stream.
    return stream.WriteObject("oddFilter", m_oddStage) && ok;
}

bool CFilterCascadeGainResponse::DeSerializeFrom(const Serialization::IReadDataStream &stream) {
    Serialization::TDynamicVectorDeSerializer<CSections> sections(m_sections, "filter");
    bool ok = stream.ReadObject("biquads", sections);
    bool useOddStage = false;
    if (stream.ReadBool("useOddStage", &useOddStage)) {
        m_useOddStage = useOddStage;
    } else {
        ok = false;
        if (!stream.IsDifferential())
            m_useOddStage = false;
    }
    ok = stream.ReadObject("oddFilter", m_oddStage) && ok;
    return ok || stream.IsDifferential();
}

void CFilterCascadeGainResponse::Reserve(int count) {
    const int current = m_sections.GetCount();
    if (count <= m_sections.GetCapacity())
        return;
    // Growing and then shrinking leaves the section count as it was. The gain in room relies on
    // SetSize keeping its storage when it shrinks.
    m_sections.SetSize(count, false);
    m_sections.SetSize(current, false);
}

void CFilterCascadeGainResponse::SetSampleRate(double sampleRate) {
    const double inverse = sampleRate != 0 ? 1 / sampleRate : 0;
    m_oddStage.SetInvSampleRate(inverse);
    for (int i = 0; i < m_sections.GetCount(); ++i)
        m_sections[i].SetInvSampleRate(inverse);
}

bool CFilterCascadeGainResponse::UpdateFrom(const Algorithm::BiquadFiltersCascadeProc<double> &cascade) {
    const int count = cascade.GetSectionsCount();
    bool changed = count != m_sections.GetCount();
    m_sections.SetSize(count, false);
    // Sections added by SetSize just above have not seen SetSampleRate, so the rate comes from the
    // odd stage, which exists even with no sections.
    const double inverse = m_oddStage.GetInvSampleRate();
    for (int i = 0; i < count; ++i) {
        CBiquadGain &section = m_sections[i];
        if (section.GetInvSampleRate() != inverse) {
            section.SetInvSampleRate(inverse);
            changed = true;
        }
        // The update stands left of || so that it still copies the coefficients once changed is
        // true.
        changed = section.UpdateCoefficients(cascade.GetSection(i)) || changed;
    }
    if (cascade.IsOdd() != m_useOddStage) {
        m_useOddStage = cascade.IsOdd();
        changed = true;
    }
    // While the stage is off, its old coefficients stay and do not count as a change, since
    // Compute ignores them.
    if (m_useOddStage)
        changed = m_oddStage.UpdateCoefficients(cascade.GetFirstOrder()) || changed;
    return changed;
}

} // namespace Wexel::Audio::DSP::Functions

template struct Wexel::Runtime::TStaticFactory<Wexel::Audio::DSP::Functions::CFilterCascadeGainResponse,
                                               Wexel::Math::IFunction>;
