#pragma once

#include "Wexel/Core/Ownership/RefHolder.h"
#include "Wexel/DataModel/Controls/ParamTextViewer.h"
#include "Wexel/GUI/Controls/TextEditBox.h"

namespace Wexel::DataModel::GUIWidgets {

// A text value seen inside a gesture that its owner holds: reads, writes and events are the
// text's, captures and releases change nothing.
class CTextWithinGesture : public virtual TICaptureValue<const char *> {
public:
    explicit CTextWithinGesture(TICaptureValue<const char *> &text) : m_text(text) {}

    const char *GetValue() const override { return m_text.GetValue(); }
    void SetValue(const char *text) override { m_text.SetValue(text); }
    Core::IEventProvider &GetValueChangedEventProvider() const override {
        return m_text.GetValueChangedEventProvider();
    }
    Core::IEventProvider &GetCaptureEvent() const override { return m_text.GetCaptureEvent(); }
    Core::IEventProvider &GetReleaseEvent() const override { return m_text.GetReleaseEvent(); }
    bool IsCaptured() const override { return m_text.IsCaptured(); }
    void Capture() override {}
    void Release() override {}

private:
    TICaptureValue<const char *> &m_text;
};

// A native edit box over a parameter's text: it shows the value's text and commits typed text on
// Enter and on losing the focus, through the parameter text control it holds. On its own it
// captures the parameter while it has the focus; inside a gesture held by its owner (the fine-edit
// dialog) it leaves capture and release to the owner. The parameter is not owned.
class CGUISysParamTextEditBox : public Core::TRefHolder<Controls::CParamTextControl>,
                                public Core::TRefHolder<CTextWithinGesture>,
                                public GUI::Widgets::CTextEditBoxBase {
public:
    enum EGesture { OwnGesture, OwnersGesture };
    explicit CGUISysParamTextEditBox(Objects::ICaptureParam &param, EGesture gesture = OwnGesture);

    void Connect(Objects::ICaptureParam &param);
    Controls::CParamTextControl &GetTextControl() { return TRefHolder<Controls::CParamTextControl>::GetHeld(); }
};

} // namespace Wexel::DataModel::GUIWidgets
