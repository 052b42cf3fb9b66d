#pragma once

#include <memory>
#include <string>

namespace Wexel::AppEngine {

class CSkinUIExtension;

// The skin element CANVAS: a light widget drawn by its "render_script" at every paint, through the
// "Wx::Graphics" script namespace, with the action "<id>.Invalidate" that paints it again. Its
// scripts load pictures only from the skin's folder and the user data folder given here (the
// plug-in's; empty: none), and save them only into the skin's own data folder (the skin widget's
// write access, CSkinWriteAccess). The skin widget's owner hands the extension over before the load:
// skinWidget.AddExtension(MakeCanvasSkinExtension(userDataFolder)).
std::shared_ptr<CSkinUIExtension> MakeCanvasSkinExtension(const std::string &userDataFolder = {});

} // namespace Wexel::AppEngine
