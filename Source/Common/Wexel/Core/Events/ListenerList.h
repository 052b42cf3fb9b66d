#pragma once

#include <iterator>
#include <list>

#include "Wexel/Core/Ownership/DeletionWatch.h"

namespace Wexel {
namespace Core {

// The ordered listener list behind the event providers. A walk runs every entry that is not
// already running; listeners may add or remove entries (their own included) and start nested
// walks while they run. Each walk keeps a frame with the entry it executes and the entry it visits
// next; removing an entry clears it from every active frame, so no walk touches a freed entry.
// With NestedWalkEndsOuter (the event without argument) a nested walk leaves every outer walk at
// the end of the list, so the outer walks stop once the listener that notified again returns.
// A listener may delete the list's owner: every walk then stops without touching the list again.
template <class Command, bool NestedWalkEndsOuter> class TListenerList {
public:
    TListenerList() = default;
    TListenerList(const TListenerList &) = delete;
    TListenerList &operator=(const TListenerList &) = delete;

    void Add(Command *command) { m_entries.push_back(Entry{command, false}); }

    // Removes the first entry of the command; true when there was one.
    bool RemoveFirst(const Command *command) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->command == command) {
                Erase(it);
                return true;
            }
        return false;
    }

    void RemoveAll(const Command *command) {
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            auto following = std::next(it);
            if (it->command == command)
                Erase(it);
            it = following;
        }
    }

    bool IsEmpty() const { return m_entries.empty(); }

    template <class Run> void Walk(Run run) {
        CDeletionWatch::CScope alive(m_watch);
        Frame frame{nullptr, m_entries.begin(), m_frames};
        m_frames = &frame;
        while (frame.next != m_entries.end()) {
            Entry &entry = *frame.next++;
            frame.current = &entry;
            if (entry.running)
                continue;
            entry.running = true;
            run(*entry.command);
            if (alive.IsDeleted())
                return;
            if (frame.current)
                frame.current->running = false;
        }
        m_frames = frame.outer;
        if (NestedWalkEndsOuter)
            for (Frame *outer = m_frames; outer; outer = outer->outer)
                outer->next = m_entries.end();
    }

private:
    struct Entry {
        Command *command;
        bool running;
    };
    using List = std::list<Entry>;
    struct Frame {
        Entry *current;
        typename List::iterator next;
        Frame *outer;
    };

    void Erase(typename List::iterator it) {
        for (Frame *frame = m_frames; frame; frame = frame->outer) {
            if (frame->current == &*it)
                frame->current = nullptr;
            if (frame->next == it)
                ++frame->next;
        }
        m_entries.erase(it);
    }

    List m_entries;
    Frame *m_frames = nullptr; // innermost running walk
    CDeletionWatch m_watch;
};

} // namespace Core
} // namespace Wexel
