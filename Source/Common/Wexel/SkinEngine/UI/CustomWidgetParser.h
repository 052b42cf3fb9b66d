#pragma once

#include "Wexel/Core/Containers/String.h"
#include "Wexel/Core/Events/Command.h"
#include "Wexel/SkinEngine/Model/CustomActionType.h"
#include "Wexel/SkinEngine/UI/CustomWidget.h"

#include <memory>

namespace Wexel::AppEngine {

class CCustomWidgetWrapper;
class CSkinModelFactory;
class CSkinUIElementsHandler;

// The element of one registered custom widget type. In the pre-parse pass a throw-away widget is
// connected with its messages suppressed, so that the identifiers it looks up are marked used; in
// the full pass the widget is made, hosted in a wrapper added to the tree like any light widget,
// and connected once the model is built.
class CCustomWidgetParser {
public:
    // The factory is shared with the handlers of the skin's collection items.
    CCustomWidgetParser(CSkinUIElementsHandler &handler, const char *name,
                        std::shared_ptr<const ICustomWidgetFactory> factory);
    CCustomWidgetParser(const CCustomWidgetParser &) = delete;
    CCustomWidgetParser &operator=(const CCustomWidgetParser &) = delete;

    const char *GetName() const { return m_name.GetCString(); }
    const std::shared_ptr<const ICustomWidgetFactory> &GetFactory() const { return m_factory; }
    bool PreParseElement(const Containers::IConstNamedAttributes &attributes);
    bool OnElementStart(const Containers::IConstNamedAttributes &attributes);

private:
    CSkinUIElementsHandler &m_handler;
    Core::CString m_name;
    std::shared_ptr<const ICustomWidgetFactory> m_factory;
};

// The link-stage connection of a hosted custom widget, with the factory's log in place for its
// duration; false without a widget.
class CCustomWidgetConnect : public Core::TIReturnCommand<bool> {
public:
    CCustomWidgetConnect(CSkinModelFactory &owner, CCustomWidgetWrapper &wrapper)
        : m_owner(owner), m_wrapper(wrapper) {}
    bool Execute() override;

private:
    CSkinModelFactory &m_owner;
    CCustomWidgetWrapper &m_wrapper;
};

} // namespace Wexel::AppEngine
