/*
 * Clamps a size, compares the result with the stored one and stores it before notifying, so
 * listeners read the new value.
 */
#include "Wexel/Graphics/Drawable/2DGraphicsBase.h"

#include <algorithm>

namespace Wexel::Graphics {

void C2DGraphicsBase::SetSize(const Core::C2DSize &size) {
    const Core::C2DSize clamped(std::max(size.width, 0), std::max(size.height, 0));
    if (clamped == m_size)
        return;
    m_size = clamped;
    m_sizeChanged.Notify();
}

} // namespace Wexel::Graphics
