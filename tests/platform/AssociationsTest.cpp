#include <gtest/gtest.h>

#include "platform/Associations.h"

namespace {

// The MIME database differs between machines (and may be empty in a container), so only
// what holds everywhere is checked: unknown and empty extensions have no names, and answers
// are stable and independent of the case of the extension.
TEST(AssociationsTest, UnknownAndEmptyExtensionsHaveNoNames) {
    EXPECT_EQ(DocumentTypeName(""), "");
    EXPECT_EQ(DefaultApplicationName(""), "");
    EXPECT_EQ(DocumentTypeName("qqqzzz-not-a-type"), "");
    EXPECT_EQ(DefaultApplicationName("qqqzzz-not-a-type"), "");
}

TEST(AssociationsTest, AnswersAreStableAndIgnoreCase) {
    const std::string document = DocumentTypeName("txt");
    const std::string application = DefaultApplicationName("txt");
    EXPECT_EQ(DocumentTypeName("TXT"), document);
    EXPECT_EQ(DefaultApplicationName("Txt"), application);
    EXPECT_EQ(DocumentTypeName("txt"), document);
}

}  // namespace
