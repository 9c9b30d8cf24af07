#include <gtest/gtest.h>

#include "platform/Trash.h"

namespace {

// Successful moves are checked with the file-system layer, whose tests own a trash folder.
TEST(TrashTest, AMissingFileCannotBeTrashedAndSaysWhy) {
    std::string error;
    EXPECT_FALSE(MoveToTrash("/nonexistent/folvane/file", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(MoveToTrash("", &error));
}

}  // namespace
