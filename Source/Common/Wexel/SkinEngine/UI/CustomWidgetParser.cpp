/*
 * Turns the element of a custom widget into a hosted widget in stages. PreParseElement connects a
 * temporary widget and discards it; OnElementStart makes the lasting one, wraps it, adds it to the
 * tree and queues a CCustomWidgetConnect, which binds it when the link commands run. In both
 * passes a wrapper owns the widget, and a log swapped in for a connection is put back afterwards.
 */
#include "Wexel/SkinEngine/UI/CustomWidgetParser.h"

#include "Wexel/Core/System/MessageLog.h"
#include "Wexel/SkinEngine/Model/SkinModel.h"
#include "Wexel/SkinEngine/Model/SkinModelFactory.h"
#include "Wexel/SkinEngine/UI/CustomWidgetWrapper.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

#include <memory>
#include <string>
#include <utility>

namespace Wexel::AppEngine {

CCustomWidgetParser::CCustomWidgetParser(CSkinUIElementsHandler &handler, const char *name,
                                         std::shared_ptr<const ICustomWidgetFactory> factory)
    : m_handler(handler), m_name(name ? name : ""), m_factory(std::move(factory)) {}

bool CCustomWidgetParser::PreParseElement(const Containers::IConstNamedAttributes &attributes) {
    ICustomWidget *widget = m_factory->Create(attributes);
    if (!widget)
        return false;
    // Deletes the widget on return. It is declared before the connection that is given its
    // address, so it is destroyed after it.
    CCustomWidgetWrapper wrapper(widget);
    Core::IMessageLog *previous = widget->SetMessageLog(nullptr);
    CPreProGuiConnect connection(m_handler.GetModelFactory(), &wrapper);
    // The answer is ignored: this pass succeeds once a widget could be made, even if its Connect
    // fails.
    widget->Connect(connection);
    widget->Disconnect();
    widget->SetMessageLog(previous);
    return true;
}

// A factory that makes no widget leaves the element empty: what the common end pops is pushed
// all the same, so that the elements after it keep their parents.
bool CCustomWidgetParser::OnElementStart(const Containers::IConstNamedAttributes &attributes) {
    m_handler.PushTextAttributes(attributes, false);
    ICustomWidget *widget = m_factory->Create(attributes);
    if (!widget) {
        m_handler.GetLog().AddMessage(Core::IMessageLog::kError,
                                      (std::string("Cannot create custom widget '") + GetName() + "'").c_str(), 0);
        m_handler.PushCurrentContainer();
        return false;
    }
    auto *wrapper = new CCustomWidgetWrapper(widget);
    CSkinModelFactory &modelFactory = m_handler.GetModelFactory();
    // The command keeps a reference to the wrapper, which must therefore still exist when the link
    // commands run.
    modelFactory.AddLinkCommand(new CCustomWidgetConnect(modelFactory, *wrapper));
    int preferredWidth = 0;
    int preferredHeight = 0;
    if (ICustomWidgetGraphics *graphics = widget->GetGraphics()) {
        preferredWidth = graphics->GetWidth();
        preferredHeight = graphics->GetHeight();
    }
    int width = attributes.GetIntValue("width", -1);
    int height = attributes.GetIntValue("height", -1);
    // Here -1 means no size is known. With no width attribute and a preferred 120, the size is 120
    // and the flag passed below is false; if the preferred width is -1 too, the size is 0 and the
    // flag is true. A widget without a graphics part has a preferred 0, so its flag stays false.
    if (width == -1)
        width = preferredWidth;
    if (height == -1)
        height = preferredHeight;
    const Core::C2DSize size(width < 0 ? 0 : width, height < 0 ? 0 : height);
    const bool added = m_handler.AddLightWidget(wrapper, attributes, size, width == -1, height == -1, true, true);
    modelFactory.GetOwnModel().AddDisconnect(*wrapper, false);
    return added;
}

bool CCustomWidgetConnect::Execute() {
    ICustomWidget *widget = m_wrapper.GetCustomWidget();
    if (!widget)
        return false;
    Core::IMessageLog *previous = widget->SetMessageLog(m_owner.GetMessageLog());
    CLinkGuiConnect connection(m_owner, &m_wrapper);
    const bool connected = widget->Connect(connection);
    widget->SetMessageLog(previous);
    return connected;
}

} // namespace Wexel::AppEngine
