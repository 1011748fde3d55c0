// A game that hosts a match serves the web table too, at the same address
// as its seats: a friend in a browser opens the hosted match's link.
#include <gtest/gtest.h>

#include <boost/asio.hpp>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "server/embedded_server.h"

namespace velvaro::server {
namespace {

namespace fs = std::filesystem;
namespace asio = boost::asio;

// One HTTP/1.1 GET over loopback; the whole answer, headers and body.
std::string get(unsigned short port, const std::string& target) {
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), port});
    const std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    asio::write(socket, asio::buffer(request));
    std::string answer;
    boost::system::error_code ec;
    char chunk[4096];
    for (;;) {
        const std::size_t n = socket.read_some(asio::buffer(chunk), ec);
        answer.append(chunk, n);
        if (ec) break;
    }
    return answer;
}

class WebFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("velvaro-embedded-web-" + std::to_string(::getpid()));
        fs::create_directories(root_);
        std::ofstream(root_ / "index.html") << "<!doctype html><title>Velvaro</title>";
    }
    void TearDown() override { fs::remove_all(root_); }
    fs::path root_;
};

TEST_F(WebFolder, HostedGameServesTheTableAtItsOwnAddress) {
    EmbeddedServer::Config config;
    config.web_root = root_;
    EmbeddedServer server(config);
    EXPECT_EQ(server.web_files(), 1u);
    // The friend's link, http://HOST:PORT/#CODE: the fragment never reaches the server.
    const std::string page = get(server.port(), "/");
    EXPECT_EQ(page.rfind("HTTP/1.1 200", 0), 0u) << page;
    EXPECT_NE(page.find("<title>Velvaro</title>"), std::string::npos);
    EXPECT_NE(page.find("Content-Security-Policy"), std::string::npos);
    EXPECT_EQ(get(server.port(), "/no-such-file.js").rfind("HTTP/1.1 404", 0), 0u);
}

TEST_F(WebFolder, WithoutTheTableTheRootSaysWhereSeatsConnect) {
    EmbeddedServer::Config config;
    config.web_root = root_ / "missing";
    EmbeddedServer server(config);
    EXPECT_EQ(server.web_files(), 0u);
    const std::string page = get(server.port(), "/");
    EXPECT_EQ(page.rfind("HTTP/1.1 404", 0), 0u) << page;
    EXPECT_NE(page.find("/ws"), std::string::npos);
}

}  // namespace
}  // namespace velvaro::server
