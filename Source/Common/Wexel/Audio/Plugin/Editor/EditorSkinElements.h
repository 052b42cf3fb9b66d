#pragma once

#include <memory>
#include <string>

namespace Wexel::AppEngine {
class CSkinUIExtension;
}

namespace Wexel::Audio::Plugin {

// Every skin element that the libraries above the skin engine handle (knobs, sliders, meters,
// buttons, texts, native controls, graphs, pads, script canvases, 3-D views, and whatever a widget
// library adds), in one extension that the editor hands to its skin widget. A widget library joins
// the editor's skins with one line in this function's source. The canvases' scripts read and write
// pictures in the skin's folder and in the plug-in's user data folder given here.
std::shared_ptr<const AppEngine::CSkinUIExtension> MakeEditorSkinExtension(const std::string &userDataFolder);

} // namespace Wexel::Audio::Plugin
