#pragma once
// A PostgreSQL cluster of a test's own, for a test that stops and starts
// its database (the shared one of scripts/with-postgres serves the other
// tests meanwhile): made with Debian's initdb in a temporary folder,
// listening only on a unix socket there, run as nobody when the test runs
// as root (PostgreSQL refuses root), removed at the end. Made stopped.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace velvaro::server::testing {

class OwnCluster {
public:
    // settings: the server's own -c options, as "-c name=value ...".
    explicit OwnCluster(std::string settings = {}) : settings_(std::move(settings)) {
        char folder[] = "/tmp/velvaro-pgtest.XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("cannot make a folder for the cluster");
        dir_ = folder;
        if (geteuid() == 0) {
            as_owner_ = "runuser -u nobody -- ";
            shell("chown nobody: " + dir_);
        }
        shell(as_owner_ + kBin + "initdb -D " + dir_ + "/data -U velvaro --auth=trust --no-sync -E UTF8 >" + dir_ +
              "/initdb.log 2>&1");
    }
    ~OwnCluster() {
        std::system((as_owner_ + kBin + "pg_ctl -D " + dir_ + "/data -m immediate stop >/dev/null 2>&1").c_str());
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    OwnCluster(const OwnCluster&) = delete;
    OwnCluster& operator=(const OwnCluster&) = delete;

    // Returns once the database takes connections.
    void start() {
        shell(as_owner_ + kBin + "pg_ctl -D " + dir_ + "/data -l " + dir_ +
              "/server.log -w -o \"-c listen_addresses='' -k " + dir_ + " -p " + port() + " " + settings_ +
              "\" start >/dev/null");
    }
    // mode: "fast" (sessions ended, a clean shutdown) or "immediate" (as a crash: recovered at the next start).
    void stop(const std::string& mode) {
        shell(as_owner_ + kBin + "pg_ctl -D " + dir_ + "/data -m " + mode + " -w stop >/dev/null");
    }
    std::string url() const { return "postgresql:///postgres?host=" + dir_ + "&port=" + port() + "&user=velvaro"; }

private:
    static constexpr const char* kBin = "/usr/lib/postgresql/15/bin/";
    // The port only names the socket file in the folder of its own.
    static std::string port() { return "5432"; }
    void shell(const std::string& command) const {
        if (std::system(command.c_str()) != 0) throw std::runtime_error("failed: " + command);
    }
    std::string settings_;
    std::string dir_;
    std::string as_owner_;
};

}  // namespace velvaro::server::testing
