#pragma once

#include "Wexel/Audio/DSP/Algorithm/BiquadFiltersCascadeProc.h"
#include "Wexel/Audio/DSP/Algorithm/DoubleLanes.h"
#include "Wexel/Audio/DSP/Algorithm/PerFrameDriver.h"
#include "Wexel/Core/Containers/DynamicVector.h"

#include <array>
#include <type_traits>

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

    // A block without parameter changes through the cascade, as ProcessFrame would run it frame by
    // frame (through RunFrameBlock), with the coefficients and delay lines in locals: one channel,
    // or two side by side in one register. False, with nothing run, for other channel layouts and
    // for cascades of more than MaxSteadySections sections.
    bool ProcessSteadyBlock(const CFrameBlock &block) {
        if constexpr (std::is_same_v<T, double>) {
            const int channels = m_channels.GetCount();
            if (block.inputsCount != channels || block.outputsCount != channels)
                return false;
            if (channels == 1)
                return DispatchSteady<double>(block);
            if (channels == 2)
                return DispatchSteady<DoubleLanes>(block);
        }
        static_cast<void>(block);
        return false;
    }

    static constexpr int MaxSteadySections = 4;

private:
    // The cascade's shape as Base::Process runs it, fixed at compile time: Count sections, the last
    // one blended with the dry value when LastWeighted, then the first-order stage blended when
    // FirstOrder. V is double for one channel, DoubleLanes for two.
    template <class V, int Count, bool LastWeighted, bool FirstOrder> struct SSteadyCascade {
        std::array<BiquadCoefficients<V>, Count> sections;
        std::array<BiquadState<V>, Count> states;
        FirstOrderCoefficients<V> firstOrder;
        FirstOrderState<V> firstOrderState;
        V lastWeight, lastRest, firstOrderWeight, firstOrderRest;

        V Step(V x) {
            constexpr int full = LastWeighted ? Count - 1 : Count;
            for (int j = 0; j < full; ++j)
                x = RunBiquad(sections[j], states[j], x);
            if constexpr (LastWeighted)
                x = RunBiquad(sections[Count - 1], states[Count - 1], lastWeight * x) + lastRest * x;
            if constexpr (FirstOrder)
                x = RunFirstOrder(firstOrder, firstOrderState, firstOrderWeight * x) + firstOrderRest * x;
            return x;
        }
    };

    template <class V> bool DispatchSteady(const CFrameBlock &block) {
        const int count = Base::GetSectionsCount();
        const bool lastWeighted = Base::GetLastSectionWeight() != 0 && count > 0;
        const bool firstOrder = Base::GetFirstOrderWeight() != 0;
        switch (count) {
        case 0:
            return DispatchSteady<V, 0>(block, false, firstOrder);
        case 1:
            return DispatchSteady<V, 1>(block, lastWeighted, firstOrder);
        case 2:
            return DispatchSteady<V, 2>(block, lastWeighted, firstOrder);
        case 3:
            return DispatchSteady<V, 3>(block, lastWeighted, firstOrder);
        case 4:
            return DispatchSteady<V, 4>(block, lastWeighted, firstOrder);
        default:
            return false;
        }
    }
    template <class V, int Count> bool DispatchSteady(const CFrameBlock &block, bool lastWeighted, bool firstOrder) {
        if (lastWeighted) {
            if constexpr (Count > 0) {
                if (firstOrder)
                    RunSteady<V, Count, true, true>(block);
                else
                    RunSteady<V, Count, true, false>(block);
            }
        } else if (firstOrder) {
            RunSteady<V, Count, false, true>(block);
        } else {
            RunSteady<V, Count, false, false>(block);
        }
        return true;
    }

    template <class V, int Count, bool LastWeighted, bool FirstOrder> void RunSteady(const CFrameBlock &block) {
        constexpr bool Pair = std::is_same_v<V, DoubleLanes>;
        ChannelState &low = m_channels[0];
        ChannelState &high = m_channels[Pair ? 1 : 0];
        SSteadyCascade<V, Count, LastWeighted, FirstOrder> cascade;
        for (int j = 0; j < Count; ++j) {
            if constexpr (Pair) {
                cascade.sections[j] = BroadcastPair(Base::GetSection(j));
                cascade.states[j] = JoinPair(low.sections[j], high.sections[j]);
            } else {
                cascade.sections[j] = Base::GetSection(j);
                cascade.states[j] = low.sections[j];
            }
        }
        if constexpr (Pair) {
            cascade.firstOrder = BroadcastPair(Base::GetFirstOrder());
            cascade.firstOrderState = JoinPair(low.firstOrder, high.firstOrder);
        } else {
            cascade.firstOrder = Base::GetFirstOrder();
            cascade.firstOrderState = low.firstOrder;
        }
        const T lastWeight = Base::GetLastSectionWeight();
        const T firstOrderWeight = Base::GetFirstOrderWeight();
        cascade.lastWeight = EachLane<V>(lastWeight);
        cascade.lastRest = EachLane<V>(1 - lastWeight);
        cascade.firstOrderWeight = EachLane<V>(firstOrderWeight);
        cascade.firstOrderRest = EachLane<V>(1 - firstOrderWeight);

        T frame[2];
        RunFrameBlock<T, Pair ? 2 : 1, Pair ? 2 : 1>(block, frame, [&cascade](T *f) {
            if constexpr (Pair) {
                const DoubleLanes y = cascade.Step(DoubleLanes{f[0], f[1]});
                f[0] = y[0];
                f[1] = y[1];
            } else {
                f[0] = cascade.Step(f[0]);
            }
        });

        for (int j = 0; j < Count; ++j) {
            if constexpr (Pair)
                SplitPair(cascade.states[j], low.sections[j], high.sections[j]);
            else
                low.sections[j] = cascade.states[j];
        }
        if constexpr (Pair)
            SplitPair(cascade.firstOrderState, low.firstOrder, high.firstOrder);
        else
            low.firstOrder = cascade.firstOrderState;
    }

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
