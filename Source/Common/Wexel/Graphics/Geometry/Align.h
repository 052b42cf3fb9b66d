#pragma once

namespace Wexel::Core::Align {

// The alignments of layout options and text options.
enum EHAlign { kLeft = 0, kHCenter = 1, kRight = 2 };
enum EVAlign { kTop = 0, kVCenter = 1, kBottom = 2 };

} // namespace Wexel::Core::Align
