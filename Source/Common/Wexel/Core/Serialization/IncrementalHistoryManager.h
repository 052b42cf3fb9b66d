#pragma once

#include "Wexel/Core/Containers/NamedAttributes.h"
#include "Wexel/Core/Events/EventProvider.h"
#include "Wexel/Core/Serialization/HistoryManager.h"

#include <list>
#include <memory>

namespace Wexel::Serialization {

class ISerializable;
class CIncrementalMemDataObject;

// The undo history of a plug-in: every step is a whole snapshot of the target's serialized state,
// stored as an incremental data object whose parent is the previous step, so a step costs only what
// changed. Snapshots carry the history's context attribute (HistoryContext.h), by which the target
// tells a history snapshot from a preset or a host save. In differential mode an undo or redo makes
// the target read only the values that differ between the two steps, so values changed by other
// means since then keep their present state. No lock: the owner calls it from one thread at a time.
class CIncrementalHistoryManager : public IHistoryManager {
public:
    // The target is not owned and must outlive the manager; a null target records nothing.
    explicit CIncrementalHistoryManager(ISerializable *target);
    CIncrementalHistoryManager(const CIncrementalHistoryManager &) = delete;
    CIncrementalHistoryManager &operator=(const CIncrementalHistoryManager &) = delete;
    ~CIncrementalHistoryManager() override;

    bool CanRedo() const override;
    bool CanUndo() const override;
    bool Redo() override;
    bool Undo() override;
    void StoreState() override;
    void UpdateCurrentState() override;
    void ClearHistory() override;
    bool IsApplyingState() const override { return m_applying; }
    Core::IEventProvider &GetRedoChangedEvent() override { return m_redoChangedEvent; }
    Core::IEventProvider &GetUndoChangedEvent() override { return m_undoChangedEvent; }
    // Notified after every recorded step.
    virtual Core::IEventProvider &GetHistoryChangedEvent() { return m_historyChangedEvent; }

    // -1 for no limit, 0 to record nothing; existing steps are not trimmed until the next store.
    void SetMaxSteps(int maxSteps) { m_maxSteps = maxSteps; }
    int GetMaxSteps() const { return m_maxSteps; }
    void SetDifferential(bool differential) { m_differential = differential; }
    bool IsDifferential() const { return m_differential; }
    int GetStepCount() const { return m_stepCount; }

private:
    using Steps = std::list<std::unique_ptr<CIncrementalMemDataObject>>;

    // Moves current one step towards the given neighbour and makes the target read it.
    void Apply(Steps::iterator from, Steps::iterator to);
    void DeleteStepsAfterCurrent();
    void DeleteOldestStep();

    Steps m_steps;
    Steps::iterator m_current;
    ISerializable *m_target;
    Core::CEventProvider m_undoChangedEvent;
    Core::CEventProvider m_redoChangedEvent;
    Core::CEventProvider m_historyChangedEvent;
    Containers::CNamedAttributes m_contextAttributes;
    int m_stepCount = 0;
    int m_maxSteps = -1;
    bool m_differential = false;
    bool m_applying = false;
};

} // namespace Wexel::Serialization
