// The destroy adapter: an object handed to an owner that knows it only as IDestroy.
#include "Wexel/Core/Ownership/DestroyAdapter.h"

#include <gtest/gtest.h>

#include <string>

namespace DestroyAdapterTest {

using Wexel::Core::IDestroy;
using Wexel::CoreUtilities::MakeDestroyAdapter;

namespace {

// An interface with a virtual teardown and a class behind it that records its own teardown.
class IHeld {
public:
    virtual ~IHeld() = default;
};
class CHeld : public IHeld {
public:
    explicit CHeld(std::string &log) : m_log(log) {}
    ~CHeld() override { m_log += "held;"; }

private:
    std::string &m_log;
};

} // namespace

TEST(DestroyAdapter, DestroyingTheAdapterDeletesTheObjectThroughItsOwnTeardown) {
    std::string log;
    IDestroy *adapter = MakeDestroyAdapter<IHeld>(new CHeld(log));
    EXPECT_EQ("", log);
    delete adapter;
    EXPECT_EQ("held;", log);
    delete MakeDestroyAdapter<IHeld>(nullptr);
}

} // namespace DestroyAdapterTest
