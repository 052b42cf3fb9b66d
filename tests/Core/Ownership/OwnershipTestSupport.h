// Objects shared by the ownership and reference-count tests.
#pragma once

namespace OwnershipTest {

// Counts live instances, so a test sees exactly when one is deleted.
class CTracked {
public:
    explicit CTracked(int *alive) : m_alive(alive) { ++*m_alive; }
    virtual ~CTracked() { --*m_alive; }
    CTracked *Clone() const { return new CTracked(m_alive); }

private:
    int *m_alive;
};

} // namespace OwnershipTest
