// The string multiple link: the source texts joined by the separator.
#include "Wexel/DataModel/Objects/MultipleCaptureStringLink.h"

#include "Wexel/DataModel/Objects/CaptureString.h"

#include <gtest/gtest.h>

namespace MultipleCaptureStringLinkTest {

using namespace Wexel::DataModel::Objects;

TEST(MultipleStringLink, JoinsTheSourceTextsWithTheSeparator) {
    CCaptureString a("A");
    CCaptureString b("B");
    CCaptureString target("old");
    CMultipleCaptureStringLink link;
    // Enabled before anything is joined, so each later step has to refresh the target on its own:
    // adding a target or a source, changing the separator and changing a text.
    link.Enable(true);
    link.AddTarget(&target);
    EXPECT_STREQ("", target.GetValue()) << "no source gives the empty text";
    link.AddSource(&a);
    EXPECT_STREQ("A", target.GetValue());
    link.AddSource(&b);
    EXPECT_STREQ("AB", target.GetValue());
    link.SetSeparator(" S ");
    EXPECT_STREQ("A S B", target.GetValue());
    b.SetValue("C");
    EXPECT_STREQ("A S C", target.GetValue());
}

// The link reads its own output back when a text is both source and target.
TEST(MultipleStringLink, AChangedSourceThatIsATargetReceivesTheJoinedText) {
    CCaptureString a("A");
    CCaptureString b("B");
    CMultipleCaptureStringLink link;
    link.SetSeparator(",");
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddTarget(&a);
    EXPECT_STREQ("A", a.GetValue()) << "a disabled link writes nothing";
    link.Enable(true);
    EXPECT_STREQ("A,B", a.GetValue());
    b.SetValue("C");
    // a already holds "A,B" and enters the join with that text, which gives "A,B" + "," + "C". The
    // write to a must not start another pass, or "C" would be appended again.
    EXPECT_STREQ("A,B,C", a.GetValue());
}

} // namespace MultipleCaptureStringLinkTest
