// Event providers: order, removal and re-entrancy while a notification runs.
#include "Wexel/Core/Events/EventProvider.h"
#include "Support/FreedObjectCanary.h"
#include "Support/LambdaCommand.h"
#include "Wexel/Core/Events/ArgEventProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace EventProviderTest {

using Wexel::Core::CEventProvider;
using Wexel::Core::ICommand;
using WexelTest::CLambdaCommand;
using WexelTest::TFreedObjectCanary;

namespace {

// Listeners 'a', 'b', ... that log their name, then run their scripted action on the provider.
struct Listeners {
    using Action = std::function<void(Listeners &)>;

    // Declared first, so it is destroyed after the commands, whose pointers may still be in its
    // list.
    CEventProvider provider;
    std::string log;
    // The provider stores plain pointers; holding each command by unique_ptr keeps its address
    // fixed when this vector grows.
    std::vector<std::unique_ptr<CLambdaCommand>> commands;
    // An empty action means that the listener only logs.
    std::vector<Action> actions;

    // The lambdas capture this, so an object must not be copied or moved once it is built.
    // Registration follows the index, which makes the plain order a, b, c.
    explicit Listeners(std::vector<Action> scripted) : actions(std::move(scripted)) {
        for (size_t i = 0; i < actions.size(); ++i) {
            commands.emplace_back(new CLambdaCommand([this, i] {
                // The name is logged before the action runs, so an action can tell from the log
                // how far the notification has come.
                log += static_cast<char>('a' + i);
                if (actions[i])
                    actions[i](*this);
            }));
            provider.AddListener(commands[i].get());
        }
    }
    // Turns 'a' into index 0, 'b' into 1 and so on, without a range check, so only names of
    // existing listeners may be used.
    ICommand &operator[](char name) { return *commands[name - 'a']; }
};

TEST(EventProvider, ListenersChangingTheListWhileItRuns) {
    int calls = 0;
    // Each row scripts what the listeners do and gives the log of two notifications in a row. The
    // second shows what list the first one left behind.
    struct Case {
        const char *what;
        std::vector<Listeners::Action> actions;
        const char *first;  // log of the first notification
        const char *second; // log of a second one
    } cases[] = {
        {"plain order", {nullptr, nullptr, nullptr}, "abc", "abc"},
        {"removes itself", {[](Listeners &l) { l.provider.RemoveListener(l['a']); }, nullptr}, "ab", "b"},
        {"removes the following listener",
         {[](Listeners &l) { l.provider.RemoveListener(l['b']); }, nullptr, nullptr},
         "ac",
         "ac"},
        {"removes an earlier listener",
         {nullptr, [](Listeners &l) { l.provider.RemoveListener(l['a']); }, nullptr},
         "abc",
         "bc"},
        {"adds a listener that runs in the same walk",
         {[](Listeners &l) {
              // Only the first listener to run adds c, or the list would grow with each call. The
              // new entry goes to the end and still runs in this walk. The log is empty again for
              // the second notification, so another c is added and it runs three times.
              if (l.log.size() == 1)
                  l.provider.AddListener(&l['c']);
          },
          nullptr, nullptr},
         "abcc",
         "abccc"},
        {"nested notify skips the running listener",
         {[&calls](Listeners &l) {
              // While a is running the nested walk skips it and runs b and c. The outer walk then
              // has nothing left, or the log would be "abcbc". The counter isn't reset between the
              // two notifications, so the second is a plain walk.
              if (++calls == 1)
                  l.provider.Notify();
          },
          nullptr, nullptr},
         "abc",
         "abc"},
        {"nested notify from the middle ends the outer walk",
         {nullptr,
          [](Listeners &l) {
              // The nested walk starts at the front: a runs again, b is skipped because it is
              // running, and c follows, which gives "abac". The outer walk doesn't run c a second
              // time.
              if (l.log == "ab")
                  l.provider.Notify();
          },
          nullptr},
         "abac",
         "abac"},
        {"removes and re-adds the following listener",
         {[](Listeners &l) {
              // Adding b again puts it behind c, so it loses its place but still runs in this
              // walk.
              l.provider.RemoveListener(l['b']);
              l.provider.AddListener(&l['b']);
          },
          nullptr, nullptr},
         "acb",
         "acb"},
        {"removes every listener",
         {[](Listeners &l) {
              // The running listener's own entry goes first, and the walk must still end cleanly
              // with the list emptied under it.
              l.provider.RemoveListener(l['a']);
              l.provider.RemoveListener(l['b']);
              l.provider.RemoveListener(l['c']);
          },
          nullptr, nullptr},
         "a",
         ""},
    };
    for (Case &c : cases) {
        // The action above holds a reference to this counter, so it has to start from 0 for each
        // row.
        calls = 0;
        Listeners listeners(c.actions);
        listeners.provider.Notify();
        EXPECT_EQ(c.first, listeners.log) << c.what;
        // Actions that look at the log take the second notification for a fresh start and act
        // again.
        listeners.log.clear();
        listeners.provider.Notify();
        EXPECT_EQ(c.second, listeners.log) << c.what;
    }
}

TEST(EventProvider, NestedWalkThatRemovesTheOuterListenerLeavesTheListIntact) {
    // 'a' notifies again; in that nested walk 'b' removes 'a', whose entry the outer walk is running.
    Listeners listeners({[](Listeners &l) {
                             // Without this condition each run of a would start another
                             // notification.
                             if (l.log == "a")
                                 l.provider.Notify();
                         },
                         [](Listeners &l) { l.provider.RemoveListener(l['a']); }, nullptr});
    // The order is a, then b and c in the nested walk. The outer walk continues from an entry that
    // has been removed and must find nothing more to run.
    listeners.provider.Notify();
    EXPECT_EQ("abc", listeners.log);
    listeners.log.clear();
    // Here b removes a once more, although it is no longer listed, and that must change nothing.
    listeners.provider.Notify();
    EXPECT_EQ("bc", listeners.log);
}

TEST(EventProvider, DuplicateEntriesRunTwiceAndAreRemovedOneOrAll) {
    CEventProvider provider;
    int runs = 0;
    // A plain pointer, because RemoveListener with true deletes the command further down.
    ICommand *command = new CLambdaCommand([&runs] { ++runs; });
    provider.AddListener(command);
    // The overload that takes a reference registers the same object, so the list now has two
    // entries for it.
    provider.AddListener(*command);
    provider.Notify();
    EXPECT_EQ(2, runs);
    // With false one of the two entries goes and the pointer stays usable, so the next
    // notification adds one run, from 2 to 3.
    provider.RemoveListener(command, false);
    ASSERT_NE(nullptr, command);
    provider.Notify();
    EXPECT_EQ(3, runs);
    provider.AddListener(command);
    // The overload that takes a reference removes both entries at once.
    provider.RemoveListener(*command);
    EXPECT_FALSE(provider.HasListeners());
    provider.Notify();
    EXPECT_EQ(3, runs);
    // The command is no longer listed, but true still deletes it and sets the pointer to null.
    provider.RemoveListener(command, true);
    EXPECT_EQ(nullptr, command);
    ICommand *none = nullptr;
    // A null pointer is accepted even when deletion is asked for.
    provider.RemoveListener(none, true);
}

TEST(EventProvider, ListenerMayDeleteItselfWhileRunning) {
    CEventProvider provider;
    int runs = 0;
    ICommand *self = nullptr;
    // The capture is by reference because self gets its value only after the lambda has been made.
    self = new CLambdaCommand([&] {
        ++runs;
        // This deletes the command whose lambda is running, captures included, so nothing may
        // follow it here. The pointer that is set to null is the test's variable, which outlives
        // the command.
        provider.RemoveListener(self, true);
    });
    provider.AddListener(self);
    provider.Notify();
    provider.Notify();
    EXPECT_EQ(1, runs);
    EXPECT_EQ(nullptr, self);
}

// A listener may delete the event it listens to, also from inside a nested notification: the walks
// then stop and touch nothing of the freed event.
TEST(EventProvider, ListenerMayDeleteTheProviderWhileItRuns) {
    for (bool nested : {false, true}) {
        // The test creates and destroys the provider through this helper, and so can still ask
        // about its memory after the deletion.
        TFreedObjectCanary<CEventProvider> canary;
        CEventProvider &provider = canary.Make();
        std::string log;
        // The length check lets only the first run notify again.
        CLambdaCommand notifying([&] {
            log += 'n';
            if (log.size() == 1)
                provider.Notify();
        });
        CLambdaCommand deleting([&] {
            // The log is written first, while the provider still exists; the log itself belongs to
            // the test and outlives it.
            log += 'd';
            canary.Destroy();
        });
        // Registered last, so an l in the log would mean that a walk went on after the deletion.
        CLambdaCommand later([&] { log += 'l'; });
        if (nested)
            provider.AddListener(notifying);
        provider.AddListener(deleting);
        provider.AddListener(later);
        provider.Notify();
        // In the nested case n notifies again, the inner walk skips it and d deletes the provider.
        // Both walks must then end, since the outer one is still inside the freed object's Notify.
        EXPECT_EQ(nested ? "nd" : "d", log);
        EXPECT_TRUE(canary.IsUntouched());
    }
}

TEST(EventProvider, DisabledNotificationsAreCountedNotSent) {
    CEventProvider provider;
    int runs = 0;
    CLambdaCommand command([&runs] { ++runs; });
    provider.AddListener(&command);
    provider.EnableNotifications(false);
    for (int i = 0; i < 3; ++i)
        provider.Notify();
    EXPECT_EQ(0, runs);
    EXPECT_EQ(3, provider.GetPendingNotifications());
    // Disabling twice is the same as once: the count of 3 is kept, and one call with true is
    // enough to enable again.
    provider.EnableNotifications(false);
    EXPECT_EQ(3, provider.GetPendingNotifications());
    // Enabling sets the count back to 0 without making up for the missed notifications, so a
    // listener that needs them has to be notified again.
    provider.EnableNotifications(true);
    EXPECT_TRUE(provider.IsEnabled());
    EXPECT_EQ(0, provider.GetPendingNotifications());
    EXPECT_EQ(0, runs);
    provider.Notify();
    EXPECT_EQ(1, runs);
}

// Logs its name and the argument, then runs the action. The action comes last because it may
// remove listeners or destroy the provider.
class CArgLogger : public Wexel::Core::TIArgCommand<int> {
public:
    CArgLogger(std::string &log, char name, std::function<void(int)> action = nullptr)
        : m_log(log), m_name(name), m_action(std::move(action)) {}
    void Execute(int argument) override {
        m_log += m_name;
        m_log += std::to_string(argument);
        // The default argument leaves the function empty, and calling an empty std::function would
        // throw.
        if (m_action)
            m_action(argument);
    }

private:
    std::string &m_log;
    char m_name;
    std::function<void(int)> m_action;
};

TEST(ArgEventProvider, PassesTheArgumentAndSurvivesRemovalDuringTheWalk) {
    Wexel::Core::TArgEventProvider<int> provider;
    std::string log;
    // Declared in reverse so that b already exists when the lambda of a names it. The lambda may
    // name a itself too, because it runs only after construction.
    CArgLogger c(log, 'c');
    CArgLogger b(log, 'b');
    CArgLogger a(log, 'a', [&](int) {
        // The running entry and the one after it are both removed, so the walk has to go on with
        // c: "a7c7".
        provider.RemoveListener(a);
        provider.RemoveListener(b);
    });
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.AddListener(c);
    provider.Notify(7);
    EXPECT_EQ("a7c7", log);
    log.clear();
    provider.Notify(8);
    EXPECT_EQ("c8", log);
    Wexel::Core::TIArgCommand<int> *owned = new CArgLogger(log, 'd');
    provider.AddListener(owned);
    provider.AddListener(owned);
    // Registered twice and deleted once: both entries must go, or the next notification would call
    // a freed object.
    provider.RemoveListener(owned, true);
    EXPECT_EQ(nullptr, owned);
    log.clear();
    provider.Notify(9);
    EXPECT_EQ("c9", log);
}

TEST(ArgEventProvider, ListenerMayDeleteTheProviderWhileItRuns) {
    TFreedObjectCanary<Wexel::Core::TArgEventProvider<int>> canary;
    auto &provider = canary.Make();
    std::string log;
    // The listeners live on the test's stack, so destroying the provider doesn't end the lambda
    // that does it.
    CArgLogger deleting(log, 'd', [&](int) { canary.Destroy(); });
    CArgLogger later(log, 'l');
    provider.AddListener(deleting);
    provider.AddListener(later);
    provider.Notify(1);
    EXPECT_EQ("d1", log);
    EXPECT_TRUE(canary.IsUntouched());
}

TEST(ArgEventProvider, OuterWalkGoesOnAfterANestedNotify) {
    Wexel::Core::TArgEventProvider<int> provider;
    std::string log;
    // Logs the argument instead of a name, which tells the outer walk (1) from the nested one (2).
    class CRecorder : public Wexel::Core::TIArgCommand<int> {
    public:
        CRecorder(Wexel::Core::TArgEventProvider<int> &provider, std::string &log, bool nests)
            : m_provider(provider), m_log(log), m_nests(nests) {}
        void Execute(int argument) override {
            m_log += std::to_string(argument);
            // Only argument 1 notifies again, so the nesting stops at one level.
            if (m_nests && argument == 1)
                m_provider.Notify(2);
        }

    private:
        Wexel::Core::TArgEventProvider<int> &m_provider;
        std::string &m_log;
        bool m_nests;
    } a(provider, log, true), b(provider, log, false);
    provider.AddListener(&a);
    provider.AddListener(&b);
    provider.Notify(1);
    // First a logs 1, the nested walk skips it and b logs 2, then the outer walk goes on and b
    // logs 1. In CEventProvider a nested notification ends the outer walk instead; here each
    // listener must still get the outer argument.
    EXPECT_EQ("121", log);
}

} // namespace

} // namespace EventProviderTest
