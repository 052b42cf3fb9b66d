#pragma once

#include <vector>

#include "Wexel/Core/Events/Command.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Ownership/RefHolder.h"
#include "Wexel/DataModel/CaptureObject.h"
#include "Wexel/DataModel/CaptureText.h"
#include "Wexel/Graphics/Surface/RGBColor.h"
#include "Wexel/GUI/Controls/ControlFont.h"
#include "Wexel/GUI/Widgets/Widget.h"

struct HBRUSH__;

namespace Wexel::Core {
class IConstCapture;
}

namespace Wexel::Graphics {
class IFont;
}

namespace Wexel::GUI::Widgets {

// A one-line native edit box bound to a text value with capture: it shows the value, writes what
// is typed back into it (at every change, or only on Enter and on losing the focus) and follows
// every change of the value made elsewhere. The value is captured while the box has the focus; each
// Enter ends that gesture and starts a new one. The value must outlive the box. Used by the skin's
// text edit element, the parameter and string edit boxes and the settings dialog.
class CTextEditBoxBase : public CWidget {
public:
    explicit CTextEditBoxBase(DataModel::TICaptureValue<const char *> &value);
    ~CTextEditBoxBase() override;

    bool CreateInParent(IWidget &parent) override;
    void DispatchNativeEvent(const INativeEvent &event) override;
    // Repaints, and writes the value's text into the box when it differs from what the box shows.
    void InvalidateAll() override;

    // Takes effect at the next creation.
    void SetBorder(bool border) { m_border = border; }
    void SetPasswordChar(char character);
    void SetEditable(bool editable);
    void SetLowerCase(bool lowerCase);
    void SetUpperCase(bool upperCase);
    void SetTextColor(const Graphics::CRGBColor &color);
    // The colour behind the characters.
    void SetTextBackgroundColor(const Graphics::CRGBColor &color);
    // The colour of the rest of the box.
    void SetBackgroundColor(const Graphics::CRGBColor &color);
    const Graphics::CRGBColor &GetBackgroundColor() const { return m_backgroundColor; }
    void SetFont(const Graphics::IFont &font);
    // Null when none was set and the box uses no other font; stays owned by the box.
    Graphics::IFont *GetFont();
    // Set (the default): every change the box reports is written into the value; cleared: only
    // Enter and losing the focus write it, once something was typed.
    void SetChangeOnType(bool changeOnType) { m_changeOnType = changeOnType; }
    void SelectAll();
    DataModel::TICaptureValue<const char *> &GetValue() { return *m_value; }
    const Core::IConstCapture *GetCaptureState() const { return m_value; }
    // What the box shows now; valid until the next call.
    const char *GetText();
    // Into the box only; the value follows through the box's change notification when it changes
    // on typing.
    void SetText(const char *text);
    // Notified when Enter is typed, after the text was committed.
    Core::IEventProvider &GetEnterEvent() { return m_enterEvent; }

private:
    void Commit();
    void DeleteBrush();

    DataModel::TICaptureValue<const char *> *m_value;
    Core::TCommand<CTextEditBoxBase> m_valueListener{this, &CTextEditBoxBase::InvalidateAll};
    std::vector<char> m_text;
    bool m_updating = false;
    bool m_changeOnType = true;
    bool m_modified = false;
    Core::CEventProvider m_enterEvent;
    Graphics::CRGBColor m_textColor;
    Graphics::CRGBColor m_backgroundColor;
    Graphics::CRGBColor m_textBackgroundColor;
    HBRUSH__ *m_brush = nullptr;
    CControlFont m_font;
    bool m_border = true;
};

// The edit box with a text value of its own, empty at first.
class CTextEditBox : public Core::TRefHolder<DataModel::CCaptureText>, public CTextEditBoxBase {
public:
    CTextEditBox() : Core::TRefHolder<DataModel::CCaptureText>(""), CTextEditBoxBase(m_held) {}
};

} // namespace Wexel::GUI::Widgets
