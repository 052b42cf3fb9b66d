#pragma once

#include "Wexel/Core/Events/Capture.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/Connect.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/Objects/StringInfo.h"

namespace Wexel::DataModel::Controls {

// A text widget's read-only binding to a string object: its text (read from the object, no copy
// kept), its information record, and a value-changed event re-notified from the object's. Its
// capture state is the gesture of the string control built on it, which a plain viewer never
// changes. The object is not owned. GUI thread only.
class CBaseStringViewer : public virtual Objects::IConstCaptureString {
public:
    explicit CBaseStringViewer(Objects::IConstCaptureString &string);
    CBaseStringViewer(const CBaseStringViewer &) = delete;
    CBaseStringViewer &operator=(const CBaseStringViewer &) = delete;
    ~CBaseStringViewer() override;

    const char *GetValue() const override { return m_string->GetValue(); }
    Core::IEventProvider &GetValueChangedEventProvider() const override { return m_valueChanged; }
    const Objects::IConstStringInfo &GetInfo() const override { return m_string->GetInfo(); }
    Core::IEventProvider &GetCaptureEvent() const override { return m_ownCapture.GetCaptureEvent(); }
    Core::IEventProvider &GetReleaseEvent() const override { return m_ownCapture.GetReleaseEvent(); }
    bool IsCaptured() const override { return m_ownCapture.IsCaptured(); }

protected:
    // Follows another object from now on; notifies when its text differs from the old one's.
    void ConnectStringViewer(Objects::IConstCaptureString &string);
    Core::CCapture &GetOwnCaptureState() { return m_ownCapture; }

private:
    Objects::IConstCaptureString *m_string;
    Core::CCapture m_ownCapture;
    mutable Core::CEventProvider m_valueChanged;
    Core::TCommand<Core::CEventProvider> m_forward;
};

class CStringViewer : public CBaseStringViewer, public virtual Core::TIConnect<Objects::IConstCaptureString> {
public:
    using CBaseStringViewer::CBaseStringViewer;
    void Connect(Objects::IConstCaptureString &string) override { ConnectStringViewer(string); }
};

// The binding of the editable text widgets: the viewer plus writing, and one gesture per edit
// (its own capture state, forwarded to the object once per gesture).
class CStringControl : public CBaseStringViewer,
                       public virtual Objects::ICaptureString,
                       public virtual Core::TIConnect<Objects::ICaptureString> {
public:
    explicit CStringControl(Objects::ICaptureString &string);

    // The text as given; the object notifies only a real change.
    void SetValue(const char *text) override { m_controlled->SetValue(text); }
    void Capture() override;
    void Release() override;
    void Connect(Objects::ICaptureString &string) override;

    Objects::ICaptureString &GetControlledObject() const { return *m_controlled; }

private:
    Objects::ICaptureString *m_controlled;
};

} // namespace Wexel::DataModel::Controls
