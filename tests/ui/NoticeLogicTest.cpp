/*
 * Tests the notice rules on their own: where the n-th notice sits above an anchor point, when age
 * hides a notice or removes it, and that generated guids differ within one millisecond and begin
 * with the given time.
 */
#include <gtest/gtest.h>

#include <set>

#include "ui/NoticeLogic.h"

TEST(NoticeLogic, NoticesStackUpwardFromTheAnchor) {
    const UiPoint anchor{1000, 800};
    // The rectangle is 448 by 48 and keeps 4 pixels from the anchor; each further notice moves 52
    // pixels up (48 plus a 4-pixel gap).
    EXPECT_EQ(NoticeRect(0, anchor), (UiRect{548, 748, 996, 796}));
    EXPECT_EQ(NoticeRect(1, anchor).bottom, 796 - 52);
    EXPECT_EQ(NoticeRect(2, anchor).bottom, 796 - 104);
    EXPECT_EQ(NoticeRect(2, anchor).Width(), 448);
}

TEST(NoticeLogic, AgingHidesThenRemoves) {
    // Hiding after 7000 ms happens only when the second argument is true; removal after 60000 ms
    // happens either way.
    EXPECT_EQ(AgeNotice(7000, true), NoticeFate::Keep);
    EXPECT_EQ(AgeNotice(7001, true), NoticeFate::Hide);
    EXPECT_EQ(AgeNotice(7001, false), NoticeFate::Keep);
    EXPECT_EQ(AgeNotice(60000, false), NoticeFate::Keep);
    EXPECT_EQ(AgeNotice(60001, false), NoticeFate::Remove);
    EXPECT_EQ(AgeNotice(60001, true), NoticeFate::Remove);
}

TEST(NoticeLogic, GuidsDifferWithinOneMillisecond) {
    std::set<std::string> guids;
    for (int i = 0; i < 100; ++i) guids.insert(MakeNoticeGuid(123456));
    EXPECT_EQ(guids.size(), 100u);
    EXPECT_EQ(MakeNoticeGuid(42).rfind("42.", 0), 0u);
}
