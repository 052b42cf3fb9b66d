/*
 * Decodes a PNG from a file or from memory into pixels that the caller's target provides, using
 * libpng. Both ReadPNG overloads only choose the input and pass it to Read, which owns the libpng
 * structures, runs the decoding and cleans up. DecodeWithRecovery checks the header, sets the
 * transforms, asks the target for memory and reads the rows as A, R, G, B. Premultiply then turns
 * these in place into the final byte order. libpng reports errors by a long jump, which shapes how
 * the state is held.
 */
#include "Wexel/Graphics/Pixels/PNGReader.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

namespace Wexel::Graphics {

namespace {

struct CMemorySource {
    const uint8_t *data;
    size_t size;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto *source = static_cast<CMemorySource *>(png_get_io_ptr(png));
    // position never passes size, so the subtraction cannot wrap; adding count to position instead
    // could overflow.
    if (count > source->size - source->position)
        png_error(png, "read past the end of the data");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

// libpng's own handlers print to the console; a plug-in has none.
void SilentError(png_structp png, png_const_charp) {
    // libpng requires that an error handler does not return; this jumps back to the setjmp in
    // DecodeWithRecovery.
    png_longjmp(png, 1);
}

void SilentWarning(png_structp, png_const_charp) {}

// Everything the read holds, kept outside the frame that libpng's errors jump back to, so that
// every path, the error path included, frees it in one place.
struct CReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_bytep *rows = nullptr;
    uint8_t *pixels = nullptr;
    int width = 0;
    int height = 0;
};

void SetTransformsToARGB(png_structp png, png_infop info) {
    // Type and depth are those stored in the file; the choices below rest on them, not on the
    // transformed format.
    const int colorType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_expand(png);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8) {
        png_set_packing(png);
        if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_expand_gray_1_2_4_to_8(png);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Both branches put the alpha byte first. Pictures with neither an alpha channel nor tRNS get
    // an opaque filler; the others have their alpha moved from last to first place.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency)
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    else
        png_set_swap_alpha(png);
    png_set_interlace_handling(png);
    // Applies the transforms to info, so that the row size asked for afterwards is that of the
    // output.
    png_read_update_info(png, info);
}

// The only frame that libpng's errors jump back to: it holds nothing of its own.
bool DecodeWithRecovery(CReadState &state, IPNGPixelsTarget &target) {
    // Must come before the libpng calls below, as their errors land here. What has been made by
    // then is reachable through state, and Read frees it.
    if (setjmp(png_jmpbuf(state.png)))
        return false;
    png_set_user_limits(state.png, kMaxPNGSide, kMaxPNGSide);
    png_read_info(state.png, state.info);
    const png_uint_32 width = png_get_image_width(state.png, state.info);
    const png_uint_32 height = png_get_image_height(state.png, state.info);
    if (width == 0 || height == 0 || int64_t(width) * int64_t(height) > kMaxPNGPixels)
        return false;
    SetTransformsToARGB(state.png, state.info);
    // The target's rows hold exactly 4 bytes per pixel; a longer decoded row would write past
    // them.
    if (png_get_rowbytes(state.png, state.info) != size_t(width) * 4)
        return false;
    state.width = static_cast<int>(width);
    state.height = static_cast<int>(height);
    state.pixels = target.AllocatePixels(state.width, state.height);
    if (!state.pixels)
        return false;
    state.rows = static_cast<png_bytep *>(std::malloc(sizeof(png_bytep) * height));
    if (!state.rows)
        return false;
    // libpng gets the address of each row because an interlaced picture is filled in several
    // passes over the whole image.
    for (png_uint_32 row = 0; row < height; ++row)
        state.rows[row] = state.pixels + size_t(row) * width * 4;
    png_read_image(state.png, state.rows);
    return true;
}

// From the decoded bytes A, R, G, B to the little-endian word A << 24 | R' << 16 | G' << 8 | B'.
bool Premultiply(uint8_t *pixels, size_t count) {
    bool hasAlpha = false;
    for (size_t i = 0; i < count; ++i) {
        uint8_t *pixel = pixels + i * 4;
        // The four bytes are read first, since the results overwrite them in another order.
        const unsigned a = pixel[0], r = pixel[1], g = pixel[2], b = pixel[3];
        hasAlpha = hasAlpha || a != 255;
        // Rounded to the nearest but for exact ties, which integers here cannot reach: 200 at
        // alpha 128 gives (25600 + 127) / 255 = 100. Alpha 255 leaves a colour unchanged and alpha
        // 0 makes it 0.
        pixel[0] = static_cast<uint8_t>((b * a + 127) / 255);
        pixel[1] = static_cast<uint8_t>((g * a + 127) / 255);
        pixel[2] = static_cast<uint8_t>((r * a + 127) / 255);
        pixel[3] = static_cast<uint8_t>(a);
    }
    return hasAlpha;
}

bool Read(void (*setUpInput)(png_structp, void *), void *input, IPNGPixelsTarget &target, bool &hasAlpha) {
    hasAlpha = false;
    CReadState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
    if (!state.png)
        return false;
    state.info = png_create_info_struct(state.png);
    bool decoded = false;
    if (state.info) {
        setUpInput(state.png, input);
        decoded = DecodeWithRecovery(state, target);
    }
    // Runs after success and failure alike; free accepts the null rows of a read that stopped
    // early.
    png_destroy_read_struct(&state.png, state.info ? &state.info : nullptr, nullptr);
    std::free(state.rows);
    if (!decoded) {
        // The target is told to discard only if it had handed out pixels.
        if (state.pixels)
            target.DiscardPixels();
        return false;
    }
    hasAlpha = Premultiply(state.pixels, size_t(state.width) * size_t(state.height));
    return true;
}

} // namespace

bool ReadPNG(FILE *file, IPNGPixelsTarget &target, bool &hasAlpha) {
    hasAlpha = false;
    if (!file)
        return false;
    return Read([](png_structp png, void *input) { png_init_io(png, static_cast<FILE *>(input)); }, file, target,
                hasAlpha);
}

bool ReadPNG(const uint8_t *data, size_t size, IPNGPixelsTarget &target, bool &hasAlpha) {
    // Null data counts as empty, so the first read fails and the result is false. The source lives
    // on this frame, which outlasts the read.
    CMemorySource source{data, data ? size : 0, 0};
    return Read([](png_structp png, void *input) { png_set_read_fn(png, input, ReadFromMemory); }, &source, target,
                hasAlpha);
}

} // namespace Wexel::Graphics
