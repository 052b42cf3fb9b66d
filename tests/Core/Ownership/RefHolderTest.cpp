// The reference holder: a value held as the first base is built before the bases after it and
// torn down after them, so that a widget joined to its binding never outlives the binding.
#include "Wexel/Core/Ownership/RefHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace RefHolderTest {

using Wexel::Core::TRefHolder;
using Log = std::vector<std::string>;

struct CLogged {
    CLogged(Log &log, const char *name) : log(log), name(name) { log.push_back(std::string("build ") + name); }
    ~CLogged() { log.push_back(std::string("tear down ") + name); }
    Log &log;
    std::string name;
};

// A widget over a binding it holds, as the widgets over their controls are made.
struct CWidget {
    CWidget(Log &log, CLogged &binding) : log(log) { log.push_back("widget over " + binding.name); }
    ~CWidget() { log.push_back("widget gone"); }
    Log &log;
};

struct CBoundWidget : TRefHolder<CLogged>, TRefHolder<CLogged, 1>, CWidget {
    explicit CBoundWidget(Log &log)
        : TRefHolder<CLogged>(log, "binding"), TRefHolder<CLogged, 1>(log, "text"),
          CWidget(log, TRefHolder<CLogged>::GetHeld()) {}
};

TEST(RefHolder, TheHeldValuesAreBuiltBeforeTheWidgetAndTornDownAfterItEvenThroughTheHolder) {
    Log log;
    std::unique_ptr<TRefHolder<CLogged>> widget = std::make_unique<CBoundWidget>(log);
    EXPECT_EQ("binding", widget->GetHeld().name);
    widget.reset();
    EXPECT_EQ((Log{"build binding", "build text", "widget over binding", "widget gone", "tear down text",
                   "tear down binding"}),
              log);
}

} // namespace RefHolderTest
