#include "PluginsFilters/Quarvex/PhaseShiftNetwork.h"

#include "Wexel/Audio/DSP/Algorithm/BiquadDesign.h"

#include <cmath>

namespace PluginsFilters {

void CPhaseShiftNetwork::Setup(int channelsCount) {
    m_processor.SetChannelsCount(channelsCount);
    m_processor.Prepare(MaxOrder);
}

void CPhaseShiftNetwork::Design(double order, double w) {
    if (order == m_order && w == m_angle)
        return;
    m_order = order;
    m_angle = w;
    m_processor.SetOrder(order);
    w = Wexel::Audio::DSP::Algorithm::LimitDesignAngle(w);
    const double sn = std::sin(w);
    const double co = std::cos(w);
    const double step = m_processor.GetAngleStep();
    for (int k = 0; k < m_processor.GetSectionsCount(); ++k) {
        // A second-order allpass centred at w, its bandwidth set by the k-th pole angle.
        const double t = std::sin((k + 0.5) * step) * sn;
        const double d = 1.0 + t;
        Wexel::Audio::DSP::Algorithm::BiquadCoefficients<double> &section = m_processor.GetSection(k);
        section.b0 = (1.0 - t) / d;
        section.b1 = -2.0 * co / d;
        section.b2 = 1.0;
        section.c1 = -section.b1;
        section.c2 = -section.b0;
    }
    if (m_processor.UsesFirstOrderStage()) {
        // A first-order allpass turning by 90 degrees at w; also for an even order on its way to or
        // from an odd one, whose first-order stage runs at a partial weight.
        Wexel::Audio::DSP::Algorithm::FirstOrderCoefficients<double> &first = m_processor.GetFirstOrder();
        first.b1 = 1.0;
        first.b0 = (sn - (co + 1.0)) / (co + sn + 1.0);
        first.c1 = -first.b0;
    }
}

} // namespace PluginsFilters
