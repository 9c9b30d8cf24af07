#include <gtest/gtest.h>

#include "core/NameHash.h"

namespace {

TEST(NameHashTest, IsTheUninvertedCrcRegisterOverAbsoluteSignedBytes) {
    // For ASCII the value is the standard CRC-32 without its final inversion.
    EXPECT_EQ(NameHash("abc"), 0x352441C2u ^ 0xFFFFFFFFu);
    EXPECT_EQ(NameHash(""), 0xFFFFFFFFu);
    // Bytes above 127 count as the absolute value of the signed byte: 0xC3 acts as 0x3D.
    EXPECT_EQ(NameHash("\xC3"), NameHash("\x3D"));
    EXPECT_EQ(NameHash("\x80"), NameHash(std::string_view("\x80", 1)));
}

TEST(NameHashTest, DescriptorIgnoresATrailingSeparator) {
    EXPECT_EQ(SignatureDescriptor("/home/user"), SignatureDescriptor("/home/user/"));
    EXPECT_EQ(SignatureDescriptor("x").size(), 8u);
    // The stored keys of folders: "/" hashed as "\", with a closing one.
    EXPECT_EQ(SignatureHash("/a"), NameHash("\\a\\"));
    EXPECT_EQ(SignatureHash("/home/user"), NameHash("\\home\\user\\"));
}

// A "\" inside a folder name is not a separator: "a\b" and "a/b" have histories of their own.
TEST(NameHashTest, ABackslashInANameIsNotASeparator) {
    EXPECT_NE(SignatureDescriptor("/x/a\\b"), SignatureDescriptor("/x/a/b"));
    EXPECT_NE(SignatureDescriptor("/x/a\\"), SignatureDescriptor("/x/a"));
    EXPECT_NE(SignatureDescriptor("\\home\\user\\"), SignatureDescriptor("/home/user"));
}

}  // namespace
