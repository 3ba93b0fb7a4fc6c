/*
 * Checks that a TextFileManager batch reads its files, reports progress after each arrival and
 * hands over all texts once the last one is in. Files come either from a folder on disk, delivered
 * on the next runtime.step(), or through a scripted reader that holds each read until arrive()
 * releases it, which lets a test pick the order. The callbacks set in manager() append to the
 * shared progress and completions lists. A manager takes one batch at a time.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "platform/headless/HeadlessFiles.h"
#include "runtime/Runtime.h"
#include "shell/TextFileManager.h"
#include "support/LogCapture.h"

namespace mofu::test {
namespace {

using Texts = TextFileManager::Texts;

struct Batch : ::testing::Test {
    rt::Runtime runtime;
    LogCapture logs;
    std::shared_ptr<plat::HeadlessFiles> files = std::make_shared<plat::HeadlessFiles>();
    std::vector<std::pair<int, int>> progress;
    std::vector<Texts> completions;
    // Reads held back by the scripted reader: file name and delivery, in request order.
    std::vector<std::pair<std::string, std::function<void(std::optional<std::string>)>>> held;

    // The reader is static and captures this fixture; left in place it would outlive the fixture
    // and be called with a dangling pointer by a later test.
    void TearDown() override { TextFileLoader::reset(); }

    void write(const std::string& name, const std::string& content) {
        std::filesystem::create_directories(files->installFolder() + "/textfile");
        // Binary mode keeps carriage returns and line feeds as written; text mode would change
        // line ends on some platforms and spoil the conversion cases.
        std::ofstream(files->installFolder() + "/textfile/" + name, std::ios::binary) << content;
    }
    void holdReads() {
        TextFileLoader::setReader([this](const std::string& path, auto deliver) {
            held.emplace_back(std::filesystem::path(path).filename().string(), std::move(deliver));
        });
    }
    // Delivers the oldest held read of that name.
    void arrive(const std::string& name, const std::string& content) {
        for (auto it = held.begin(); it != held.end(); ++it) {
            if (it->first != name) continue;
            // The callback is moved out and its entry erased before the call, because delivering a
            // text may run code that requests more reads, and growing the vector would invalidate
            // the iterator.
            auto deliver = std::move(it->second);
            held.erase(it);
            deliver(content);
            return;
        }
        ADD_FAILURE() << "no read of " << name << " is held";
    }
    bool isHeld(const std::string& name) const {
        for (const auto& [n, d] : held)
            if (n == name) return true;
        return false;
    }
    std::shared_ptr<TextFileManager> manager(bool convert = false, bool debug = false) {
        auto m = std::make_shared<TextFileManager>("textfile/", convert, debug, files);
        m->setProgressCallback([this](int total, int loaded) { progress.emplace_back(total, loaded); });
        m->setCompletionCallback([this](const Texts& t) { completions.push_back(t); });
        return m;
    }
};

TEST_F(Batch, ProgressAfterEachArrivalAndTextsInRequestOrderWhateverTheArrivalOrder) {
    holdReads();
    auto m = manager();
    m->load({"sample.txt", "sampleData.txt", "sampleData.csv"});
    EXPECT_TRUE(m->isLoading);
    arrive("sampleData.csv", "a,b\n1,2\n");
    arrive("sample.txt", "文章");
    EXPECT_TRUE(completions.empty());
    arrive("sampleData.txt", "a\tb\n");
    // Each pair is the total and the number loaded so far.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{3, 1}, {3, 2}, {3, 3}}));
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0],
              (Texts{{"sample.txt", "文章"}, {"sampleData.txt", "a\tb\n"}, {"sampleData.csv", "a,b\n1,2\n"}}));
    EXPECT_FALSE(m->isLoading);

    // Ready for another batch; a name requested twice gets two loaders and two pairs.
    progress.clear();
    m->load({"x.txt", "x.txt"});
    ASSERT_EQ(held.size(), 2u);
    // arrive() takes the oldest held read first, so this text belongs to the first request and
    // comes first in the result, whatever the text says.
    arrive("x.txt", "second");
    arrive("x.txt", "first");
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1], (Texts{{"x.txt", "second"}, {"x.txt", "first"}}));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
}

TEST_F(Batch, FilesAreReadFromTheInstallFolderAndArriveAsRuntimeEvents) {
    write("sample.txt", "one\r\n");
    write("sampleData.txt", "h1\th2\r\nv1\tv2\r\n");
    auto m = manager();
    m->load({"sample.txt", "sampleData.txt"});
    EXPECT_TRUE(progress.empty()) << "nothing arrives inside load()";
    runtime.step();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], (Texts{{"sample.txt", "one\r\n"}, {"sampleData.txt", "h1\th2\r\nv1\tv2\r\n"}}));
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}}));
}

TEST_F(Batch, LineBreakConversion) {
    struct Case {
        const char* stored;
        const char* converted;
    };
    // Conversion turns \r\n, \r and \n\r each into one \n, so the first case gives four lines.
    // Blank lines and spaces, the wide space U+3000 included, are stripped from both ends, but a
    // leading tab stays.
    const Case cases[] = {
        {"a\r\nb\rc\n\rd", "a\nb\nc\nd"},
        {"\r\n\n  \u3000head\tcell\r\n\r\n \n", "head\tcell"},
        {"\tkeep", "\tkeep"},
    };
    for (const auto& c : cases) {
        for (bool convert : {false, true}) {
            write("f.txt", c.stored);
            completions.clear();
            auto m = manager(convert);
            m->load({"f.txt"});
            runtime.step();
            ASSERT_EQ(completions.size(), 1u);
            EXPECT_EQ(completions[0][0].second, convert ? c.converted : c.stored) << c.stored;
        }
    }
}

TEST_F(Batch, ALoadDuringABatchIsRefusedAndTheBatchCompletes) {
    holdReads();
    auto m = manager(false, true);
    m->load({"a.txt"});
    // The second call is refused before any read is requested, so b.txt never appears among the
    // held reads and the running batch keeps its own list.
    m->load({"b.txt"});
    EXPECT_TRUE(logs.contains("[TextFileManager] <WARNING> startLoadingFiles() @ 既に読み込み処理が実行中です。"));
    EXPECT_FALSE(isHeld("b.txt"));
    arrive("a.txt", "A");
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0], (Texts{{"a.txt", "A"}}));
    EXPECT_TRUE(logs.contains("[TextFileManager] startLoadingFiles() @ ファイルの読み込みを開始。"));
    EXPECT_TRUE(logs.contains("[TextFileLoader] completeListener()"));
    EXPECT_TRUE(logs.contains("[TextFileManager] fileLoadedCallback() @ 読み込み完了。fileName: a.txt, loaded: 1/1"));
}

TEST_F(Batch, BatchesThatNeverComplete) {
    // An empty list, and a file that cannot be read: nothing is called back and later loads are refused.
    auto empty = manager();
    empty->load({});
    runtime.step(3);
    empty->load({"sample.txt"});
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(completions.empty());

    write("there.txt", "x");
    auto missing = manager();
    missing->load({"there.txt", "gone.txt"});
    runtime.step(3);
    // Only the readable file counts as an arrival. The loaded number stays at 1 of 2, so the batch
    // never ends and isLoading stays true.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_TRUE(completions.empty());
    EXPECT_TRUE(missing->isLoading);
    EXPECT_GE(logs.find("[TextFileLoader] <WARNING> completeListener() @ ファイルを読み込めません: gone.txt"), 0);
    missing->load({"there.txt"});
    EXPECT_GE(logs.find("既に読み込み処理が実行中です。"), 0);
}

TEST_F(Batch, DisposeDropsWhatIsStillInFlightAndASecondDisposeDoesNothing) {
    // The file exists, so the empty lists below come from dispose() and not from a failed read.
    write("a.txt", "A");
    auto m = manager();
    m->load({"a.txt"});
    m->dispose();
    m->dispose();
    runtime.step(2);
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(completions.empty());

    // The user of the batch may drop the manager from its completion callback.
    std::shared_ptr<TextFileManager> owned = manager();
    owned->setCompletionCallback([&](const Texts& t) {
        completions.push_back(t);
        owned->dispose();
        // This drops the test's own reference while the manager is still calling back, so the
        // manager must stay usable without it until the callback returns.
        owned.reset();
    });
    owned->load({"a.txt"});
    runtime.step();
    EXPECT_EQ(completions.size(), 1u);
    EXPECT_FALSE(owned);

    TextFileLoader loader("a.txt", nullptr, "textfile/", false, false, files);
    // Disposed before the step that would deliver the text, the loader never becomes loaded.
    loader.dispose();
    loader.dispose();
    runtime.step();
    EXPECT_FALSE(loader.isLoaded);
}

}  // namespace
}  // namespace mofu::test
