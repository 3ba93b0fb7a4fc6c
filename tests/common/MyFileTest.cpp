/*
 * Checks that objects written through MyFile come back equal and in order, that damaged bytes and
 * bad names end in MyFile::Error, and that a clone shares no container with its source. The
 * fixture and the MyFile under test hold the same HeadlessFiles, so a test can put raw bytes or a
 * folder at the very path the file uses. The console is captured as well, which lets the failure
 * tests check the logged line next to the exception.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/MyFile.h"
#include "common/ObjectCodec.h"
#include "common/Utility.h"
#include "platform/headless/HeadlessFiles.h"
#include "support/LogCapture.h"

namespace mofu {
namespace {

struct ObjectFile : ::testing::Test {
    test::LogCapture console;
    // Must stay declared above file: members are built in declaration order, and the initializer
    // of file takes this pointer.
    std::shared_ptr<plat::HeadlessFiles> files = std::make_shared<plat::HeadlessFiles>();
    MyFile file{"album.dat", files};
};

// Each value stands for an edge of the stored form: the largest int, text with control characters
// and quotes, undefined beside null, an absent string beside an empty row, the largest unsigned
// int, and bytes with a zero in the middle. The list holds stats by pointer, so a nested container
// is covered too.
std::vector<FileValue> sampleValues() {
    auto stats = std::make_shared<IntVector>(IntVector{1, -2, 2147483647});
    return {
        SaveValue(1234.5),
        SaveValue("モフランド\n\t\"x\""),
        SaveValue(true),
        SaveValue(),
        SaveValue::null(),
        SaveValue::list({1, "a", SaveValue::list({false, SaveValue::null()}), stats}),
        SaveValue::make<StringVector2>({{std::string("a"), std::nullopt}, {}}),
        SaveValue::make<BoolVector>({true, false, true}),
        SaveValue::make<NumberVector2>({{0.5, -0.0}, {1e300}}),
        SaveValue::make<UIntVector>({0u, 4294967295u}),
        Bytes{0x89, 'P', 'N', 'G', 0, 255},
        Bytes{},
    };
}

TEST_F(ObjectFile, WhatIsWrittenReadsBackEqual) {
    for (const FileValue& v : sampleValues()) {
        file.write_new(v);
        auto back = file.read();
        ASSERT_TRUE(back.has_value());
        // The alternative is compared first, because std::get on the wrong one throws
        // std::bad_variant_access and would hide what went wrong.
        EXPECT_EQ(back->index(), v.index());
        if (const auto* s = std::get_if<SaveValue>(&v)) EXPECT_EQ(std::get<SaveValue>(*back), *s) << s->describe();
        else EXPECT_EQ(std::get<Bytes>(*back), std::get<Bytes>(v));
    }
}

TEST_F(ObjectFile, AppendedObjectsFollowOneAnotherAndReadGivesTheFirst) {
    EXPECT_FALSE(file.exists());
    // A missing file is an ordinary state and reads as no value or an empty list; the exception is
    // kept for content that exists but cannot be decoded.
    EXPECT_FALSE(file.read().has_value());
    EXPECT_TRUE(file.readAll().empty());
    file.write_append(SaveValue(1));
    file.write_append(Bytes{1, 2});
    file.write_append(SaveValue("three"));
    const auto all = file.readAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(std::get<SaveValue>(all[0]), SaveValue(1));
    EXPECT_EQ(std::get<Bytes>(all[1]), (Bytes{1, 2}));
    EXPECT_EQ(std::get<SaveValue>(all[2]), SaveValue("three"));
    EXPECT_EQ(std::get<SaveValue>(*file.read()), SaveValue(1));
    // A new write empties the file first.
    file.write_new(SaveValue(9));
    EXPECT_EQ(file.readAll().size(), 1u);
}

TEST_F(ObjectFile, DeleteRemovesTheFileAndIsHarmlessWhenItIsMissing) {
    file.write_new(SaveValue(1));
    EXPECT_TRUE(file.exists());
    file._delete();
    EXPECT_FALSE(file.exists());
    EXPECT_FALSE(file.read().has_value());
    file._delete();
    EXPECT_TRUE(std::filesystem::path(file.path()).parent_path() == std::filesystem::path(files->storageFolder()));
}

TEST_F(ObjectFile, DamagedContentIsAnErrorWithALogLine) {
    const std::string good = ObjectCodec::encode(SaveValue::list({1, "text", SaveValue::make<IntVector>({1, 2})}));
    // Lengths are passed explicitly so that they count raw bytes. The third literal is split
    // before "ab" because a and b are hex digits, and the \x7f escape would swallow them.
    const std::string cases[] = {
        good.substr(0, good.size() - 3),            // truncated
        std::string("\x7f", 1),                     // unknown kind
        std::string("\x03\xff\xff\xff\x7f" "ab", 7),  // a text longer than the data
        std::string("\x05\xff\xff\xff\xff", 5),     // a list count the data cannot hold
        std::string(200, '\x05') + std::string(4, '\0'),  // nesting past any save
    };
    for (const std::string& bytes : cases) {
        // Goes around the encoder and writes to the file's own path, so both readers meet the
        // bytes exactly as given.
        ASSERT_TRUE(files->writeAtomic(file.path(), bytes));
        EXPECT_THROW(file.read(), MyFile::Error);
        EXPECT_THROW(file.readAll(), MyFile::Error);
    }
    EXPECT_GE(console.find("[MyFile] <ERROR> read() @ 壊れたファイルです: "), 0);
}

TEST_F(ObjectFile, NamesStayInsideTheStorageFolderAndWriteFailuresReachTheCaller) {
    // Rejection comes from the constructor, before anything can be written. The third name shows
    // that a prefix check is not enough: it enters a, steps back out, then climbs one level above
    // the storage folder.
    for (const char* name : {"../escape.dat", "/tmp/x.dat", "a/../../x", ""})
        EXPECT_THROW(MyFile(name, files), MyFile::Error) << name;
    MyFile nested("pics/a.dat", files);
    EXPECT_EQ(nested.path(), files->storagePath("pics/a.dat"));

    // A folder already sitting at the target path makes the write fail without touching
    // permissions.
    std::filesystem::create_directory(files->storagePath("folder"));
    MyFile onFolder("folder", files);
    EXPECT_THROW(onFolder.write_new(SaveValue(1)), MyFile::Error);
    EXPECT_GE(console.find("[MyFile] <ERROR> write_new() @ 書き込めません: "), 0);
}

TEST(ObjectClone, CloneSharesNoContainerWithTheOriginal) {
    auto inner = std::make_shared<IntVector>(IntVector{1, 2});
    SaveValue original = SaveValue::list({inner, "x"});
    SaveValue copy = Utility::clone(original);
    EXPECT_EQ(copy, original);
    // Writes through the copy's nested vector. A shallow clone would hold the same IntVector as
    // inner, and the next check would then see 99 instead of 1.
    copy.as<SaveList>()->at(0).as<IntVector>()->at(0) = 99;
    EXPECT_EQ(inner->at(0), 1);
}

}  // namespace
}  // namespace mofu
