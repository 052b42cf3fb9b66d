/*
 * Loads a PNG file by letting the reader write its pixels into a GDI section that CSectionTarget
 * allocates. The target never deletes the section on its own destruction, so a successful load
 * hands it to the caller.
 */
#include "Wexel/Graphics/Images/PNGFile.h"

#include "Wexel/Graphics/Drawing/GDIRoutines.h"
#include "Wexel/Graphics/Pixels/PNGReader.h"

#include <windows.h>

#include <cstdio>

namespace Wexel::Graphics {

namespace {

// The pixels go straight into a new section, deleted again when the read fails.
class CSectionTarget : public IPNGPixelsTarget {
public:
    uint8_t *AllocatePixels(int width, int height) override {
        section = CreateTopDownDIB(Core::C2DSize(width, height), 32);
        auto *bits = static_cast<uint8_t *>(GetBitmapBits(section));
        if (!bits)
            DiscardPixels();
        return bits;
    }
    void DiscardPixels() override {
        DeleteGDIObject(section);
        // Makes LoadPNGFile return null after a failed read instead of a deleted handle.
        section = nullptr;
    }

    HBITMAP section = nullptr;
};

} // namespace

HBITMAP LoadPNGFile(const char *path, bool *hasAlpha) {
    bool transparent = false;
    CSectionTarget target;
    std::FILE *file = path ? std::fopen(path, "rb") : nullptr;
    if (file) {
        ReadPNG(file, target, transparent);
        std::fclose(file);
    }
    // Written even when the file could not be opened.
    if (hasAlpha)
        *hasAlpha = transparent;
    return target.section;
}

} // namespace Wexel::Graphics
