// Command templates call their target's member function with the argument and give back its result.
#include "Wexel/Core/Events/Command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace CommandTest {

using namespace Wexel::Core;

namespace {

// Its methods cover the shapes the commands are made for: const or not, with or without argument
// and result. The two fields are mutable so that the const methods can leave a trace as well.
class CTarget {
public:
    void Touch() { log += "touch;"; }
    void Look() const { ++looks; }
    void Add(int value) { log += std::to_string(value) + ";"; }
    void Show(const std::string &text) const { log += text + ";"; }
    int Answer() { return 42; }
    int Twice(int value) const { return 2 * value; }

    mutable std::string log;
    mutable int looks = 0;
};

TEST(Command, TemplatesCallTheBoundMemberFunction) {
    // The commands hold a pointer to this object. Declared before them, it is destroyed after
    // them.
    CTarget target;
    // Each command is held, run and deleted through its interface type, as an owner that doesn't
    // know the target class would do it.
    std::unique_ptr<ICommand> touch(new TCommand<CTarget>(&target, &CTarget::Touch));
    std::unique_ptr<ICommand> look(new TConstCommand<CTarget>(&target, &CTarget::Look));
    std::unique_ptr<TIArgCommand<int>> add(new TArgCommand<CTarget, int>(&target, &CTarget::Add));
    std::unique_ptr<TIArgCommand<const std::string &>> show(
        new TConstArgCommand<CTarget, const std::string &>(&target, &CTarget::Show));
    std::unique_ptr<TIReturnCommand<int>> answer(new TReturnCommand<CTarget, int>(&target, &CTarget::Answer));
    std::unique_ptr<TIArgReturnCommand<int, int>> twice(
        new TArgReturnCommand<CTarget, int, int>(&target, &CTarget::Twice));

    touch->Execute();
    look->Execute();
    add->Execute(5);
    // The literal becomes a temporary std::string that lives until the call returns, long enough
    // for the reference argument.
    show->Execute("shown");
    EXPECT_EQ("touch;5;shown;", target.log);
    EXPECT_EQ(1, target.looks);
    EXPECT_EQ(42, answer->Execute());
    EXPECT_EQ(14, twice->Execute(7));
}

// Counts its living instances through a reference to the test's variable, so the test can still
// see whether the command was deleted after the wrapper is gone. Both referenced variables must
// outlive it.
class CCountedCommand : public TIArgCommand<const std::string &> {
public:
    CCountedCommand(std::string &log, int &alive) : m_log(log), m_alive(alive) { ++m_alive; }
    ~CCountedCommand() override { --m_alive; }
    void Execute(const std::string &argument) override { m_log += argument; }

private:
    std::string &m_log;
    int &m_alive;
};

TEST(ArgCommandWrapper, RunsWithItsOwnCopyOfTheArgumentAndOwnsTheCommandWhenAsked) {
    std::string log;
    int alive = 0;
    std::string argument = "stored";
    {
        // The argument is a reference type, yet the wrapper has to keep a value: the variable is
        // changed before the first run and "stored" is still what arrives, both times. Without a
        // third parameter the wrapper owns the command.
        TArgCommandWrapper<CCountedCommand> owning(new CCountedCommand(log, alive), argument);
        argument = "changed";
        owning.Execute();
        owning.Execute();
    }
    EXPECT_EQ("storedstored", log);
    // Leaving the block destroyed the wrapper, and the command with it.
    EXPECT_EQ(0, alive);
    CCountedCommand borrowed(log, alive);
    {
        // With false the command stays the caller's, which it has to here, since an object on the
        // stack must not be deleted.
        TArgCommandWrapper<CCountedCommand> wrapper(&borrowed, "x", false);
        wrapper.Execute();
    }
    EXPECT_EQ(1, alive);
    EXPECT_EQ("storedstoredx", log);
}

} // namespace

} // namespace CommandTest
