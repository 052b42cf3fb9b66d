#pragma once

namespace Wexel {
namespace Core {

// Lets a member function that runs callbacks learn that one of them deleted the object: the object
// embeds a CDeletionWatch, the function keeps a CDeletionWatch::CScope on its stack while it runs
// them and touches the object again only while the scope says it lives. Scopes nest; they are
// opened and closed by one thread at a time, the one that runs the callbacks (under whatever lock
// the object holds for them).
//
// A scope lists itself in the watch until it ends or the watch is gone; GCC cannot see the second
// case and takes the listed address for one left behind.
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
class CDeletionWatch {
public:
    class CScope {
    public:
        explicit CScope(CDeletionWatch &watch) : m_watch(watch), m_outer(watch.m_innermost) {
            watch.m_innermost = this;
        }
        CScope(const CScope &) = delete;
        CScope &operator=(const CScope &) = delete;
        ~CScope() {
            if (!m_deleted)
                m_watch.m_innermost = m_outer;
        }

        bool IsDeleted() const { return m_deleted; }

    private:
        friend class CDeletionWatch;

        CDeletionWatch &m_watch;
        CScope *m_outer;
        bool m_deleted = false;
    };

    CDeletionWatch() = default;
    // A copy watches its own object.
    CDeletionWatch(const CDeletionWatch &) {}
    CDeletionWatch &operator=(const CDeletionWatch &) { return *this; }
    ~CDeletionWatch() {
        for (CScope *scope = m_innermost; scope; scope = scope->m_outer)
            scope->m_deleted = true;
    }

private:
    CScope *m_innermost = nullptr;
};
#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ >= 12
#pragma GCC diagnostic pop
#endif

} // namespace Core
} // namespace Wexel
