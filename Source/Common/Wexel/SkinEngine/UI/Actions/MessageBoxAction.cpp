/*
 * Shows a modal message box built from a skin element's attributes and passes the answer on as a
 * button index. The constructor only reads texts and identifiers, and Connect turns the
 * identifiers into model pointers. Execute then calls Show, stores the index and runs the action
 * linked to it. Without a connection the box still appears, but the answer goes nowhere.
 */
#include "Wexel/SkinEngine/UI/Actions/MessageBoxAction.h"

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/GUI/Dialogs/MessageBox.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeReader.h"

#include <windows.h>

#include <algorithm>
#include <cstring>

namespace Wexel::AppEngine {

namespace {

constexpr CAttributeKeyword kStyleKeywords[] = {{"none", 0}, {"info", 1}, {"error", 2}, {"warning", 3}};
constexpr CAttributeKeyword kCloseButtonKeywords[] = {{"button0", 0}, {"button1", 1}, {"button2", 2}, {"button3", 3}};
constexpr unsigned int kStyleIcons[] = {0, MB_ICONINFORMATION, MB_ICONERROR, MB_ICONWARNING};

std::string MessageBoxText(const CSkinAttributeReader &reader, const std::string &name) {
    const char *value = reader.Text(name.c_str());
    return value ? value : "";
}

} // namespace

CShowMessageBoxAction::CShowMessageBoxAction(const Containers::IConstNamedAttributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    m_style = reader.Keyword("style", kStyleKeywords, 0);
    m_timeout = reader.Int("timeout", -1);
    // Labels count only without a gap: with "button0" and "button2" set, the count is still 1 at
    // index 2, so the box gets one button.
    for (int index = 0; index < 4; ++index) {
        const std::string name = "button" + std::to_string(index);
        if (m_buttonCount == index && reader.Text(name.c_str()))
            m_labels[m_buttonCount++] = MessageBoxText(reader, name);
        m_actionIds[index] = MessageBoxText(reader, name + "_action_id");
    }
    m_closeButton = reader.Keyword("close_button", kCloseButtonKeywords, -1);
    m_resultParamId = MessageBoxText(reader, "result_param_id");
    m_title = MessageBoxText(reader, "title");
    m_message = MessageBoxText(reader, "message");
}

bool CShowMessageBoxAction::Connect(IAppModelConnect &model) {
    Disconnect();
    bool result = true;
    // Resolve stands left of && so that a failed lookup does not stop the later ones.
    for (int index = 0; index < m_buttonCount; ++index)
        result = Resolve(model, m_actionIds[index], "action", m_actions[index]) && result;
    return Resolve(model, m_resultParamId, "writable parameter", m_resultParam) && result;
}

void CShowMessageBoxAction::Disconnect() {
    std::fill(std::begin(m_actions), std::end(m_actions), nullptr);
    m_resultParam = nullptr;
}

int CShowMessageBoxAction::Show() const {
    GUI::CMessageBoxParams params;
    if (m_timeout > 0)
        params.autoCloseSeconds = m_timeout;
    std::string buttons;
    for (int index = 0; index < m_buttonCount; ++index) {
        std::string label = m_labels[index];
        // Line breaks separate the buttons in the joined string ("Yes\nNo" makes two), so one
        // inside a label would add a button.
        std::replace(label.begin(), label.end(), '\n', ' ');
        std::replace(label.begin(), label.end(), '\r', ' ');
        buttons += (index ? "\n" : "") + label;
    }
    std::strncpy(params.customButtons, buttons.c_str(), sizeof params.customButtons - 1);
    const unsigned int type = kStyleIcons[m_style] | GUI::MessageBoxNoResourceStrings;
    const int answer = GUI::ShowTemplateMessageBox(nullptr, m_message.c_str(), m_title.c_str(), type, &params);
    // Custom buttons answer with consecutive ids: with two buttons, MessageBoxCustom1 + 1 gives
    // index 1.
    if (m_buttonCount > 0 && answer >= GUI::MessageBoxCustom1 && answer < GUI::MessageBoxCustom1 + m_buttonCount)
        return answer - GUI::MessageBoxCustom1;
    if (m_buttonCount == 0 && answer == IDOK)
        return 0;
    return m_closeButton;
}

void CShowMessageBoxAction::Execute() {
    const int pressed = Show();
    if (m_resultParam)
        SetCaptured(*m_resultParam, pressed);
    // The close button's index may be -1 or name a button the box lacks; the range and null checks
    // cover both.
    if (pressed >= 0 && pressed < 4 && m_actions[pressed])
        m_actions[pressed]->Execute();
}

} // namespace Wexel::AppEngine
