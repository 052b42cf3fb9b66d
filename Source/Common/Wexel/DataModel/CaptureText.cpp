/*
 * Changes the stored text or gesture state first and notifies afterwards, so a listener that reads
 * back sees the new state.
 */
#include "Wexel/DataModel/CaptureText.h"

namespace Wexel::DataModel {

CCaptureText::CCaptureText(const char *text) : m_text(text) {}

CCaptureText::CCaptureText(const CCaptureText &other)
    : Core::IValueChangedEventProvider(), Core::TIConstValue<const char *>(), Core::TIValue<const char *>(),
      Core::IConstCapture(), TIConstCaptureValue<const char *>(), Core::ICapture(), TICaptureValue<const char *>(),
      m_text(other.m_text) {}

void CCaptureText::SetValue(const char *text) {
    m_text.Assign(text, false);
    m_valueChangedEvent.Notify();
}

void CCaptureText::Capture() {
    if (m_captured)
        return;
    // Set before the event, so a listener that calls Capture again returns at the check instead of
    // notifying endlessly.
    m_captured = true;
    m_captureEvent.Notify();
}

void CCaptureText::Release() {
    if (!m_captured)
        return;
    m_captured = false;
    m_releaseEvent.Notify();
}

} // namespace Wexel::DataModel
