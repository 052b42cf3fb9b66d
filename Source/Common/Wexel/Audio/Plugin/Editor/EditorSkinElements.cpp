#include "Wexel/Audio/Plugin/Editor/EditorSkinElements.h"

#include "Wexel/DataModel/GUIWidgets/ControlElements.h"
#include "Wexel/DataModel/GUIWidgets/GraphElements.h"
#include "Wexel/DataModel/GUIWidgets/PadElements.h"
#include "Wexel/DataModel/GUIWidgets/ParamControlElements.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

namespace Wexel::Audio::Plugin {

std::shared_ptr<const AppEngine::CSkinUIExtension> MakeEditorSkinExtension() {
    auto extension = std::make_shared<AppEngine::CSkinUIExtension>();
    // One line per widget library; an element added later replaces one of the same name.
    DataModel::GUIWidgets::AddParamControlElements(*extension);
    DataModel::GUIWidgets::AddControlElements(*extension);
    DataModel::GUIWidgets::AddGraphElements(*extension);
    DataModel::GUIWidgets::AddPadElements(*extension);
    return extension;
}

} // namespace Wexel::Audio::Plugin
