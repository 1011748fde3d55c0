// Several velvaro-server processes on one PostgreSQL database, for real:
// the two seats of each match connect to different processes and play it
// to its end, and one process killed with SIGKILL in the middle of a match
// leaves it to the other. A server started while its database is down
// waits for it, and plays on through the database's restarts, clean and
// immediate, losing nothing a seat was told. The cluster is the throw-away one that
// scripts/with-postgres starts (scripts/test runs the tests through it);
// without one the tests are skipped.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <regex>
#include <thread>

#include "loopback.h"
#include "own_cluster.h"
#include "test_cluster.h"

extern char** environ;

namespace velvaro::server {
namespace {

using testing::cluster;
using testing::kReadTimeoutSeconds;
using testing::play_to_the_end;
using testing::SeatClient;

// A velvaro-server process on loopback, its store the cluster; its log is
// read on a thread of its own until it finds the port it listens on.
class ServerProcess {
public:
    explicit ServerProcess(std::string store = cluster()) {
        int out[2];
        if (pipe(out) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 2);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> args = {VELVARO_SERVER,    "--listen", "127.0.0.1:0", "--store", store,
                                         "--drain-seconds", "0"};
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        const int rc = posix_spawn(&pid_, VELVARO_SERVER, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(out[1]);
        if (rc != 0) throw std::runtime_error("cannot start velvaro-server");
        reader_ = std::thread([this, fd = out[0]] { read_log(fd); });
        std::unique_lock lock(mutex_);
        listening_.wait_for(lock, std::chrono::seconds(kReadTimeoutSeconds), [this] { return port_ != 0 || ended_; });
        if (!port_) throw std::runtime_error("velvaro-server did not start:\n" + log_);
    }
    ~ServerProcess() {
        kill(SIGTERM);
        reader_.join();
    }
    unsigned short port() const { return port_; }
    void kill(int signal) {
        if (pid_ <= 0) return;
        ::kill(pid_, signal);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }
    std::string log() {
        std::lock_guard lock(mutex_);
        return log_;
    }
    // Waits, a bounded time, until the log says text at least times times.
    bool wait_for(const std::string& text, int times = 1) {
        std::unique_lock lock(mutex_);
        return listening_.wait_for(lock, std::chrono::seconds(kReadTimeoutSeconds), [&] {
            int seen = 0;
            for (auto at = log_.find(text); at != std::string::npos; at = log_.find(text, at + 1)) ++seen;
            return seen >= times || ended_;
        }) && !ended_;
    }

private:
    void read_log(int fd) {
        static const std::regex listening(R"(listening on ws://127\.0\.0\.1:(\d+)/ws)");
        char buffer[4096];
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            std::lock_guard lock(mutex_);
            log_.append(buffer, static_cast<std::size_t>(n));
            std::smatch m;
            if (!port_ && std::regex_search(log_, m, listening)) port_ = static_cast<unsigned short>(std::stoi(m[1]));
            listening_.notify_all();
        }
        close(fd);
        std::lock_guard lock(mutex_);
        ended_ = true;
        listening_.notify_all();
    }

