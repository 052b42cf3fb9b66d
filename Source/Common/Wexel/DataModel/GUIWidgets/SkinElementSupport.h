#pragma once

#include "Wexel/DataModel/GUIWidgets/ParamWidgetElementSettings.h"

namespace Wexel::AppEngine {
class CSkinParser;
class CSkinUIElementsHandler;
} // namespace Wexel::AppEngine
namespace Wexel::Containers {
class IConstNamedAttributes;
}
namespace Wexel::Graphics {
class CGraphicResourcesManager;
}
namespace Wexel::GUI {
class CLightWidget;
}
namespace Wexel::DataModel::Controls {
class CParamControl;
class CParamViewer;
} // namespace Wexel::DataModel::Controls

// What the skin elements of the data-bound widgets share: their pictures from the skin's files,
// their exposures ("<id>.<property>" objects of the skin's model), their bindings to the model's
// objects and their place in the current container.

namespace Wexel::DataModel::GUIWidgets {

class CPushableWidgetState;

// The pictures of one element as the skin's files give them: the attribute of the name and state
// suffix, or the nearest shorter one (its file with the missing suffixes inserted, when that file
// exists); its mask file ("_mask") and its mouse mask file ("_mouse_mask"), unless the element
// ignores them. A picture with alpha and no mouse mask file is hit where it is opaque.
class CSkinElementImages : public IElementImageSource {
public:
    CSkinElementImages(AppEngine::CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);

    CImage Load(const char *name, const char *stateSuffix) override;

private:
    const AppEngine::CSkinParser &m_parser;
    Graphics::CGraphicResourcesManager &m_cache;
    const Containers::IConstNamedAttributes &m_attributes;
    const bool m_skipMask;
    const bool m_skipMouseMask;
};

// "<id>.pushed": whether a mouse gesture holds the widget down ("up;down"), read only.
bool ExposePushedState(AppEngine::CSkinUIElementsHandler &handler, CPushableWidgetState &state,
                       const Containers::IConstNamedAttributes &attributes);
// The scale's exposures ("<id>.<prefix>positions_count", ".<prefix>zoom", ".<prefix>offset",
// ".<prefix>reverse") and "<id>.<prefix>value", written and captured through the control, of one
// axis of a pad ("x_", "y_", "x_zoom_" ...; "" for a widget of one parameter); the control counts
// as one of the skin's edit gestures.
bool ExposeAxis(AppEngine::CSkinUIElementsHandler &handler, Controls::CParamControl &control,
                const Containers::IConstNamedAttributes &attributes, const char *prefix);
// The axis' exposures without a prefix, and the pushed state's.
bool ExposeControl(AppEngine::CSkinUIElementsHandler &handler, Controls::CParamControl &control,
                   CPushableWidgetState &state, const Containers::IConstNamedAttributes &attributes);
// The scale's exposures and "<id>.value" of a meter, read only.
bool ExposeMeter(AppEngine::CSkinUIElementsHandler &handler, Controls::CParamViewer &viewer,
                 const Containers::IConstNamedAttributes &attributes);

// The parameter of "param_id", connected once the model is built.
void BindControl(AppEngine::CSkinUIElementsHandler &handler, Controls::CParamControl &control,
                 const Containers::IConstNamedAttributes &attributes);
void BindViewer(AppEngine::CSkinUIElementsHandler &handler, Controls::CParamViewer &viewer,
                const Containers::IConstNamedAttributes &attributes);

// The widget joins the current container at the size its pictures gave, fixed.
bool AddWidget(AppEngine::CSkinUIElementsHandler &handler, GUI::CLightWidget &widget,
               const Containers::IConstNamedAttributes &attributes);

} // namespace Wexel::DataModel::GUIWidgets
