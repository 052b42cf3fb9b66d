/*
 * Collects the skin elements of several libraries into one new extension. The first four libraries
 * add theirs directly, while the canvas and 3-D libraries build extensions of their own, whose
 * elements are copied across.
 */
#include "Wexel/Audio/Plugin/Editor/EditorSkinElements.h"

#include "Wexel/SkinDrawing/Canvas/CanvasSkinExtension.h"
#include "Wexel/SkinDrawing/View3D/View3DSkinExtension.h"
#include "Wexel/SkinEngine/UI/Elements/ControlElements.h"
#include "Wexel/SkinEngine/UI/Elements/GraphElements.h"
#include "Wexel/SkinEngine/UI/Elements/PadElements.h"
#include "Wexel/SkinEngine/UI/Elements/ParamControlElements.h"
#include "Wexel/SkinEngine/UI/SkinUIExtension.h"

namespace Wexel::Audio::Plugin {

namespace {

// Passes on an element's name and its three other parts unchanged, in the source's order.
void AddElementsOf(AppEngine::CSkinUIExtension &extension, const AppEngine::CSkinUIExtension &other) {
    for (const AppEngine::CSkinUIExtension::CElement &element : other.GetElements())
        extension.AddElement(element.name.c_str(), element.start, element.usedIds, element.end);
}

} // namespace

std::shared_ptr<const AppEngine::CSkinUIExtension> MakeEditorSkinExtension(const std::string &userDataFolder) {
    auto extension = std::make_shared<AppEngine::CSkinUIExtension>();
    // One line per widget library; an element added later replaces one of the same name.
    AppEngine::AddParamControlElements(*extension);
    AppEngine::AddControlElements(*extension);
    AppEngine::AddGraphElements(*extension);
    AppEngine::AddPadElements(*extension);
    // The source extension is held here just for this statement. Since later names win, a canvas
    // element replaces a same-named one from the lines above, and a 3-D one replaces both.
    AddElementsOf(*extension, *AppEngine::MakeCanvasSkinExtension(userDataFolder));
    AddElementsOf(*extension, *AppEngine::MakeView3DSkinExtension());
    return extension;
}

} // namespace Wexel::Audio::Plugin
