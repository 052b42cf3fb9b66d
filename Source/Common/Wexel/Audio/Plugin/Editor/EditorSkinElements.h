#pragma once

#include <memory>

namespace Wexel::AppEngine {
class CSkinUIExtension;
}

namespace Wexel::Audio::Plugin {

// Every skin element that the libraries above the skin engine handle (knobs, sliders, meters,
// buttons, texts, native controls, graphs, and whatever a widget library adds), in one extension
// that the editor hands to its skin widget. A widget library joins the editor's skins with one
// line in this function's source.
std::shared_ptr<const AppEngine::CSkinUIExtension> MakeEditorSkinExtension();

} // namespace Wexel::Audio::Plugin
