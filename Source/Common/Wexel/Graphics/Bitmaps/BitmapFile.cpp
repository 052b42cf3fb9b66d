/*
 * Turns a picture file into a bitmap, with the loader chosen by the file's extension and not by
 * its content. Files other than PNG must first pass a header check against their real length; only
 * then does the system's loader open them by path, and its result is normalised.
 */
#include "Wexel/Graphics/Bitmaps/BitmapFile.h"

#include "Wexel/Core/Containers/Path.h"
#include "Wexel/Graphics/Bitmaps/SectionLayout.h"
#include "Wexel/Graphics/Drawing/GDIRoutines.h"
#include "Wexel/Graphics/Images/PNGFile.h"

#include "Wexel/Graphics/Pixels/BMPHeader.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace Wexel::Graphics {

namespace {

// The system's loader trusts a file's headers; it is handed only files that hold what they promise.
bool HoldsItsPicture(const char *path) {
    std::FILE *file = std::fopen(path, "rb");
    if (!file)
        return false;
    uint8_t header[kBMPHeaderBytes];
    // A short file fills only part of the header, so the count read goes along to the check.
    const size_t headerSize = std::fread(header, 1, sizeof header, file);
    bool sound = false;
    if (std::fseek(file, 0, SEEK_END) == 0) {
        const long fileSize = std::ftell(file);
        // ftell gives -1 on failure, which would become a huge unsigned length without the first
        // test.
        sound = fileSize > 0 && IsSoundBMPHeader(header, headerSize, uint64_t(fileSize));
    }
    std::fclose(file);
    return sound;
}

} // namespace

HBITMAP LoadBitmapFile(const char *path, bool *hasAlpha) {
    if (!path || !*path)
        return nullptr;
    Core::CString extension = CoreUtilities::GetFileExtension(path);
    extension.MakeLower();
    if (extension == ".png")
        return LoadPNGFile(path, hasAlpha);
    bool transparent = false;
    if (!HoldsItsPicture(path)) {
        if (hasAlpha)
            *hasAlpha = false;
        return nullptr;
    }
    HBITMAP bitmap = NormalizeToTopDown32(LoadBitmapWithLoadImage(path, &transparent));
    // A load that ends without a bitmap reports no transparency, whatever the loader had noted.
    if (hasAlpha)
        *hasAlpha = bitmap && transparent;
    return bitmap;
}

} // namespace Wexel::Graphics
