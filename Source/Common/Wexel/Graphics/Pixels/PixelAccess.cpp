/*
 * Picks the pixel layout for a bitmap's depth and computes the bytes its rows take. The row sizes
 * must agree with the strides of the iterators in the header, or accesses would miss the memory
 * sized by them.
 */
#include "Wexel/Graphics/Pixels/PixelAccess.h"

namespace Wexel::Graphics {

IRGBPixelAccess *CreateDIBPixelAccess(void *bits, int bitsPerPixel, int width) {
    if (!bits)
        return nullptr;
    switch (bitsPerPixel) {
    case 8:
        return new TDIBPixelAccess<CDIB8MonoIterator>(bits, width);
    case 16:
        return new TDIBPixelAccess<CDIB16BGRIterator>(bits, width);
    case 24:
        return new TDIBPixelAccess<CDIB24BGRIterator>(bits, width);
    case 32:
        return new TDIBPixelAccess<CDIB32BGRIterator>(bits, width);
    default:
        return nullptr;
    }
}

int64_t GetDIBBytes(int bitsPerPixel, int width, int height) {
    int64_t rowBytes = 0;
    switch (bitsPerPixel) {
    case 8:
        // Whole bytes rounded down to 4 after adding 31 bits: width 5 gives 71 >> 3 = 8.
        rowBytes = ((8 * int64_t(width) + 31) >> 3) & ~int64_t(3);
        break;
    case 16:
        // An odd width gains one pixel: 5 takes 12 bytes.
        rowBytes = (int64_t(width) + (width & 1)) * 2;
        break;
    case 24:
        rowBytes = ((24 * int64_t(width) + 31) >> 3) & ~int64_t(3);
        break;
    case 32:
        rowBytes = int64_t(width) * 4;
        break;
    default:
        return 0;
    }
    return rowBytes * height;
}

} // namespace Wexel::Graphics
