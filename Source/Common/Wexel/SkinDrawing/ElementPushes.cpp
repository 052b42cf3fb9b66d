/*
 * Keeps a stack of bit masks for each elements handler, one mask per open element: Begin adds a 0,
 * Pushed sets bits in the top one, and End removes it and returns it.
 */
#include "Wexel/SkinDrawing/ElementPushes.h"

namespace Wexel::AppEngine {

void CElementPushes::Begin(CSkinUIElementsHandler &handler) {
    m_open[&handler].push_back(0);
}

void CElementPushes::Pushed(CSkinUIElementsHandler &handler, EPush push) {
    std::vector<int> &open = m_open[&handler];
    if (!open.empty())
        open.back() |= push;
}

int CElementPushes::End(CSkinUIElementsHandler &handler) {
    const auto found = m_open.find(&handler);
    if (found == m_open.end() || found->second.empty())
        return 0;
    const int pushed = found->second.back();
    found->second.pop_back();
    // A handler without open elements keeps no key, so the map holds no pointer to one that has
    // finished.
    if (found->second.empty())
        m_open.erase(found);
    return pushed;
}

} // namespace Wexel::AppEngine
