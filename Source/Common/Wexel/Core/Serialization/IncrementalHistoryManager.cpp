/*
 * Keeps an ordered row of snapshots of one object, with m_current marking the one the object is
 * at, or the end when the row is empty. StoreState writes a new snapshot against the current one
 * and appends it after dropping the redo steps. Undo and Redo move m_current by one and let Apply
 * feed the state to the target. Each operation notes what was possible beforehand, so the undo and
 * redo events fire only on a change.
 */
#include "Wexel/Core/Serialization/IncrementalHistoryManager.h"

#include "Wexel/Core/Serialization/DataObjects/IncrementalMemDataObject.h"
#include "Wexel/Core/Serialization/HistoryContext.h"
#include "Wexel/Core/Serialization/Serializable.h"

namespace Wexel::Serialization {

CIncrementalHistoryManager::CIncrementalHistoryManager(ISerializable *target)
    : m_current(m_steps.end()), m_target(target) {
    m_contextAttributes.SetValue(HistoryContextName, HistoryContextValue);
}

CIncrementalHistoryManager::~CIncrementalHistoryManager() {
    // Newest first: a step never outlives the parent its snapshot was written against.
    while (!m_steps.empty())
        m_steps.pop_back();
}

// The end test comes first because std::next must not be called on the end. With steps A, B, C and
// B current, both directions are open.
bool CIncrementalHistoryManager::CanRedo() const {
    return m_current != m_steps.end() && std::next(m_current) != m_steps.end();
}

bool CIncrementalHistoryManager::CanUndo() const {
    return m_current != m_steps.end() && m_current != m_steps.begin();
}

void CIncrementalHistoryManager::StoreState() {
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    if (!m_target || m_maxSteps == 0)
        return;
    // The comparison is with the current step, not the newest, so after an undo an unchanged
    // object adds nothing and the redo steps survive.
    const CIncrementalMemDataObject *parent = m_current != m_steps.end() ? m_current->get() : nullptr;
    auto data = std::make_unique<CIncrementalMemDataObject>(parent, false, &m_contextAttributes);
    m_target->SerializeTo(*data);
    if (data->IsUnchanged())
        return;
    DeleteStepsAfterCurrent();
    m_steps.push_back(std::move(data));
    ++m_stepCount;
    m_current = std::prev(m_steps.end());
    // A limit of -1 means unlimited. With a limit of 3, storing D after A, B, C makes four steps,
    // so A goes.
    if (m_maxSteps != -1 && m_stepCount > m_maxSteps)
        DeleteOldestStep();

    m_historyChangedEvent.Notify();
    // Checked again after trimming: with a limit of 1 the new step replaces the old one and undo
    // stays impossible.
    if (!couldUndo && CanUndo())
        m_undoChangedEvent.Notify();
    if (couldRedo)
        m_redoChangedEvent.Notify();
}

void CIncrementalHistoryManager::DeleteStepsAfterCurrent() {
    if (m_current == m_steps.end())
        return;
    while (std::next(m_current) != m_steps.end()) {
        m_steps.pop_back();
        --m_stepCount;
    }
}

void CIncrementalHistoryManager::DeleteOldestStep() {
    const bool wasCurrent = m_current == m_steps.begin();
    m_steps.pop_front();
    --m_stepCount;
    // The new first step was written against the one just destroyed, so its parent link is cut.
    if (!m_steps.empty())
        m_steps.front()->SetParent(nullptr);
    if (wasCurrent)
        m_current = m_steps.begin();
}

bool CIncrementalHistoryManager::Undo() {
    if (!CanUndo() || !m_target)
        return false;
    const bool couldRedo = CanRedo();
    // Both iterators are passed by value, so from keeps the old position while Apply moves
    // m_current.
    Apply(m_current, std::prev(m_current));
    const bool canUndo = CanUndo();
    if (!canUndo)
        m_undoChangedEvent.Notify();
    if (!couldRedo)
        m_redoChangedEvent.Notify();
    return canUndo;
}

bool CIncrementalHistoryManager::Redo() {
    if (!CanRedo() || !m_target)
        return false;
    const bool couldUndo = CanUndo();
    Apply(m_current, std::next(m_current));
    const bool canRedo = CanRedo();
    if (!canRedo)
        m_redoChangedEvent.Notify();
    if (!couldUndo)
        m_undoChangedEvent.Notify();
    return canRedo;
}

void CIncrementalHistoryManager::Apply(Steps::iterator from, Steps::iterator to) {
    m_applying = true;
    // Moved before the target reads, so CanUndo and CanRedo already describe the new position
    // during the read.
    m_current = to;
    if (m_differential) {
        CIncrementalMemDataObject difference(&m_contextAttributes);
        CIncrementalMemDataObject::MakeDifference(**from, **to, difference);
        m_target->DeSerializeFrom(difference);
    } else {
        m_target->DeSerializeFrom(**to);
    }
    m_applying = false;
}

void CIncrementalHistoryManager::UpdateCurrentState() {
    if (!m_target)
        return;
    if (m_current == m_steps.end()) {
        StoreState();
        return;
    }
    CIncrementalMemDataObject &data = **m_current;
    // The snapshot is emptied and refilled in place, so the step keeps its position and no event
    // is raised.
    data.Clear();
    data.ResetUnchanged();
    m_target->SerializeTo(data);
}

// Drops the recorded steps, newest first, without touching the target.
void CIncrementalHistoryManager::ClearHistory() {
    const bool couldRedo = CanRedo();
    const bool couldUndo = CanUndo();
    while (!m_steps.empty())
        m_steps.pop_back();
    m_stepCount = 0;
    m_current = m_steps.end();
    if (couldRedo)
        m_redoChangedEvent.Notify();
    if (couldUndo)
        m_undoChangedEvent.Notify();
}

} // namespace Wexel::Serialization
