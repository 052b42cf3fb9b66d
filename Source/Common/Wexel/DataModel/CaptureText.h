#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"

namespace Wexel::DataModel {

// A text that is itself a writable capture value: the stored text behind a text box, a text
// light widget or a tooltip. It keeps its own copy of the text, notifies on every SetValue, equal
// text or not, and keeps its edit gesture with its own events. It wraps no owner and carries no
// information record. Used on one thread; no lock.
class CCaptureText : public virtual TICaptureValue<const char *> {
public:
    // Null gives the empty text.
    explicit CCaptureText(const char *text = nullptr);
    // The text only: no listener is copied and the copy is released.
    CCaptureText(const CCaptureText &other);
    CCaptureText &operator=(const CCaptureText &) = delete;

    // Never null; valid until the next SetValue.
    const char *GetValue() const override { return m_text.GetCString(); }
    // Null stores the empty text.
    void SetValue(const char *text) override;
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChangedEvent; }

    void Capture() override;
    void Release() override;
    bool IsCaptured() const override { return m_captured; }
    Core::IEventProvider &GetCaptureEvent() const override { return m_captureEvent; }
    Core::IEventProvider &GetReleaseEvent() const override { return m_releaseEvent; }

private:
    Core::CString m_text;
    mutable Core::CEventProvider m_valueChangedEvent;
    mutable Core::CEventProvider m_captureEvent;
    mutable Core::CEventProvider m_releaseEvent;
    bool m_captured = false;
};

} // namespace Wexel::DataModel
