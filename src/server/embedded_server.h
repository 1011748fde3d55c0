#pragma once
// The server's code running inside another program (the desktop game's
// Host a match..., the tests): the hub, its store and its sockets on a
// thread of their own, the same as velvaro-server runs them on its main
// thread. Nothing of it is touched from the caller's thread but through
// start and stop. It serves the web table too, as velvaro-server does, so
// that a friend in a browser can open the hosted match's link.
#include <filesystem>
#include <memory>
#include <string>

#include "server/hub.h"

namespace velvaro::server {

class EmbeddedServer {
public:
    struct Config {
        std::string host = "127.0.0.1";
        unsigned short port = 0;  // 0: any free port
        // An SQLite file, or ":memory:" for a store that ends with the server.
        std::string store = ":memory:";
        HubOptions hub;
        // The web table's folder; empty: web/ beside the running program, or
        // its prefix's share/velvaro/web (find_web_root). Without one, /
        // answers 404 and the seats still connect at /ws.
        std::filesystem::path web_root;
    };

    // Listens at once and serves on its own thread; throws (std::exception)
    // when the address cannot be taken or the store cannot be opened.
    explicit EmbeddedServer(Config config);
    ~EmbeddedServer();
    EmbeddedServer(const EmbeddedServer&) = delete;
    EmbeddedServer& operator=(const EmbeddedServer&) = delete;

    unsigned short port() const;
    // How many files of the web table it serves (0: none found).
    std::size_t web_files() const;
    // Closes every connection and stops the thread; the matches stay in
    // the store for another server on the same file. Called by the destructor.
    void stop();

private:
    struct Running;
    std::unique_ptr<Running> running_;
};

}  // namespace velvaro::server
