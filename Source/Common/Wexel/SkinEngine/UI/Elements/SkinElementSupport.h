#pragma once

#include "Wexel/DataModel/GUIWidgets/ParamWidgetElementSettings.h"

#include <string>

namespace Wexel::Containers {
class IConstNamedAttributes;
}
namespace Wexel::GUI {
class CLightWidget;
}
namespace Wexel::DataModel::Controls {
class CParamControl;
class CParamViewer;
class ICurveViewer;
class IParamViewerConfig;
class ISurfaceViewer;
} // namespace Wexel::DataModel::Controls
namespace Wexel::DataModel::GUIWidgets {
class CPushableWidgetState;
}

// What the skin elements of the data-bound widgets share: their pictures from the skin's files,
// their exposures ("<id>.<property>" objects of the skin's model), their bindings to the model's
// objects and their place in the current container.

namespace Wexel::AppEngine {

class CSkinUIElementsHandler;

// The pictures of one element's states as the skin's files give them, with their mask files
// (CSkinUIElementsHandler::LoadElementImage over the name and the state's suffix).
class CSkinElementImages : public DataModel::GUIWidgets::IElementImageSource {
public:
    CSkinElementImages(CSkinUIElementsHandler &handler, const Containers::IConstNamedAttributes &attributes);

    CImage Load(const char *name, const char *stateSuffix) override;

private:
    CSkinUIElementsHandler &m_handler;
    const Containers::IConstNamedAttributes &m_attributes;
};

// "<id>.pushed": whether a mouse gesture holds the widget down ("up;down"), read only.
bool ExposePushedState(CSkinUIElementsHandler &handler, DataModel::GUIWidgets::CPushableWidgetState &state,
                       const Containers::IConstNamedAttributes &attributes);
// The exposures of an axis configuration behind the prefix: "<id>.<prefix>positions_count",
// ".<prefix>zoom" (up to the attribute "<prefix>max_zoom"), ".<prefix>offset" and, for a
// configuration that can be reversed, ".<prefix>reverse". Every one is tried.
bool ExposeScale(CSkinUIElementsHandler &handler, DataModel::Controls::IParamViewerConfig &config,
                 const Containers::IConstNamedAttributes &attributes, const std::string &prefix);
// A curve binding's: its axes' behind the prefix and "x_" or "y_" ("<id>.x_curve.x_zoom" for the
// prefix "x_curve."), then "<id>.<prefix>orientation", writable ("horizontal;vertical").
bool ExposeCurveViewer(CSkinUIElementsHandler &handler, DataModel::Controls::ICurveViewer &viewer,
                       const Containers::IConstNamedAttributes &attributes, const char *prefix);
// A surface binding's: its axes' behind "x_", "y_" and "z_".
bool ExposeSurfaceViewer(CSkinUIElementsHandler &handler, DataModel::Controls::ISurfaceViewer &viewer,
                         const Containers::IConstNamedAttributes &attributes);
// The scale's exposures ("<id>.<prefix>positions_count", ".<prefix>zoom", ".<prefix>offset",
// ".<prefix>reverse") and "<id>.<prefix>value", written and captured through the control, of one
// axis of a pad ("x_", "y_", "x_zoom_" ...; "" for a widget of one parameter); the control counts
// as one of the skin's edit gestures.
bool ExposeAxis(CSkinUIElementsHandler &handler, DataModel::Controls::CParamControl &control,
                const Containers::IConstNamedAttributes &attributes, const char *prefix);
// The axis' exposures without a prefix, and the pushed state's.
bool ExposeControl(CSkinUIElementsHandler &handler, DataModel::Controls::CParamControl &control,
                   DataModel::GUIWidgets::CPushableWidgetState &state,
                   const Containers::IConstNamedAttributes &attributes);
// The scale's exposures and "<id>.value" of a meter, read only.
bool ExposeMeter(CSkinUIElementsHandler &handler, DataModel::Controls::CParamViewer &viewer,
                 const Containers::IConstNamedAttributes &attributes);

// The parameter of "param_id", connected once the model is built.
void BindControl(CSkinUIElementsHandler &handler, DataModel::Controls::CParamControl &control,
                 const Containers::IConstNamedAttributes &attributes);
void BindViewer(CSkinUIElementsHandler &handler, DataModel::Controls::CParamViewer &viewer,
                const Containers::IConstNamedAttributes &attributes);

// The widget joins the current container at the size its pictures gave, fixed.
bool AddWidget(CSkinUIElementsHandler &handler, GUI::CLightWidget &widget,
               const Containers::IConstNamedAttributes &attributes);

} // namespace Wexel::AppEngine
