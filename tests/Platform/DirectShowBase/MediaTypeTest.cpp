/*
 * Checks that media types copy their format block deeply and that a type left partly open matches
 * on the fields it does specify.
 */
#include "TestFilters.h"

#include <gtest/gtest.h>

#include <uuids.h>

namespace MediaTypeTest {

using DirectShowBase::CMediaType;
using DirectShowBaseTest::PcmType;

TEST(MediaTypeTest, CopiesOwnTheirFormatBlock) {
    CMediaType original = PcmType(2, 44100, 16);
    CMediaType copy = original;
    ASSERT_NE(original.Format(), copy.Format());
    EXPECT_TRUE(copy == original);
    // Changing one byte of the copy's block must make the two unequal, so the comparison covers
    // the format's contents.
    copy.Format()[0] = 3;
    EXPECT_FALSE(copy == original);
    copy = original;
    EXPECT_TRUE(copy == original);
    AM_MEDIA_TYPE *created = DirectShowBase::CreateMediaType(&original);
    ASSERT_NE(nullptr, created);
    EXPECT_TRUE(CMediaType(*created) == original);
    DirectShowBase::DeleteMediaType(created);
}

TEST(MediaTypeTest, PartialTypesMatchOnWhatTheySpecify) {
    const CMediaType pcm = PcmType(2, 44100, 16);
    CMediaType partial;
    // A newly made type specifies nothing, so it matches any type; naming the major type narrows
    // that to audio, then to video, which PCM fails.
    EXPECT_TRUE(partial.IsPartiallySpecified());
    EXPECT_TRUE(pcm.MatchesPartial(partial));
    partial.SetType(MEDIATYPE_Audio);
    EXPECT_TRUE(pcm.MatchesPartial(partial));
    partial.SetType(MEDIATYPE_Video);
    EXPECT_FALSE(pcm.MatchesPartial(partial));
    EXPECT_FALSE(pcm.MatchesPartial(PcmType(1, 44100, 16))) << "a given format must be the same";
    EXPECT_FALSE(pcm.IsPartiallySpecified());
}

} // namespace MediaTypeTest
