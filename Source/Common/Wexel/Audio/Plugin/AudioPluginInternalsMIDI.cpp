/*
 * Turns incoming MIDI into bank, program and parameter changes, turns output parameters into
 * control changes, and refreshes the outputs while no audio is running. The MIDI thread selects
 * the bank, notes the program number and raises an atomic flag; a timer or the editor tick later
 * claims that flag and runs the change. The watchdog notices when blocks stop arriving, clears the
 * running flag and then drives the output refresh itself under the processing lock.
 */
#include "Wexel/Audio/DSP/Filter.h"
#include "Wexel/Audio/DSP/MIDI/MIDIEvent.h"
#include "Wexel/Audio/DSP/MIDI/MIDIMessage.h"
#include "Wexel/Audio/Plugin/AudioPluginInternals.h"
#include "Wexel/Core/System/Threads/Thread.h"

namespace Wexel::Audio::Plugin {

namespace {

// Idle time after which the host counts as stopped and the outputs are refreshed by the watchdog.
constexpr int kIdleTimeMs = 1500;
constexpr int kBankSelectMSB = 0;
constexpr int kBankSelectLSB = 32;

} // namespace

bool CAudioPluginInternalsBase::HandleMIDIEvent(const MIDI::IConstMIDIEvent &event, IMIDICCMessage &message) {
    const int kind = MIDI::GetMIDIMessageKind(event);
    const int channel = MIDI::GetMIDIChannel(event);
    const int programChannel = GetDefaultSettings().GetProgramChangeChannel();
    // Channel 0 accepts program changes from every channel, a positive number only from that
    // channel, and a negative one from none.
    const bool accepted = programChannel == 0 || (programChannel > 0 && channel == programChannel);
    if (accepted) {
        if (kind == MIDI::kMIDIControlChange) {
            // Any control change on an accepted channel withdraws a program change that has not
            // run yet.
            m_programChangePending.exchange(0);
            const int controller = MIDI::GetMIDIControllerNumber(event);
            if (controller == kBankSelectMSB || controller == kBankSelectLSB) {
                (controller == kBankSelectMSB ? m_bankMSB : m_bankLSB) = MIDI::GetMIDIControllerValue(event);
                m_bankSelectReceived.exchange(1);
            }
        } else if (kind == MIDI::kMIDIProgramChange) {
            m_programNumber = MIDI::GetMIDIProgramNumber(event);
            int expected = 1;
            // The bank moves only if a bank select came since the last program change. With both
            // halves, MSB 1 and LSB 3 give bank 131; with one half, its value is the bank.
            if (m_bankSelectReceived.compare_exchange_strong(expected, 0)) {
                if (m_bankMSB >= 0 && m_bankLSB >= 0)
                    SetCurrentBank(m_bankMSB * 128 + m_bankLSB);
                else
                    SetCurrentBank(m_bankMSB >= 0 ? m_bankMSB : m_bankLSB);
                m_bankMSB = -1;
                m_bankLSB = -1;
            }
            // Raised after the number and bank are stored, so the thread that claims the flag sees
            // both.
            m_programChangePending.exchange(1);
        }
    }
    // Parameter mapping ignores the program change channel, and bank select controllers reach it
    // too.
    if (!m_inputParams || kind != MIDI::kMIDIControlChange)
        return false;
    message.SetChannel(channel);
    message.SetController(MIDI::GetMIDIControllerNumber(event));
    message.SetValue(MIDI::GetMIDIControllerValue(event));
    m_midiController.ApplyControlChange(message, *m_inputParams);
    return true;
}

int CAudioPluginInternalsBase::GetOutputMIDIValue(int index, double value) const {
    return CMIDIController::ParamValueToControllerValue(m_midiController.GetOutputSettings().GetAt(index),
                                                        GetOutputParamInfos().GetAt(index), value);
}

bool CAudioPluginInternalsBase::GetOutputMIDIEvent(int index, MIDI::IMIDIEvent &event) {
    if (!m_dsp || index < 0 || index >= static_cast<int>(m_outputCCCache.size()))
        return false;
    const IMIDICCSetting &setting = m_midiController.GetOutputSettings().GetAt(index);
    if (!setting.IsMIDIEnabled())
        return false;
    const int value = GetOutputMIDIValue(index, m_dsp->GetOutputParamsValues().GetValue(index));
    // Compared in controller units, so a movement too small to change the controller value sends
    // nothing.
    if (value == m_outputCCCache[index])
        return false;
    m_outputCCCache[index] = value;
    event.SetSize(3);
    unsigned char *data = event.GetData();
    data[0] = 0;
    data[1] = 0;
    data[2] = 0;
    MIDI::SetMIDIMessageKind(event, MIDI::kMIDIControlChange);
    MIDI::SetMIDIChannel(event, setting.GetChannel());
    MIDI::SetMIDIControllerNumber(event, setting.GetNumber());
    MIDI::SetMIDIControllerValue(event, value);
    event.SetTime(0.0);
    return true;
}

void CAudioPluginInternalsBase::RunPendingProgramChange() {
    int expected = 1;
    // Only the caller that swaps 1 for 0 runs the change, so one request is not performed twice.
    if (m_programChangePending.compare_exchange_strong(expected, 0))
        ProgramChange(GetCurrentBank(), m_programNumber);
}

void CAudioPluginInternalsBase::OnProgramChangeTimer() {
    RunPendingProgramChange();
}

void CAudioPluginInternalsBase::OnRefreshTimer() {
    // Custom properties are left out here when the editor tick purges them.
    PurgeInputFactories(!m_settings.customPropertiesOnEditorThread);
}

void CAudioPluginInternalsBase::OnEditorTick() {
    if (m_settings.customPropertiesOnEditorThread) {
        const uint32_t thread = System::GetCurrentThreadID();
        for (int i = 0; i < m_inputCustomProperties.GetCount(); ++i) {
            m_inputCustomProperties[i].SetPurgeThread(thread);
            m_inputCustomProperties[i].PurgeRetired();
        }
    }
    if (m_settings.programChangeOnEditorThread)
        RunPendingProgramChange();
}

void CAudioPluginInternalsBase::OnWatchdog() {
    if (!m_outputCommand || !m_prepared || m_loading)
        return;
    if (m_processed.exchange(false)) {
        m_idleTicks = 0;
    } else if (m_processingLock.value) {
        ++m_idleTicks;
        // At 50 ms a tick, 30 ticks without a block reach 1500 ms. TryLock keeps the watchdog from
        // waiting on a block in progress.
        if (m_idleTicks * kWatchdogPeriodMs >= kIdleTimeMs && m_processingLock.TryLock()) {
            m_idleTicks = 0;
            m_processingLock.value = false;
            m_processingLock.Unlock();
        }
    } else {
        m_idleTicks = 0;
    }
    if (m_processingLock.value || !m_processingLock.TryLock())
        return;
    // Checked again under the lock, as the host may have resumed between the first check and the
    // locking.
    if (m_processingLock.value) {
        m_processingLock.Unlock();
        return;
    }
    // Stands in for one watchdog period of audio: 2400 samples at 48000 Hz.
    AfterProcess(static_cast<int>(m_sampleRate.GetValue() * kWatchdogPeriodMs / 1000.0));
    IdleOutputRefresh();
    m_processingLock.Unlock();
}

void CAudioPluginInternalsBase::IdleOutputRefresh() {
    DSP::IOutputDataSync &clock = GetOutputsRefreshClock();
    if (clock.IsRefreshDue()) {
        clock.ClearCounter();
        ApplySnapshot();
        if (m_dsp) {
            LockDSP();
            m_dsp->UpdateOutputParams();
            // Released before UpdateOutputs, since the output objects lock comes before the DSP
            // lock in the locking order.
            UnlockDSP();
        }
        if (m_outputCommand)
            m_outputCommand->Execute();
        m_refreshPending = !UpdateOutputs(false);
    }
    // Retries a refresh skipped because the output objects were busy, even when the clock is not
    // due.
    if (m_refreshPending)
        m_refreshPending = !UpdateOutputs(false);
}

} // namespace Wexel::Audio::Plugin
