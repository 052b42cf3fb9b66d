// The WINDOW element of the elements handler: a generic window with its style, the controller that
// opens it and what it holds when it is first shown, its shared attributes and properties, and its
// content, a plain box widget named after the window ("<id>.content").
#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/GUI/LightWidgets/LightWidget.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"
#include "Wexel/GUI/Windows/Window.h"
#include "Wexel/SkinEngine/Attributes/SkinAttributeKeywords.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Wexel/SkinEngine/UI/SkinUIWidgetProperties.h"
#include "Wexel/SkinEngine/UI/WindowController.h"

#include <string>

namespace Wexel::AppEngine {

namespace {

// Makes a window's native window with its owner when run: the host of a light widget, a native
// widget or a window.
template <class Owner> class TOpenWindowCommand : public Core::ICommand {
public:
    TOpenWindowCommand(GUI::IChildCreate &window, Owner &owner) : m_window(window), m_owner(owner) {}
    void Execute() override;

private:
    GUI::IChildCreate &m_window;
    Owner &m_owner;
};

template <> void TOpenWindowCommand<GUI::ILightWidget>::Execute() {
    m_window.CreateChildCell(m_owner);
}
template <> void TOpenWindowCommand<GUI::IWidget>::Execute() {
    m_window.CreateChildObject(m_owner);
}
template <> void TOpenWindowCommand<GUI::IWindow>::Execute() {
    m_window.CreateChild(m_owner);
}

// The attributes of a window's content: the window's own, named "<id>.content", without those that
// belong to the window (its display, visibility, opacity and position), and taking the mouse.
Containers::CNamedAttributes ContentAttributes(const Containers::IConstNamedAttributes &attributes) {
    Containers::CNamedAttributes content(&attributes);
    const char *id = attributes.GetValue("id");
    if (id && *id)
        content.SetValue("id", (std::string(id) + ".content").c_str());
    for (const char *name : {"display", "visible", "opacity", "h_position", "v_position"})
        content.Remove(name);
    content.SetValue("mouse_sensitive", "true");
    return content;
}

// The window of WINDOW and WEXML_WINDOW, with its content made by the element's own step.
template <class Content>
bool AddSkinWindow(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes,
                   Content content) {
    handler.PushTextAttributes(attributes, true);
    auto *window = new GUI::CGenericWindow();
    window->SetHideOnClose(true);
    handler.ApplyWindowStyleAttributes(*window, attributes);
    const bool added = handler.AddWindow(window, attributes);
    const bool built = content(ContentAttributes(attributes));
    if (auto *controller = dynamic_cast<CWindowController *>(handler.GetCurrentOpenList()))
        controller->SetContent(handler.GetNativeParent());
    return added && built;
}

} // namespace

void CSkinUIElementsHandler::QueueOpenWindow(GUI::IWindow *window) {
    auto *creator = dynamic_cast<GUI::IChildCreate *>(window);
    if (m_modelOnly || !creator)
        return;
    Core::ICommand *command = nullptr;
    if (GUI::ILightWidget *light = GetLightParent())
        command = new TOpenWindowCommand<GUI::ILightWidget>(*creator, *light);
    else if (GUI::IWidget *native = GetNativeParent())
        command = new TOpenWindowCommand<GUI::IWidget>(*creator, *native);
    else if (GUI::IWindow *top = GetTopWindow())
        command = new TOpenWindowCommand<GUI::IWindow>(*creator, *top);
    if (command)
        GetCurrentOpenList()->AddOpenCommand(creator, command);
}

// Inside a window no layout cell is current: its content starts a layout tree of its own.
bool CSkinUIElementsHandler::AddWindow(GUI::IWindow *window, const Attributes &attributes) {
    const bool applied = ApplyWindowAttributes(*window, attributes);
    m_layoutCells.push_back(nullptr);
    if (!window->GetHandle()) {
        QueueOpenWindow(window);
        m_skinUI.AddWindow(window);
    }
    m_containers.push_back({window, nullptr, nullptr, false});
    return applied;
}

bool CSkinUIElementsHandler::ApplyWindowStyleAttributes(GUI::CGenericWindow &window, const Attributes &attributes) {
    window.SetFlags(ReadWindowStyle(CSkinAttributeReader(attributes)));
    return true;
}

bool CSkinUIElementsHandler::ApplyWindowAttributes(GUI::IWindow &window, const Attributes &attributes) {
    const CSkinAttributeReader reader(attributes);
    auto *controller = new CWindowController(&window);
    m_modelFactory.GetOwnModel().AddDisconnect(*controller, true);
    if (reader.Text("visible")) {
        const bool visible = reader.IsNotFalse("visible");
        if (visible)
            controller->PrepareShow();
        window.Show(visible);
        window.SetOwnerDisabled(visible && controller->IsModal());
    }
    if (reader.Text("modal")) {
        const bool modal = reader.IsTrue("modal");
        if (modal) {
            window.Show(false);
            window.SetOwnerDisabled(false);
        }
        controller->SetModal(modal);
    }
    bool result = m_modelFactory.ApplyEnabledAttribute(window, attributes, nullptr);
    ApplyOpacityAttribute(window, attributes);
    window.SetTitle(reader.Text("title") ? reader.Text("title") : "");
    if (window.IsShown())
        AddPostOpenCommand(new CShowWindowCommand(*controller));
    Core::C2DPoint position = window.GetPosition();
    if (reader.HasText("h_position"))
        position.x = reader.Int("h_position", position.x);
    if (reader.HasText("v_position"))
        position.y = reader.Int("v_position", position.y);
    window.SetPosition(position);
    controller->SetCentring(!reader.HasText("h_position"), !reader.HasText("v_position"));
    if (!m_modelOnly)
        PushOpenList(controller);
    return ExposeWindowProperties(m_modelFactory, window, *controller, attributes) && result;
}

bool CSkinUIElementsHandler::BeginWindow(const Attributes &attributes) {
    return AddSkinWindow(*this, attributes, [this](const Attributes &content) { return BeginWidget(content); });
}

// A WINDOW whose content is a sub-skin; a sub-skin that fails still leaves the window.
bool CSkinUIElementsHandler::BeginWexmlWindow(const Attributes &attributes) {
    return AddSkinWindow(*this, attributes, [this](const Attributes &content) { return BeginWexmlWidget(content); });
}

bool CSkinUIElementsHandler::PreParseWexmlWindow(const Attributes &attributes) {
    return PreParseWexmlWidget(ContentAttributes(attributes));
}

// The content's entries, then the window's.
bool CSkinUIElementsHandler::EndWindow() {
    if (!m_modelOnly)
        PopOpenList();
    PopContainer();
    PopElementState();
    PopContainer();
    PopElementState();
    return true;
}

} // namespace Wexel::AppEngine
