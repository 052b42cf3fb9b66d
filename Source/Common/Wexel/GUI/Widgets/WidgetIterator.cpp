/*
 * Walks sibling windows through GetWindow, asking the system afresh from the current widget's
 * window at each step, so windows restacked between steps change what follows.
 */
#include "Wexel/GUI/Widgets/WidgetIterator.h"

#include "Wexel/GUI/Widgets/WidgetAdapter.h"
#include "Wexel/GUI/Widgets/WidgetInterfaces.h"

#include <windows.h>

namespace Wexel::GUI {

void CWidgetIterator::Reset() {
    m_current = GetWidgetOfWindow(GetWindow(m_owner.GetHandle(), GW_CHILD));
}

void CWidgetIterator::Step(unsigned int direction) {
    if (m_current)
        m_current = GetWidgetOfWindow(GetWindow(m_current->GetHandle(), direction));
}

void CWidgetIterator::Next() {
    Step(GW_HWNDNEXT);
}

void CWidgetIterator::Last() {
    // GW_HWNDLAST needs some sibling to start from.
    Reset();
    Step(GW_HWNDLAST);
}

void CWidgetIterator::Previous() {
    Step(GW_HWNDPREV);
}

} // namespace Wexel::GUI
