// The tokenizer of lists written in one attribute, forwards and backwards.
#include "Wexel/Core/Containers/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace StringTokenizerTest {

using Wexel::Core::CString;
using Wexel::CoreUtilities::CStringTokenizer;

namespace {

// Each token is copied into a std::string before the walk moves on, so the list doesn't rely on
// what GetCurrent returns staying valid.
std::vector<std::string> Forwards(const CString &source) {
    CStringTokenizer tokens(source, ';');
    std::vector<std::string> found;
    for (tokens.First(); !tokens.IsDone(); tokens.Next())
        found.emplace_back(tokens.GetCurrent().GetCString());
    return found;
}

// Putting each token in front undoes the reversed order, so both directions can be checked against
// one list.
std::vector<std::string> Backwards(const CString &source) {
    CStringTokenizer tokens(source, ';');
    std::vector<std::string> found;
    for (tokens.Last(); !tokens.IsDone(); tokens.Previous())
        found.insert(found.begin(), tokens.GetCurrent().GetCString());
    return found;
}

// Receives the pieces from Split one call at a time and keeps copies, since the pointer is only
// known to be good during the call.
struct CCollect : Wexel::Core::TIArgCommand<const char *> {
    void Execute(const char *piece) override { pieces.emplace_back(piece); }
    std::vector<std::string> pieces;
};

} // namespace

TEST(StringTokenizer, SeparatorsMakeOneMoreTokenThanThereAreOfThemEitherWay) {
    // Walking keeps empty tokens: two separators in "a;;b" make three. An empty source is the
    // exception and has none, not one. Split leaves empty pieces out, so ";" gives two tokens but
    // no pieces.
    const struct {
        const char *source;
        std::vector<std::string> tokens;
        std::vector<std::string> split;
    } cases[] = {
        {"a;b", {"a", "b"}, {"a", "b"}},
        {"a;;b", {"a", "", "b"}, {"a", "b"}},
        {"a;", {"a", ""}, {"a"}},
        {";a", {"", "a"}, {"a"}},
        {";", {"", ""}, {}},
        {"single", {"single"}, {"single"}},
        {"", {}, {}},
    };
    for (const auto &c : cases) {
        const CString source(c.source);
        EXPECT_EQ(c.tokens, Forwards(source)) << c.source;
        EXPECT_EQ(c.tokens, Backwards(source)) << c.source;
        CCollect collect;
        CStringTokenizer::Split(source, ';', collect);
        EXPECT_EQ(c.split, collect.pieces) << c.source;
    }
}

TEST(StringTokenizer, TurningAroundContinuesFromTheCurrentToken) {
    const CString source("a;b;c");
    // One tokenizer is used for the whole test, so each step starts from where the one before it
    // left off.
    CStringTokenizer tokens(source, ';');
    tokens.First();
    tokens.Next();
    EXPECT_STREQ("b", tokens.GetCurrent().GetCString());
    tokens.Previous();
    EXPECT_STREQ("a", tokens.GetCurrent().GetCString());
    tokens.Next();
    EXPECT_STREQ("b", tokens.GetCurrent().GetCString());
    tokens.Next();
    // The Next before this reached c, the last token; this one steps past it and ends the walk.
    tokens.Next();
    EXPECT_TRUE(tokens.IsDone());
    // A finished walk can be started again from either end.
    tokens.Last();
    EXPECT_STREQ("c", tokens.GetCurrent().GetCString());
    // Finish ends the walk while c is still current, and after that the current token reads as
    // empty text.
    tokens.Finish();
    EXPECT_TRUE(tokens.IsDone());
    EXPECT_STREQ("", tokens.GetCurrent().GetCString());
}

} // namespace StringTokenizerTest
