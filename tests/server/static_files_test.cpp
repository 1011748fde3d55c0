// The web table's files: which targets name a file, which are refused, and
// that nothing outside the web folder is ever answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "server/static_files.h"

namespace velvaro::server {
namespace {

namespace fs = std::filesystem;

TEST(WebPath, NamesOnlyPlainPathsUnderTheRoot) {
    struct Case {
        const char* target;
        std::optional<std::string> path;
    };
    const Case cases[] = {
        {"/", "index.html"},
        {"/?join=KX7M2QP", "index.html"},
        {"/index.html#top", "index.html"},
        {"/assets/main-4KQ2ZB7A.js", "assets/main-4KQ2ZB7A.js"},
        {"/art/face01-f88cb7337a77.svg?v=2", "art/face01-f88cb7337a77.svg"},
        // Climbing out, in every spelling.
        {"/../etc/passwd", std::nullopt},
        {"/assets/../../etc/passwd", std::nullopt},
        {"/..", std::nullopt},
        {"/%2e%2e/etc/passwd", std::nullopt},
        {"/%2E%2E%2Fetc%2Fpasswd", std::nullopt},
        {"/assets%2fmain.js", std::nullopt},
        {"/..%5c..%5cetc", std::nullopt},
        {"/..\\..\\etc\\passwd", std::nullopt},
        {"/assets/.hidden", std::nullopt},
        {"/./index.html", std::nullopt},
        // Not a path of this server, or not a plain one.
        {"", std::nullopt},
        {"index.html", std::nullopt},
        {"http://example.org/index.html", std::nullopt},
        {"//etc/passwd", std::nullopt},
        {"/assets//main.js", std::nullopt},
        {"/assets/", std::nullopt},
        {"/index.html%00.js", std::nullopt},
        {"/a b.html", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(web_path(c.target), c.path) << c.target;
}

TEST(WebPath, NulInsideTheTargetIsRefused) {
    EXPECT_EQ(web_path(std::string_view("/index.html\0/../x", 17)), std::nullopt);
}

TEST(AcceptsGzip, ReadsTheHeaderAsBrowsersWriteIt) {
    struct Case {
        const char* header;
        bool gzip;
    };
    const Case cases[] = {
        {"gzip, deflate, br, zstd", true},
        {"GZIP", true},
        {"br;q=1.0, gzip;q=0.8", true},
        {"*", true},
        {"gzip;q=0", false},
        {"gzip; q=0.000", false},
        {"deflate, br", false},
        {"", false},
        {"identity", false},
        {"gzipped", false},
        {"x-gzip", true},
        {"br, gzip ; q=0.5", true},
    };
    for (const Case& c : cases) EXPECT_EQ(accepts_gzip(c.header), c.gzip) << c.header;
}

TEST(HashedName, OnlyBuildHashesAreKeptForAYear) {
    EXPECT_TRUE(hashed_name("assets/main-4KQ2ZB7A.js"));
    EXPECT_TRUE(hashed_name("art/face01-f88cb7337a77.svg"));
    EXPECT_FALSE(hashed_name("index.html"));
    EXPECT_FALSE(hashed_name("art/back.svg"));
    EXPECT_FALSE(hashed_name("assets/velvaro-web.js"));
}

class StaticFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        base_ = fs::temp_directory_path() /
                ("velvaro-web-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(base_);
        fs::create_directories(base_ / "web" / "assets");
        put("secret.txt", "outside");
        put("web/index.html", "<!doctype html>page");
        put("web/index.html.gz", "GZ-PAGE");
        put("web/assets/main-4KQ2ZB7A.js", "js");
        put("web/.env", "hidden");
        fs::create_symlink(base_ / "secret.txt", base_ / "web" / "linked.txt");
        fs::create_directory_symlink(base_, base_ / "web" / "up");
        files_ = StaticFiles::load(base_ / "web");
    }
    void TearDown() override { fs::remove_all(base_); }
    void put(const std::string& rel, const std::string& text) { std::ofstream(base_ / rel, std::ios::binary) << text; }

    fs::path base_;
    StaticFiles files_;
};

TEST_F(StaticFilesTest, ServesThePageAndItsAssetsWithTheirCaching) {
    EXPECT_EQ(files_.size(), 2u);  // index.html and the script: no link, no hidden file
    const StaticAnswer page = files_.answer("GET", "/", "");
    EXPECT_EQ(page.status, 200);
    EXPECT_EQ(page.body, "<!doctype html>page");
    EXPECT_EQ(page.cache_control, "no-cache");
    EXPECT_EQ(page.content_type, "text/html; charset=utf-8");
    EXPECT_TRUE(page.page);
    const StaticAnswer gz = files_.answer("GET", "/index.html", "gzip, br");
    EXPECT_TRUE(gz.gzip);
    EXPECT_EQ(gz.body, "GZ-PAGE");
    const StaticAnswer js = files_.answer("HEAD", "/assets/main-4KQ2ZB7A.js", "gzip");
    EXPECT_EQ(js.status, 200);
    EXPECT_FALSE(js.gzip);  // no twin: sent as it is
    EXPECT_TRUE(js.head_only);
    EXPECT_EQ(js.cache_control, "public, max-age=31536000, immutable");
    EXPECT_EQ(js.content_type, "text/javascript; charset=utf-8");
}

TEST_F(StaticFilesTest, NeverAnswersWithAFileOutsideTheFolder) {
    struct Case {
        const char* method;
        const char* target;
        int status;
    };
    const Case cases[] = {
        {"GET", "/../secret.txt", 400}, {"GET", "/%2e%2e/secret.txt", 400},
        {"GET", "/linked.txt", 404},    {"GET", "/up/secret.txt", 404},
        {"GET", "/.env", 400},          {"GET", "/missing.js", 404},
        {"POST", "/index.html", 405},   {"GET", "/assets/..%2f..%2fsecret.txt", 400},
        {"GET", "/index.html.gz", 404},
    };
    for (const Case& c : cases) {
        const StaticAnswer a = files_.answer(c.method, c.target, "gzip");
        EXPECT_EQ(a.status, c.status) << c.method << " " << c.target;
        EXPECT_EQ(a.body.find("outside"), std::string::npos) << c.target;
        EXPECT_EQ(a.body.find("hidden"), std::string::npos) << c.target;
    }
}

TEST_F(StaticFilesTest, FindsTheWebFolderBesideTheProgramOrInItsPrefix) {
    EXPECT_EQ(find_web_root(base_), fs::weakly_canonical(base_ / "web"));
    fs::create_directories(base_ / "prefix" / "bin");
    fs::create_directories(base_ / "prefix" / "share" / "velvaro" / "web");
    put("prefix/share/velvaro/web/index.html", "x");
    EXPECT_EQ(find_web_root(base_ / "prefix" / "bin"),
              fs::weakly_canonical(base_ / "prefix" / "share" / "velvaro" / "web"));
    EXPECT_TRUE(find_web_root(base_ / "prefix").empty());
    EXPECT_TRUE(StaticFiles::load(base_ / "nowhere").empty());
}

}  // namespace
}  // namespace velvaro::server