    pid_t pid_ = 0;
    std::thread reader_;
    std::mutex mutex_;
    std::condition_variable listening_;
    std::string log_;
    unsigned short port_ = 0;
    bool ended_ = false;
};

// A friend's match created on one process and joined by its code on the other.
struct SplitMatch {
    SplitMatch(unsigned short creator_port, unsigned short joiner_port) : creator(creator_port), joiner(joiner_port) {
        creator_token = creator.hello("Ann");
        joiner.hello("Bob");
        creator.send(R"({"type":"create","opponent":"friend"})");
        const std::string code = creator.read_until<to_seat::Created>().code;
        joiner.send(R"({"type":"join","code":")" + code + "\"}");
    }
    SeatClient creator, joiner;
    std::string creator_token;
};

void expect_one_winner(Who creator_saw, Who joiner_saw) {
    EXPECT_NE(creator_saw, joiner_saw) << "each seat names the winner from its own place";
}

TEST(PostgresServers, MatchesWhoseSeatsSitOnDifferentProcessesArePlayedToTheEnd) {
    REQUIRE_CLUSTER();
    ServerProcess a, b;
    // Matches started both ways, played at once: the processes take each
    // other's moves, and their seats' next at a round's end may clash.
    std::vector<std::unique_ptr<SplitMatch>> matches;
    for (int i = 0; i < 4; ++i)
        matches.push_back(i % 2 ? std::make_unique<SplitMatch>(a.port(), b.port())
                                : std::make_unique<SplitMatch>(b.port(), a.port()));
    std::vector<std::thread> seats;
    std::vector<Who> creator_saw(matches.size()), joiner_saw(matches.size());
    std::atomic<int> failures{0};
    for (std::size_t i = 0; i < matches.size(); ++i) {
        const auto run = [&failures](SeatClient& s, unsigned seed, Who& saw) {
            try {
                saw = play_to_the_end(s, seed);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
                ++failures;
            }
        };
        seats.emplace_back(run, std::ref(matches[i]->creator), static_cast<unsigned>(2 * i), std::ref(creator_saw[i]));
        seats.emplace_back(run, std::ref(matches[i]->joiner), static_cast<unsigned>(2 * i + 1),
                           std::ref(joiner_saw[i]));
    }
    for (std::thread& t : seats) t.join();
    ASSERT_EQ(failures, 0) << "process A:\n" << a.log() << "process B:\n" << b.log();
    for (std::size_t i = 0; i < matches.size(); ++i) expect_one_winner(creator_saw[i], joiner_saw[i]);
}

TEST(PostgresServers, ASeatDroppingOnOneProcessAndComingBackToTheOtherIsToldToItsFriend) {
    REQUIRE_CLUSTER();
    ServerProcess a, b;
    SplitMatch match(a.port(), b.port());
    try {
        match.joiner.read_until<to_seat::MatchStart>();
        match.creator.drop();
        match.joiner.read_until<to_seat::OtherLeft>();
        match.creator.connect(b.port());
        match.creator.hello("Ann", match.creator_token);
        match.creator.read_until<to_seat::State>();
        match.joiner.read_until<to_seat::OtherBack>();
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << "\nprocess A:\n" << a.log() << "process B:\n" << b.log();
    }
}

TEST(PostgresServers, AProcessKilledMidMatchLeavesItToTheOther) {
    REQUIRE_CLUSTER();
    auto a = std::make_unique<ServerProcess>();
    ServerProcess b;
    SplitMatch match(a->port(), b.port());
    Who creator_saw{}, joiner_saw{};
    std::thread joiner([&] {
        try {
            joiner_saw = play_to_the_end(match.joiner, 7);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the seat on the process that lived: " << e.what();
        }
    });
    try {
        // At the creator's fifth play, its process dies; it comes back to the other with its token.
        creator_saw = play_to_the_end(match.creator, 8, 5, [&] {
            a->kill(SIGKILL);
            match.creator.connect(b.port());
            match.creator.hello("Ann", match.creator_token);
        });
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the seat that moved: " << e.what() << "\nprocess B:\n" << b.log();
    }
    joiner.join();
    expect_one_winner(creator_saw, joiner_saw);
}

// /healthz of a server on loopback: its status and body.
std::pair<unsigned, std::string> healthz(unsigned short port) {
    namespace beast = boost::beast;
    namespace http = beast::http;
    boost::asio::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address("127.0.0.1"), port));
    http::request<http::empty_body> req{http::verb::get, "/healthz", 11};
    req.set(http::field::host, "127.0.0.1");
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    return {res.result_int(), res.body()};
}

std::vector<int> plays_in(const std::vector<LogEntry>& log) {
    std::vector<int> out;
    for (const LogEntry& e : log)
        if (e.kind == LogEntry::Kind::play || e.kind == LogEntry::Kind::autoplay) out.push_back(e.card);
    return out;
}

