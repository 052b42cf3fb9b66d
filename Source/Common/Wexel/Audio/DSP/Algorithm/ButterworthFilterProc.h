#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadFiltersCascadeProc.h"
#include "Wexel/Core/Containers/DynamicVector.h"

namespace Wexel::Audio::DSP::Algorithm {

// A section cascade (BiquadFiltersCascadeProc) with one set of delay lines per channel: the
// processor of the Butterworth filters and of the distortion core's phase-shift network. Set the
// order with SetOrder (which also sizes the delay lines), design the coefficients, then run
// samples through ProcessSample. Nothing allocates once Prepare has reserved the maximum order.
template <class T> class ButterworthFilterProc : public BiquadFiltersCascadeProc<T> {
    using Base = BiquadFiltersCascadeProc<T>;

public:
    explicit ButterworthFilterProc(int channelsCount = 0, int order = 0) : Base(order) {
        SetChannelsCount(channelsCount);
        Prepare(order);
    }

    // Channel records kept keep their delay lines; new ones start silent.
    void SetChannelsCount(int count) {
        const int old = m_channels.GetCount();
        m_channels.SetSize(count < 0 ? 0 : count, true);
        for (int i = old; i < m_channels.GetCount(); ++i)
            m_channels[i] = ChannelState();
    }
    int GetChannelsCount() const { return m_channels.GetCount(); }

    // Reserves the coefficients and every channel's delay lines for orders up to maxOrder and
    // clears every delay line.
    void Prepare(int maxOrder) {
        Base::Reserve(maxOrder);
        const int count = Base::GetSectionsCount();
        for (int i = 0; i < m_channels.GetCount(); ++i) {
            ChannelState &channel = m_channels[i];
            const int size = maxOrder / 2 > count ? maxOrder / 2 : count;
            if (size > channel.sections.GetCount())
                channel.sections.SetSize(size, false);
            channel.sectionsCount = count;
        }
        ClearStates();
    }

    // The cascade's order set-up, then every channel's delay lines follow the new section count:
    // existing ones are kept, new ones start at zero. A first-order stage that starts running
    // starts from zero too, instead of from the history of its last run.
    void SetOrder(T s) {
        const bool firstOrderRan = Base::UsesFirstOrderStage();
        Base::SetOrder(s);
        const int count = Base::GetSectionsCount();
        const bool clearFirstOrder = Base::UsesFirstOrderStage() && !firstOrderRan;
        for (int i = 0; i < m_channels.GetCount(); ++i) {
            ChannelState &channel = m_channels[i];
            if (count > channel.sections.GetCount())
                channel.sections.SetSize(count, false);
            for (int j = channel.sectionsCount; j < count; ++j)
                channel.sections[j] = BiquadState<T>();
            channel.sectionsCount = count;
            if (clearFirstOrder)
                channel.firstOrder = FirstOrderState<T>();
        }
    }

    void ClearStates() {
        for (int i = 0; i < m_channels.GetCount(); ++i) {
            ChannelState &channel = m_channels[i];
            for (int j = 0; j < channel.sections.GetCount(); ++j)
                channel.sections[j] = BiquadState<T>();
            channel.firstOrder = FirstOrderState<T>();
        }
    }

    // One sample of a channel (below GetChannelsCount()) through the cascade.
    T ProcessSample(int channel, T x) {
        ChannelState &state = m_channels[channel];
        return Base::Process(x, state.sections.GetData(), state.firstOrder);
    }

    // Channels 0 .. GetChannelsCount() - 1 of a frame, in place.
    void ProcessFrame(T *frame) {
        for (int i = 0; i < m_channels.GetCount(); ++i)
            frame[i] = ProcessSample(i, frame[i]);
    }

private:
    struct ChannelState {
        // At least sectionsCount states; those above it keep room for higher orders.
        Core::TDynamicVector<BiquadState<T>, Core::CStepGrowthStrategy, Core::TMemoryCopier> sections;
        // The section count the delay lines were last sized for.
        int sectionsCount = 0;
        FirstOrderState<T> firstOrder;
    };

    Core::TDynamicVector<ChannelState> m_channels;
};

} // namespace Wexel::Audio::DSP::Algorithm
