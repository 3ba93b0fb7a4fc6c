/*
 * Checks HeadlessFiles on real folders: their creation and removal, the basic file operations, and
 * the two conditions a test can pose, namely free space and failing copies. Each test makes its
 * own HeadlessFiles, whose root folder disappears with it. Failures are reported through false or
 * an empty optional.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/headless/HeadlessFiles.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

TEST(Files, FreshFolderWithStorageAndInstallAndCleanUp) {
    // Kept outside the inner block, so the path is still known after the destructor has removed
    // the folder.
    std::string root;
    {
        HeadlessFiles files;
        root = files.root();
        EXPECT_TRUE(fs::is_directory(files.storageFolder()));
        EXPECT_TRUE(fs::is_directory(files.installFolder()));
        EXPECT_EQ(files.storagePath("a.db"), files.storageFolder() + "/a.db");
        // A path with ".." is reduced to its plain form.
        EXPECT_EQ(files.nativePath(files.storagePath("x/../a.db")), files.storagePath("a.db"));
    }
    EXPECT_FALSE(fs::exists(root));
}

TEST(Files, ReadWriteCopyRenameRemove) {
    HeadlessFiles files;
    const auto a = files.storagePath("a.bin");
    const auto b = files.storagePath("b.bin");
    // Before the first write, the queries on a missing file answer with nothing rather than an
    // error.
    EXPECT_FALSE(files.exists(a));
    EXPECT_FALSE(files.size(a));
    EXPECT_FALSE(files.modificationTime(a));
    EXPECT_FALSE(files.readAll(a));

    // The explicit length keeps the NUL in the data, which shows that contents are handled as
    // bytes and not as C strings.
    std::string bytes("x\0y\nz", 5);
    ASSERT_TRUE(files.writeAtomic(a, bytes));
    EXPECT_EQ(files.readAll(a), bytes);
    EXPECT_EQ(files.size(a), 5u);
    // No file with the ".part" ending may be left behind by a finished write.
    EXPECT_FALSE(files.exists(a + ".part"));
    auto t = files.modificationTime(a);
    ASSERT_TRUE(t);
    // A wide margin, because the check is meant to catch a wrong epoch or unit, not small clock
    // differences.
    EXPECT_LT(std::chrono::abs(std::chrono::system_clock::now() - *t), std::chrono::minutes(1));

    ASSERT_TRUE(files.writeAtomic(b, "old and longer"));
    ASSERT_TRUE(files.copy(a, b));  // overwrites
    EXPECT_EQ(files.readAll(b), bytes);
    EXPECT_FALSE(files.copy(files.storagePath("missing"), b));
    EXPECT_EQ(files.readAll(b), bytes);  // a failed copy leaves the target alone

    ASSERT_TRUE(files.rename(b, files.storagePath("c.bin")));
    EXPECT_FALSE(files.exists(b));
    EXPECT_TRUE(files.remove(a));
    EXPECT_TRUE(files.remove(a));  // already gone counts as done
    EXPECT_FALSE(files.exists(a));
}

TEST(Files, FreeSpaceIsRealUnlessPosed) {
    HeadlessFiles files;
    auto real = files.freeSpace(files.storageFolder());
    ASSERT_TRUE(real);
    EXPECT_GT(*real, 0u);
    // A file's folder answers too.
    EXPECT_TRUE(files.freeSpace(files.storagePath("not-there.db")));
    // The posed figure replaces the real one until nullopt lifts it again.
    files.poseFreeSpace(49'999'999);
    EXPECT_EQ(files.freeSpace(files.storageFolder()), 49'999'999u);
    files.poseFreeSpace(std::nullopt);
    EXPECT_TRUE(files.freeSpace(files.storageFolder()));
}

TEST(Files, PosedCopyFailureLeavesTheTarget) {
    HeadlessFiles files;
    const auto a = files.storagePath("a");
    const auto b = files.storagePath("b");
    files.writeAtomic(a, "new");
    files.writeAtomic(b, "old");
    // The count is used up by the next copy, so the second one goes through.
    files.failNextCopies(1);
    EXPECT_FALSE(files.copy(a, b));
    EXPECT_EQ(files.readAll(b), "old");
    EXPECT_TRUE(files.copy(a, b));
    EXPECT_EQ(files.readAll(b), "new");
}

}  // namespace
}  // namespace plat
