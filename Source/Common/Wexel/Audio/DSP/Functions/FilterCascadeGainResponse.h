#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadFiltersCascadeProc.h"
#include "Wexel/Audio/DSP/Functions/BiquadFrequencyResponse.h"
#include "Wexel/Audio/DSP/Functions/MonoQuadFrequencyResponse.h"
#include "Wexel/Core/Containers/DynamicVector.h"
#include "Wexel/Math/Functions/Function.h"

namespace Wexel::Audio::DSP::Functions {

// The magnitude of a whole cascade of second-order sections with an optional first-order (odd)
// stage, over a frequency in hertz: the product of the stages' gains. The Butterworth filters
// plot their processor through it. A new object has no stage and evaluates to 1.
class CFilterCascadeGainResponse : public virtual Math::IFunction {
public:
    static constexpr const char *ClassID = "{72AD14F5-FAB4-49ca-ADF7-1D4E49DA19FF}";

    using CSections = Core::TDynamicVector<CBiquadGain>;

    double Compute(double x) const override;
    CFilterCascadeGainResponse *Clone() const override { return new CFilterCascadeGainResponse(*this); }
    const char *GetTypeID() const override { return ClassID; }
    bool SerializeTo(Serialization::IWriteDataStream &stream) const override;
    bool DeSerializeFrom(const Serialization::IReadDataStream &stream) override;

    int GetSectionsCount() const { return m_sections.GetCount(); }
    CBiquadGain &GetSection(int index) { return m_sections[index]; }
    const CBiquadGain &GetSection(int index) const { return m_sections[index]; }
    void SetSectionsCount(int count) { m_sections.SetSize(count, false); }
    // Room for count sections, so that updates up to that count allocate nothing.
    void Reserve(int count);
    bool UsesOddStage() const { return m_useOddStage; }
    void SetUseOddStage(bool use) { m_useOddStage = use; }
    CMonoQuadGain &GetOddStage() { return m_oddStage; }
    const CMonoQuadGain &GetOddStage() const { return m_oddStage; }

    // 1 / sampleRate (0 for a rate of 0) in the odd stage and every section.
    void SetSampleRate(double sampleRate);
    // Takes the section count and coefficients, the odd flag and (with it) the first-order
    // coefficients of a processor, and the odd stage's inverse sample rate into every section; the
    // fractional weights are not shown. True when anything changed.
    bool UpdateFrom(const Algorithm::BiquadFiltersCascadeProc<double> &cascade);

private:
    CSections m_sections;
    bool m_useOddStage = false;
    CMonoQuadGain m_oddStage;
};

} // namespace Wexel::Audio::DSP::Functions
