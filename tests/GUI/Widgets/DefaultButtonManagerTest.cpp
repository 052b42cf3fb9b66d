/*
 * Checks whom a default-button manager tells about gaining or losing the default, and in what
 * order. Buttons over real child windows append their name with "+" or "-" to a log, the tests
 * drive the manager directly or by moving the keyboard focus, and then the whole log is compared.
 * The buttons hold the log by reference, so it is declared before them.
 */
#include "GUI/Support/TestWindows.h"
#include "Wexel/GUI/Widgets/DefaultButtonManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DefaultButtonManagerTest {

using namespace GUITest;
using namespace Wexel::GUI;

// A button over a child window of the test display that logs what it is told.
class CLoggingButton : public CTestWidget, public IButton {
public:
    CLoggingButton(std::string name, std::vector<std::string> &log) : m_name(std::move(name)), m_log(log) {
        Attach(CreateChild(SharedTopLevel(), 0, 0, 20, 20));
    }
    void SetDefault(bool isDefault) override { m_log.push_back(m_name + (isDefault ? "+" : "-")); }
    void Click() override { m_log.push_back(m_name + " clicked"); }

private:
    std::string m_name;
    std::vector<std::string> &m_log;
};

TEST(DefaultButtonManager, TheFormerDefaultIsToldBeforeTheNewOne) {
    std::vector<std::string> log;
    CLoggingButton a("A", log), b("B", log);
    CDefaultButtonManager manager;
    manager.SetDefaultButton(&a);
    manager.SetDefaultButton(&b);
    EXPECT_EQ(&b, manager.GetDefaultButton());
    // Repeating the current default runs the full exchange on the same button ("B-", "B+"), while
    // the null that follows adds no entry.
    manager.SetDefaultButton(&b);
    manager.SetDefaultButton(nullptr);
    EXPECT_EQ(nullptr, manager.GetDefaultButton());
    EXPECT_EQ((std::vector<std::string>{"A+", "A-", "B+", "B-", "B+"}), log);
}

TEST(DefaultButtonManager, AButtonThatTakesOrLosesTheFocusBecomesTheDefault) {
    std::vector<std::string> log;
    CLoggingButton a("A", log), b("B", log);
    CDefaultButtonManager manager;
    manager.AddButton(&a);
    manager.AddButton(&b);
    a.SetFocus(true);
    EXPECT_EQ(&a, manager.GetDefaultButton());
    b.SetFocus(true);
    EXPECT_EQ(&b, manager.GetDefaultButton());
    // A's focus loss made it the default again for a moment, then B's gain.
    EXPECT_EQ((std::vector<std::string>{"A+", "A-", "A+", "A-", "B+"}), log);
    // The log is emptied after the removal, so what is checked is the later focus change alone.
    manager.RemoveAllButtons();
    log.clear();
    a.SetFocus(true);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(nullptr, manager.GetDefaultButton());
}

TEST(DefaultButtonManager, AButtonThatLeftIsNeverPressedOrToldAgain) {
    std::vector<std::string> log;
    CDefaultButtonManager manager;
    {
        CLoggingButton a("A", log);
        manager.SetDefaultButton(&a);
        // A was made the default without AddButton, and removing it still clears the default. It
        // has to happen before the block ends, because the manager outlives A.
        manager.RemoveButton(&a);
        EXPECT_EQ(nullptr, manager.GetDefaultButton());
    }
    CLoggingButton b("B", log);
    manager.SetDefaultButton(&b);
    // There is no "A-" before "B+": the manager kept nothing of the removed button.
    EXPECT_EQ((std::vector<std::string>{"A+", "B+"}), log);
    manager.RemoveAllButtons();
}

} // namespace DefaultButtonManagerTest
