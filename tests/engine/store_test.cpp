#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/random.h"
#include "engine/store.h"
#include "engine/trace.h"
#include "tests/temp_dir.h"

namespace fretbloom::engine {
namespace {

class StoreFile : public ::testing::Test {
  protected:
    fbtest::TempDir scratch{"store"};
    std::filesystem::path dir = scratch.path();
    std::string path = (dir / "store.txt").string();
};

TEST_F(StoreFile, AFreshInstanceReadsBackEveryTypeAfterFlush) {
    {
        Store s(path);
        s.setBool("rectads", true);
        s.setInt("count", -42);
        s.setFloat("scaleRate", 0.875f);
        s.setString("name with space", "line one\nline two \\ end");
        ASSERT_TRUE(s.flush());
    }
    Store again(path);
    EXPECT_TRUE(again.getBool("rectads"));
    EXPECT_EQ(again.getInt("count"), -42);
    EXPECT_FLOAT_EQ(again.getFloat("scaleRate"), 0.875f);
    EXPECT_EQ(again.getString("name with space"), "line one\nline two \\ end");
}

TEST_F(StoreFile, MissingKeysAndWrongTypesGiveTheDefault) {
    Store s(path);
    s.setBool("viewScale", true);
    EXPECT_FLOAT_EQ(s.getFloat("scaleRate"), 0.0f);
    EXPECT_FLOAT_EQ(s.getFloat("viewScale", 0.5f), 0.5f);
    EXPECT_FALSE(s.getBool("banner_pos_top"));
}

// A partial temporary file beside the store: a crash during a flush left it, or another game
// sharing the store is writing it right now. A flush lands beside it and leaves it alone.
TEST_F(StoreFile, ATornWriteLeavesTheOldValuesAndAnotherWritersFileAlone) {
    {
        Store s(path);
        s.setBool("viewScale", true);
        ASSERT_TRUE(s.flush());
    }
    const std::string partial = "fretbloom-store 1\nb viewScale 0\nb ban";
    for (const std::string& other : {path + ".tmp", path + ".tmp2"}) {
        std::ofstream(other) << partial;
        Store after(path);
        EXPECT_TRUE(after.getBool("viewScale"));
        after.setInt("n", 4);
        ASSERT_TRUE(after.flush());
        std::ifstream in(other);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), partial) << other;
        EXPECT_EQ(Store(path).getInt("n"), 4);
        EXPECT_TRUE(Store(path).getBool("viewScale"));
    }
    // The flushes' own temporary files are gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 3);
}

// Written in place, a reader (or a crash) in the middle of a flush would see half a file. A
// flush that writes a new file and renames it over the old one leaves an open old file whole.
TEST_F(StoreFile, AFlushReplacesTheFileInsteadOfRewritingItInPlace) {
    {
        Store s(path);
        s.setString("name", "first");
        ASSERT_TRUE(s.flush());
    }
    std::ifstream old(path, std::ios::binary);
    Store s(path);
    s.setString("name", std::string(5000, 'x'));
    ASSERT_TRUE(s.flush());
    const std::string oldText{std::istreambuf_iterator<char>(old), {}};
    EXPECT_NE(oldText.find("first"), std::string::npos) << oldText;
    EXPECT_EQ(oldText.find("xxxx"), std::string::npos);
    EXPECT_EQ(Store(path).getString("name").size(), 5000u);
}

TEST_F(StoreFile, ATruncatedOrGarbledFileMeansDefaultsNotACrash) {
    for (const char* text :
         {"fretbloom-store 1\nb viewScale 1\n", "garbage\x01\x02",
          "fretbloom-store 1\nb viewScale 7\nend 1\n", "fretbloom-store 1\ni n 12x\nend 1\n", ""}) {
        std::ofstream(path, std::ios::trunc) << text;
        Store s(path);
        EXPECT_FALSE(s.getBool("viewScale")) << text;
        EXPECT_EQ(s.getInt("n", 3), 3) << text;
    }
}

TEST_F(StoreFile, AFlushOntoAFullDiskFailsAndKeepsTheOldFile) {
    {
        Store s(path);
        s.setInt("v", 1);
        ASSERT_TRUE(s.flush());
    }
    Store s(path);
    s.setInt("v", 2);
    s.setString("long", std::string(200, 'x'));
    // Files of this process may not grow past 16 bytes: as good as a full disk, for root too.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &limit), 0);
    const rlimit small{16, limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool flushed = s.flush();
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(flushed);
    EXPECT_EQ(Store(path).getInt("v"), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 1);
}

TEST_F(StoreFile, ACutAnywhereGivesAllTheValuesOrNoneAndGarbageNeverCrashes) {
    {
        Store s(path);
        s.setBool("viewScale", true);
        s.setFloat("scaleRate", 0.5f);
        s.setString("name", "a b\\c");
        ASSERT_TRUE(s.flush());
    }
    std::string good;
    {
        std::ifstream in(path, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Every cut short of the last newline loses part of the data.
    for (std::size_t cut = 0; cut + 1 < good.size(); ++cut) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << good.substr(0, cut);
        Store s(path);
        EXPECT_FALSE(s.getBool("viewScale")) << cut;
        EXPECT_EQ(s.getString("name", "none"), "none") << cut;
    }
    Random r(5);
    for (int i = 0; i < 300; ++i) {
        std::string bad = good;
        for (int e = r.range(1, 6); e > 0; --e) {
            bad[static_cast<std::size_t>(r.range(0, static_cast<int>(bad.size()) - 1))] =
                static_cast<char>(r.range(0, 255));
        }
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
        Store s(path);
        (void)s.getFloat("scaleRate");  // loading garbage must simply not crash
    }
}

TEST(StoreMemory, WithoutAPathNothingIsWrittenAnywhere) {
    const fbtest::TempDir dir("store-memory");
    const auto was = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        Store s;
        s.setBool("a", true);
        EXPECT_TRUE(s.flush());
        EXPECT_TRUE(s.getBool("a"));
    }
    std::filesystem::current_path(was);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
    EXPECT_FALSE(Store().getBool("a"));
}

// A medium like the browser's localStorage: one text, replaced whole or not at all.
struct TextMedium : StoreMedium {
    std::optional<std::string> text;
    bool refuse = false;
    bool read(std::string& out) override {
        if (!text) return false;
        out = *text;
        return true;
    }
    bool write(const std::string& t) override {
        if (refuse) return false;
        text = t;
        return true;
    }
};

TEST(StoreOnAMedium, AFreshStoreReadsWhatTheLastGoodFlushWrote) {
    TextMedium medium;
    {
        Store s({}, nullptr, &medium);
        s.setFloat("scaleRate", 0.75f);
        ASSERT_TRUE(s.flush());
        s.setFloat("scaleRate", 0.5f);
        medium.refuse = true;  // the quota is full
        EXPECT_FALSE(s.flush());
        EXPECT_FLOAT_EQ(s.getFloat("scaleRate"), 0.5f);  // memory keeps the newest value
    }
    EXPECT_FLOAT_EQ(Store({}, nullptr, &medium).getFloat("scaleRate"), 0.75f);
    medium.text = medium.text->substr(0, medium.text->size() - 3);
    EXPECT_FLOAT_EQ(Store({}, nullptr, &medium).getFloat("scaleRate", 1.0f), 1.0f);
}

}  // namespace
}  // namespace fretbloom::engine
