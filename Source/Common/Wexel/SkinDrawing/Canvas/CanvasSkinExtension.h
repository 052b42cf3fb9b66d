#pragma once

#include <memory>
#include <string>

namespace Wexel::AppEngine {

class CSkinUIExtension;

// The skin element CANVAS: a light widget drawn by its "render_script" at every paint, through the
// "Wx::Graphics" script namespace, with the action "<id>.Invalidate" that paints it again. Its
// scripts load and save pictures only in the skin's folder and in the user data folder given here
// (the plug-in's; empty: none). The skin widget's owner hands the extension over before the load:
// skinWidget.AddExtension(MakeCanvasSkinExtension(userDataFolder)).
std::shared_ptr<CSkinUIExtension> MakeCanvasSkinExtension(const std::string &userDataFolder = {});

} // namespace Wexel::AppEngine
