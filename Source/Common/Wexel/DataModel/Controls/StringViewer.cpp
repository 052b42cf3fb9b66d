/*
 * Relays a string object's value-changed notifications through the viewer's own event, and turns
 * one edit into one capture and one release on the object. The listener has to sit on the object
 * the viewer currently points at, so rebinding moves the two together. The control keeps a second,
 * writable pointer to that same object.
 */
#include "Wexel/DataModel/Controls/StringViewer.h"

#include <string>

namespace Wexel::DataModel::Controls {

CBaseStringViewer::CBaseStringViewer(Objects::IConstCaptureString &string)
    : m_string(&string), m_forward(&m_valueChanged, &Core::CEventProvider::Notify) {
    m_string->GetValueChangedEventProvider().AddListener(m_forward);
}

CBaseStringViewer::~CBaseStringViewer() {
    m_string->GetValueChangedEventProvider().RemoveListener(m_forward);
}

void CBaseStringViewer::ConnectStringViewer(Objects::IConstCaptureString &string) {
    m_string->GetValueChangedEventProvider().RemoveListener(m_forward);
    // The old text is copied first, so the comparison needs no pointer into the old object. Null
    // and empty differ: null to "" notifies, while "a" to "a" or null to null stays silent.
    const char *oldText = m_string->GetValue();
    const std::string old = oldText ? oldText : "";
    const bool hadText = oldText != nullptr;
    m_string = &string;
    m_string->GetValueChangedEventProvider().AddListener(m_forward);
    const char *newText = m_string->GetValue();
    if (hadText != (newText != nullptr) || (newText && old != newText))
        m_valueChanged.Notify();
}

CStringControl::CStringControl(Objects::ICaptureString &string) : CBaseStringViewer(string), m_controlled(&string) {}

void CStringControl::Capture() {
    // Repeated captures stop here, so the object gets one per gesture.
    if (GetOwnCaptureState().IsCaptured())
        return;
    GetOwnCaptureState().Capture();
    m_controlled->Capture();
}

void CStringControl::Release() {
    if (!GetOwnCaptureState().IsCaptured())
        return;
    GetOwnCaptureState().Release();
    m_controlled->Release();
}

void CStringControl::Connect(Objects::ICaptureString &string) {
    m_controlled = &string;
    ConnectStringViewer(string);
}

} // namespace Wexel::DataModel::Controls
