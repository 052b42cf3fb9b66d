/*
 * Keeps a native Edit control and a captured text value in step in both directions. Typed text
 * travels from the window messages through GetText into the value; a change of the value comes
 * back through m_valueListener to InvalidateAll, which rewrites the window only when the two texts
 * differ. Two flags hold this together: m_updating stops the way back from re-entering itself, and
 * m_modified tells Commit whether typed text is waiting. The focus messages put a capture of the
 * value around the whole edit.
 */
#include "Wexel/GUI/Controls/TextEditBox.h"

#include <windows.h>

#include <cstring>

#include "Wexel/GUI/Controls/NativeControl.h"
#include "Wexel/GUI/Events/Event.h"
#include "Wexel/GUI/Native/CommonControls.h"
#include "Wexel/GUI/Native/NativeWindow.h"
#include "Wexel/GUI/Native/SystemServices.h"
#include "Wexel/Graphics/Resources/Cursor.h"
#include "Wexel/GUI/Native/SystemCursors.h"

namespace Wexel::GUI::Widgets {
namespace {

// Texts compared byte for byte; a null text equals only a null text.
bool SameEditText(const char *a, const char *b) {
    // strcmp needs two real strings, so with a null on either side the pointers decide: null
    // against "" is false, null against null is true.
    if (!a || !b)
        return a == b;
    return std::strcmp(a, b) == 0;
}

} // namespace

CTextEditBoxBase::CTextEditBoxBase(DataModel::TICaptureValue<const char *> &value)
    : m_value(&value), m_textColor(GetSystemColorOf(0)), m_backgroundColor(GetSystemColorOf(1)),
      m_textBackgroundColor(GetSystemColorOf(1)) {
    m_value->GetValueChangedEventProvider().AddListener(m_valueListener);
    CCursor beam(GetSystemCursorHandle(CursorIBeam), false);
    SetCursor(&beam);
    CWidget::SetSize(Core::C2DSize(75, 23));
}

CTextEditBoxBase::~CTextEditBoxBase() {
    m_value->GetValueChangedEventProvider().RemoveListener(m_valueListener);
    DeleteBrush();
}

bool CTextEditBoxBase::CreateInParent(IWidget &parent) {
    IsolationAwareInitCommonControls();
    // Visible only when the widget is shown: CreateControl adds WS_VISIBLE then.
    if (!CreateControl(m_border ? WS_EX_CLIENTEDGE : 0, "Edit", nullptr, WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL,
                       &parent))
        return false;
    // A new Edit control draws with the system font until it gets WM_SETFONT, so a font chosen
    // before creation is sent here, or else the stock GUI font.
    if (HFONT font = m_font.GetHandle())
        SendMessageA(m_handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    else
        SetStockGUIFont(m_handle);
    SetTabStop(true);
    SendMessageA(m_handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(m_value->GetValue()));
    return IsCreated();
}

void CTextEditBoxBase::SetPasswordChar(char character) {
    // The cast keeps a character above 127 from being sign-extended: '\xB7' is sent as 183. Zero
    // makes the control show what is typed. The setting lives only in the window, so it is made
    // after creation.
    SendMessageA(m_handle, EM_SETPASSWORDCHAR, static_cast<unsigned char>(character), 0);
}

void CTextEditBoxBase::SetEditable(bool editable) {
    // The message asks for read-only, the opposite of editable, hence the swapped values.
    SendMessageA(m_handle, EM_SETREADONLY, editable ? 0 : 1, 0);
}

void CTextEditBoxBase::SetLowerCase(bool lowerCase) {
    SetWindowStyleBits(m_handle, ES_LOWERCASE, lowerCase);
}

void CTextEditBoxBase::SetUpperCase(bool upperCase) {
    SetWindowStyleBits(m_handle, ES_UPPERCASE, upperCase);
}

void CTextEditBoxBase::SetTextColor(const Graphics::CRGBColor &color) {
    if (ToColorRef(color) == ToColorRef(m_textColor))
        return;
    m_textColor = color;
    InvalidateAll();
}

void CTextEditBoxBase::SetTextBackgroundColor(const Graphics::CRGBColor &color) {
    if (ToColorRef(color) == ToColorRef(m_textBackgroundColor))
        return;
    m_textBackgroundColor = color;
    InvalidateAll();
}

void CTextEditBoxBase::SetBackgroundColor(const Graphics::CRGBColor &color) {
    if (ToColorRef(color) == ToColorRef(m_backgroundColor))
        return;
    m_backgroundColor = color;
    // The brush still has the old colour; dropping it makes the next colour message build one from
    // the new m_backgroundColor.
    DeleteBrush();
    InvalidateAll();
}

void CTextEditBoxBase::SetFont(const Graphics::IFont &font) {
    m_font.Set(m_handle, font);
}

Graphics::IFont *CTextEditBoxBase::GetFont() {
    return m_font.Get(m_handle);
}

void CTextEditBoxBase::SelectAll() {
    // For the value "abc" this selects positions 0 to 3. A null value leaves the selection as it
    // is.
    if (const char *text = m_value->GetValue())
        SendMessageA(m_handle, EM_SETSEL, 0, static_cast<LPARAM>(std::strlen(text)));
}

const char *CTextEditBoxBase::GetText() {
    const LRESULT length = SendMessageA(m_handle, WM_GETTEXTLENGTH, 0, 0);
    // The reported length leaves out the terminator, while WM_GETTEXT wants the buffer size with
    // it: "abc" gives 3, so 4 bytes. The size is at least 1, so writing element 0 is valid even
    // for an empty box.
    const size_t size = static_cast<size_t>(length > 0 ? length : 0) + 1;
    if (m_text.size() != size)
        m_text.assign(size, '\0');
    // If WM_GETTEXT copies nothing, the result is an empty string and not the text of the previous
    // call.
    m_text[0] = '\0';
    SendMessageA(m_handle, WM_GETTEXT, size, reinterpret_cast<LPARAM>(m_text.data()));
    return m_text.data();
}

void CTextEditBoxBase::SetText(const char *text) {
    SendMessageA(m_handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

void CTextEditBoxBase::Commit() {
    if (!m_modified)
        return;
    // Cleared before SetValue, because the listeners it runs may delete the box or come back into
    // Commit.
    m_modified = false;
    m_value->SetValue(GetText());
}

void CTextEditBoxBase::DeleteBrush() {
    if (m_brush)
        DeleteObject(m_brush);
    // Null is what the colour messages test before creating a brush, and it makes a second call
    // harmless.
    m_brush = nullptr;
}

void CTextEditBoxBase::InvalidateAll() {
    CWidgetRoot::InvalidateAll();
    // WM_SETTEXT makes the control report a change, which can set the value and lead back here;
    // the flag ends that loop after one pass.
    if (m_updating)
        return;
    m_updating = true;
    const char *value = m_value->GetValue();
    // WM_SETTEXT also moves the caret to the start, so rewriting an equal text would disturb the
    // user at each typed character.
    if (!SameEditText(GetText(), value))
        SendMessageA(m_handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
    m_updating = false;
}

// Committing, the value's capture and release and the Enter event run listeners that may delete
// the box (IObject).
void CTextEditBoxBase::DispatchNativeEvent(const INativeEvent &event) {
    // The scope is on the stack, so it can still be asked once the box itself is gone.
    const Core::CDeletionWatch::CScope alive(m_deletionWatch);
    switch (event.GetMessageId()) {
    case WM_SETFOCUS:
        m_value->Capture();
        if (!alive.IsDeleted())
            CWidget::DispatchNativeEvent(event);
        event.SetResult(0);
        return;
    case WM_KILLFOCUS:
        // The text is written before the release, so that it still belongs to the gesture begun
        // when the focus came.
        Commit();
        if (alive.IsDeleted())
            return;
        m_value->Release();
        if (alive.IsDeleted())
            return;
        break;
    case WM_PAINT:
        CWidget::DispatchNativeEvent(event);
        DeleteBrush();
        return;
    case WM_CHAR:
        switch (event.GetWParam()) {
        // Enter and Tab are not passed to the base handler; a single-line Edit answers such
        // characters with a beep.
        case '\r':
            Commit();
            if (alive.IsDeleted())
                return;
            m_value->Release();
            if (alive.IsDeleted())
                return;
            m_value->Capture();
            if (alive.IsDeleted())
                return;
            m_enterEvent.Notify();
            if (alive.IsDeleted())
                return;
            event.SetResult(0);
            break;
        case '\t':
            event.SetResult(0);
            break;
        default:
            // Ctrl+C copies and changes nothing.
            m_modified = event.GetWParam() != 3;
            CWidget::DispatchNativeEvent(event);
            if (alive.IsDeleted())
                return;
            break;
        }
        // Only the base version, which leaves the text alone. This class's own InvalidateAll would
        // put the value's old text back over what is being typed when the value changes only on
        // Enter.
        CWidgetRoot::InvalidateAll();
        return;
    case ReflectedCommand:
        // With "ab" shown and c typed, the value becomes "abc", and InvalidateAll then finds equal
        // texts and writes nothing. m_modified stays set, so losing the focus commits the same
        // text once more.
        if (GetCommandCode(event) == EN_UPDATE && m_changeOnType) {
            m_value->SetValue(GetText());
            if (alive.IsDeleted())
                return;
        }
        break;
    // An edit box that is read-only or disabled asks for its colours with the static message, so
    // both are answered alike. A message about another control gets 0.
    case ReflectedCtlColorEdit:
    case ReflectedCtlColorStatic: {
        if (reinterpret_cast<HWND>(event.GetLParam()) != m_handle) {
            event.SetResult(0);
            return;
        }
        if (HDC dc = reinterpret_cast<HDC>(event.GetWParam())) {
            ::SetTextColor(dc, ToColorRef(m_textColor));
            SetBkColor(dc, ToColorRef(m_textBackgroundColor));
        }
        // Made on demand and kept for later requests. The system does not delete a brush returned
        // here, so the box has to.
        if (!m_brush)
            m_brush = CreateSolidBrush(ToColorRef(m_backgroundColor));
        event.SetResult(reinterpret_cast<LRESULT>(m_brush));
        return;
    }
    default:
        break;
    }
    CWidget::DispatchNativeEvent(event);
}

} // namespace Wexel::GUI::Widgets
