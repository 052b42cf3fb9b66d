/*
 * Swaps and reads one thread-local pointer; no lock is needed because each thread reaches only its
 * own slot through these functions.
 */
#include "Wexel/Graphics/Surface/CurrentDrawSurface.h"

namespace Wexel::Graphics {
namespace {

thread_local IDrawSurface *currentDrawSurface = nullptr;

} // namespace

IDrawSurface *SetCurrentDrawSurface(IDrawSurface *surface) {
    IDrawSurface *previous = currentDrawSurface;
    currentDrawSurface = surface;
    return previous;
}

IDrawSurface *GetCurrentDrawSurface() {
    return currentDrawSurface;
}

} // namespace Wexel::Graphics
