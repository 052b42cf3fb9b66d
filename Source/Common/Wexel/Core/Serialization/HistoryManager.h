#pragma once

namespace Wexel::Core {
class IEventProvider;
}

namespace Wexel::Serialization {

// Undo and redo over recorded states of one object. The owner stores a state after each change it
// wants to be able to return to; undo and redo make the object read an earlier or later state back.
class IHistoryManager {
public:
    virtual bool CanRedo() const = 0;
    virtual bool CanUndo() const = 0;
    // Both return false and change nothing when nothing can be redone or undone; otherwise they apply
    // the neighbouring state and return whether a further step in the same direction is possible.
    virtual bool Redo() = 0;
    virtual bool Undo() = 0;
    // Records the object's present state as the newest step, discarding the steps that could be
    // redone; a state equal to the current step's is not recorded.
    virtual void StoreState() = 0;
    // Rewrites the current step with the object's present state, or records it when the history is empty.
    virtual void UpdateCurrentState() = 0;
    virtual void ClearHistory() = 0;
    // True while an undo or redo is being applied, so that observers of the object can ignore the
    // changes it makes.
    virtual bool IsApplyingState() const = 0;
    // Notified when the possibility to redo or to undo changes.
    virtual Core::IEventProvider &GetRedoChangedEvent() = 0;
    virtual Core::IEventProvider &GetUndoChangedEvent() = 0;
    virtual ~IHistoryManager() = default;
};

} // namespace Wexel::Serialization