TEST(PostgresRestart, AServerStartedBeforeItsDatabaseWaitsForItAndPlaysOnThroughARestart) {
    REQUIRE_CLUSTER();
    for (const std::string mode : {"fast", "immediate"}) {
        SCOPED_TRACE(mode);
        testing::OwnCluster db;
        ServerProcess server(db.url());
        EXPECT_EQ(healthz(server.port()), std::make_pair(503U, std::string("store unavailable\n")));
        db.start();
        ASSERT_TRUE(server.wait_for("the store works again")) << server.log();
        EXPECT_EQ(healthz(server.port()), std::make_pair(200U, std::string("ok\n")));

        SeatClient ann(server.port()), bob(server.port());
        const std::string token = ann.hello("Ann");
        bob.hello("Bob");
        ann.send(R"({"type":"create","opponent":"friend"})");
        const to_seat::Created created = ann.read_until<to_seat::Created>();
        bob.send(R"({"type":"join","code":")" + created.code + "\"}");
        std::thread bob_plays([&] {
            try {
                play_to_the_end(bob, 3);
            } catch (const std::exception& e) {
                ADD_FAILURE() << "Bob: " << e.what();
            }
        });
        std::vector<int> ann_told;
        try {
            // Before Ann's ninth play (Bob waits for it) the database stops;
            // the server finds it gone at its next look (once a second),
            // waits, and takes up again once it is back.
            play_to_the_end(
                ann, 4, 9,
                [&] {
                    db.stop(mode);
                    EXPECT_TRUE(server.wait_for("the store failed", 2)) << server.log();
                    EXPECT_EQ(healthz(server.port()).first, 503U);
                    db.start();
                    EXPECT_TRUE(server.wait_for("the store works again", 2)) << server.log();
                    EXPECT_EQ(healthz(server.port()).first, 200U);
                    // Ann comes back to be told her turn again.
                    ann.connect(server.port());
                    ann.hello("Ann", token);
                },
                [&](const ToSeat& m) {
                    if (const auto* p = std::get_if<to_seat::Played>(&m)) ann_told.push_back(p->card);
                });
        } catch (const std::exception& e) {
            ADD_FAILURE() << "Ann: " << e.what() << "\n" << server.log();
        }
        bob_plays.join();
        // Every play Ann was told is in the store, in order, even with the
        // server killed at once.
        server.kill(SIGKILL);
        PostgresStore store(db.url());
        EXPECT_EQ(plays_in(store.entries_after(created.match, 0)), ann_told);
        EXPECT_GE(ann_told.size(), 40U) << "a whole round at least";
    }
}

// Where the database's own default leaves commits in its memory for a
// while (asynchronous, flushed every 10 s), every commit the store made is
// still there after an immediate stop, as after a crash.
TEST(PostgresRestart, EveryCommitOutlivesAnImmediateStopWhateverTheDatabasesDefault) {
    REQUIRE_CLUSTER();
    testing::OwnCluster db("-c synchronous_commit=off -c wal_writer_delay=10000");
    db.start();
    const MatchRecord r{"durable", "", "friend", {"Ann", "Bob"}, {"a", "b"}};
    std::vector<LogEntry> told;
    {
        PostgresStore store(db.url());
        ASSERT_TRUE(store.create(r));
        for (int card = 1; card <= 20; ++card) {
            const LogEntry e{LogEntry::Kind::play, card % 2 ? Seat{0} : Seat{1}, card, {}};
            ASSERT_TRUE(store.append_checked({{r.id, told.size(), {e}}}).empty());
            told.push_back(e);
        }
    }
    db.stop("immediate");
    db.start();
    PostgresStore store(db.url());
    EXPECT_EQ(store.entries_after(r.id, 0), told);
}

}  // namespace
}  // namespace velvaro::server
