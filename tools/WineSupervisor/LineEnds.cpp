/*
 * Drops the \r of each \r\n, even when the pair is split between chunks: "a\r" then "\nb" gives
 * "a\nb". Finish must follow the last chunk, or a final \r is lost.
 */
#include "LineEnds.h"

namespace WineSupervisor {

void CLineEnds::Pass(const char *chunk, size_t size, std::string *out) {
    size_t k = 0;
    // An empty chunk decides nothing and leaves the \r held.
    if (m_heldReturn && size > 0) {
        m_heldReturn = false;
        if (chunk[0] != '\n') {
            out->push_back('\r');
        }
    }
    for (; k < size; ++k) {
        if (chunk[k] != '\r') {
            out->push_back(chunk[k]);
        } else if (k + 1 == size) {
            m_heldReturn = true;
        } else if (chunk[k + 1] != '\n') {
            out->push_back('\r');
        }
    }
}

void CLineEnds::Finish(std::string *out) {
    if (m_heldReturn) {
        out->push_back('\r');
        m_heldReturn = false;
    }
}

} // namespace WineSupervisor
