/*
 * Checks sealing and opening of data with a key kept in a file, using real files under test paths.
 * The key path is shared state, so each test points it at its own file before sealing.
 */
#include "platform/DataProtection.h"

#include "TestEnvironment.h"

#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(DataProtection, KeyFileIsCreatedOnFirstUseReadableByTheUserOnly)
{
    DataProtection::SetKeyFilePath(TestEnvironment::PathFor("fresh/dir/protect.key"));
    ASSERT_FALSE(QFile::exists(DataProtection::KeyFilePath()));
    const auto sealed = DataProtection::Protect("secret");
    ASSERT_TRUE(sealed.has_value());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(DataProtection::KeyFilePath()).constData(), &st), 0);
    // The mask drops the file type bits: a regular file's 0100600 becomes 0600.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    EXPECT_EQ(DataProtection::Unprotect(*sealed), QByteArray("secret"));
}

TEST(DataProtection, DamagedOrShortDataDoesNotOpen)
{
    DataProtection::SetKeyFilePath(TestEnvironment::PathFor("k2.key"));
    QByteArray sealed = DataProtection::Protect("secret").value();
    EXPECT_FALSE(DataProtection::Unprotect(sealed.left(10)).has_value());
    // Flipping one bit keeps the length intact, so only a check of the content can reject this.
    sealed[sealed.size() - 1] = char(sealed[sealed.size() - 1] ^ 1);
    EXPECT_FALSE(DataProtection::Unprotect(sealed).has_value());
}

TEST(DataProtection, WithoutAKeyNothingOpensAndNoKeyIsMade)
{
    DataProtection::SetKeyFilePath(TestEnvironment::PathFor("k3.key"));
    const QByteArray sealed = DataProtection::Protect("secret").value();
    // The sealed data is intact here, so only the missing key can make opening fail.
    DataProtection::SetKeyFilePath(TestEnvironment::PathFor("absent.key"));
    EXPECT_FALSE(DataProtection::Unprotect(sealed).has_value());
    EXPECT_FALSE(QFile::exists(TestEnvironment::PathFor("absent.key")));
}
