// The images of elements with their mask files: the picture, the grey mask file that gives it its
// alpha, and the mouse mask that says where the element takes the mouse.
#include "Wexel/Graphics/Bitmaps/SharedBitmap.h"
#include "Wexel/Graphics/Resources/GraphicResourcesManager.h"
#include "Wexel/Graphics/Resources/ResourcesManager.h"
#include "Wexel/SkinEngine/Parser/SkinParser.h"
#include "Wexel/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Wexel::AppEngine {

bool CSkinUIElementsHandler::LoadElementImage(const Attributes &attributes, const std::vector<const char *> &parts,
                                              std::unique_ptr<Graphics::ISharedBitmap> &image,
                                              std::unique_ptr<Graphics::ISharedBitmap> &mouseMask) {
    image.reset();
    mouseMask.reset();
    const bool ignoreAll = attributes.IsValueEqual("ignore_mask_files", "true");
    const bool ignoreMask = ignoreAll || attributes.IsValueEqual("ignore_mask_file", "true");
    const bool ignoreMouseMask = ignoreAll || attributes.IsValueEqual("ignore_mouse_mask_file", "true");
    const std::unique_ptr<char[]> imagePath(m_parser.FindFirstAttribute(attributes, parts));
    if (!imagePath)
        return false;
    // The mask files of a state's picture: its own, else those of the shorter names (a hover
    // picture that falls back to the normal one keeps the normal one's mask); a suffix always goes
    // in, so a picture is never its own mask.
    const std::unique_ptr<char[]> maskPath(ignoreMask ? nullptr
                                                      : m_parser.GetPartsFilePath(attributes, parts, {"_mask"}));
    const std::unique_ptr<char[]> mouseMaskPath(
        ignoreMouseMask ? nullptr : m_parser.GetPartsFilePath(attributes, parts, {"_mouse", "_mask"}));
    Graphics::CGraphicResourcesManager &cache =
        (m_resources ? *m_resources : GUI::GetResourcesManager()).GetGraphicResources();
    bool hasAlpha = false;
    image.reset(cache.GetMaskedBitmap(imagePath.get(), maskPath ? maskPath.get() : "", &hasAlpha));
    if (!image)
        return false;
    // Without a mouse mask file an image with alpha takes the mouse where it is opaque enough: a
    // grey mask file says where that is as it stands, a picture's own alpha once turned to grey.
    if (mouseMaskPath)
        mouseMask.reset(cache.GetMouseMask(mouseMaskPath.get()));
    else if (hasAlpha && !ignoreMouseMask)
        mouseMask.reset(maskPath ? cache.GetMouseMask(maskPath.get()) : cache.GetAlphaMouseMask(imagePath.get()));
    return hasAlpha;
}

} // namespace Wexel::AppEngine
