// Reads a fuzzed PNG file. A file that reads must give premultiplied pixels (no colour above its
// alpha) and a transparency flag that matches them; one that does not must give back the pixels it
// was handed. Leaks and overruns are the sanitizers' to find.

#include "Wexel/Graphics/Pixels/PNGReader.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void Fail(const char *what) {
    std::fprintf(stderr, "PNG reader: %s\n", what);
    std::abort();
}

class CFuzzTarget : public Wexel::Graphics::IPNGPixelsTarget {
public:
    uint8_t *AllocatePixels(int width, int height) override {
        if (!pixels.empty())
            Fail("pixels asked for twice");
        this->width = width;
        this->height = height;
        pixels.assign(size_t(width) * size_t(height) * 4, 0);
        return pixels.data();
    }
    void DiscardPixels() override {
        if (pixels.empty())
            Fail("pixels discarded that were never given");
        pixels.clear();
        discarded = true;
    }

    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    bool discarded = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    CFuzzTarget target;
    bool hasAlpha = true;
    if (!Wexel::Graphics::ReadPNG(data, size, target, hasAlpha)) {
        if (hasAlpha)
            Fail("a refused file reports transparency");
        if (!target.pixels.empty())
            Fail("a refused file kept its pixels");
        return 0;
    }
    if (target.discarded || target.pixels.size() != size_t(target.width) * size_t(target.height) * 4)
        Fail("a read file lost its pixels");
    bool transparent = false;
    for (size_t i = 0; i < target.pixels.size(); i += 4) {
        const uint8_t alpha = target.pixels[i + 3];
        if (target.pixels[i] > alpha || target.pixels[i + 1] > alpha || target.pixels[i + 2] > alpha)
            Fail("a colour above its alpha");
        transparent = transparent || alpha != 255;
    }
    if (transparent != hasAlpha)
        Fail("the transparency flag does not match the pixels");
    return 0;
}
