// A game hosting a match, for the browser tests: the server the desktop
// game runs inside itself (EmbeddedServer), on a loopback port, serving the
// web table from the folder given. It says where it listens on stderr, as
// velvaro-server does, and ends when its standard input closes.
//   embedded-host WEB_DIR
#include <cstdio>
#include <iostream>
#include <string>

#include "server/embedded_server.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: embedded-host WEB_DIR\n");
        return 2;
    }
    velvaro::server::EmbeddedServer::Config config;
    config.web_root = argv[1];
    velvaro::server::EmbeddedServer server(config);
    std::fprintf(stderr, "serving %zu files of the web table\nlistening on ws://127.0.0.1:%u/ws\n", server.web_files(),
                 static_cast<unsigned>(server.port()));
    std::fflush(stderr);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    server.stop();
    return 0;
}
