#pragma once

#include <list>

namespace Wexel {
namespace Core {

// The ordered listener list behind the event providers. A walk runs every entry that is not
// already running; listeners may add or remove entries (their own included) and start nested
// walks while they run. Each walk keeps a frame with the entry it is executing; removing an
// entry clears it from every active frame, so no walk touches a freed entry.
template <class Command> class TListenerList {
public:
    TListenerList() : m_next(m_entries.end()) {}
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
        Frame frame{nullptr, m_frames};
        m_frames = &frame;
        m_next = m_entries.begin();
        while (m_next != m_entries.end()) {
            Entry &entry = *m_next++;
            frame.current = &entry;
            if (entry.running)
                continue;
            entry.running = true;
            run(*entry.command);
            if (frame.current)
                frame.current->running = false;
        }
        frame.current = nullptr;
        m_frames = frame.outer;
    }

private:
    struct Entry {
        Command *command;
        bool running;
    };
    struct Frame {
        Entry *current;
        Frame *outer;
    };
    using List = std::list<Entry>;

    void Erase(typename List::iterator it) {
        for (Frame *frame = m_frames; frame; frame = frame->outer)
            if (frame->current == &*it)
                frame->current = nullptr;
        if (m_next == it)
            ++m_next;
        m_entries.erase(it);
    }

    List m_entries;
    typename List::iterator m_next; // the entry the running walk visits next
    Frame *m_frames = nullptr;      // innermost running walk
};

} // namespace Core
} // namespace Wexel
