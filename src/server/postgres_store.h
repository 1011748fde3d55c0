#pragma once
// The store in PostgreSQL, shared by several server processes. Each move is
// one transaction that locks its match's row (SELECT ... FOR UPDATE),
// checks that the log still ends where this process's copy of the match
// ends, appends the entries, raises the match's version and NOTIFYs the
// other processes on the channel velvaro_moves with "ID VERSION". The
// moves read in one turn of a process's loop share that transaction.
//
// The same channel carries where the seats are: "ID left SEAT" and
// "ID back SEAT" when a seat drops or comes back, "ID ended" when a match
// is ended for a seat gone too long. Each seat's row names the PostgreSQL
// server process (backend) of the process that holds it, so a process
// killed without a word is found out by the others: its backends are gone.
//
// Each commit waits for the database's disk (synchronous_commit on): a
// move is told to a seat only once it outlives a crash of the database. A
// connection lost (the database restarted or down) makes the call throw
// StoreError; the next call opens a new one. The store is made even while
// the database is down, and its tables once it is reached.
//
// The address is a libpq connection URI or key=value string. A password
// belongs in a password file (PGPASSFILE, default ~/.pgpass) or the libpq
// environment (PGPASSWORD and the rest), not in the address, which shows in
// the process list: the server blanks one given there from its own
// arguments and never logs the address.
#include <libpq-fe.h>

#include <memory>
#include <set>
#include <string>

#include "server/shared_store.h"

namespace velvaro::server {

// The channel the processes hear of each other's moves on.
inline constexpr const char* kMovesChannel = "velvaro_moves";

// One libpq connection, opened at once; throws StoreError with libpq's reason.
struct PgConnection {
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    PGconn* db = nullptr;
};

// True for an address that names PostgreSQL rather than an SQLite file.
bool is_postgres_address(const std::string& where);
// Overwrites, in place, the password an address holds with '*'s; false
// when it holds none.
bool blank_password(char* address);

class PostgresStore final : public SharedStore {
public:
    explicit PostgresStore(std::string conninfo);
    ~PostgresStore() override;

    bool create(const MatchRecord& record) override;
    void seat(const std::string& match, const std::string& name, const std::string& token_digest) override;
    void append(const std::string& match, const std::vector<LogEntry>& entries) override;
    void finish(const std::string& match) override;
    std::vector<StoredMatch> open_matches() override;
    std::size_t prune(std::int64_t finished_before) override;

    std::vector<std::string> append_checked(const std::vector<Append>& batch) override;
    bool claim_seat(const std::string& match, const std::string& name, const std::string& token_digest) override;
    std::optional<StoredMatch> find_by_code(const std::string& code) override;
    std::optional<StoredMatch> find_by_token(const std::string& digest) override;
    std::optional<StoredMatch> load(const std::string& match) override;
    std::vector<LogEntry> entries_after(const std::string& match, std::size_t n) override;
    std::vector<std::pair<std::string, std::size_t>> versions(const std::vector<std::string>& matches) override;
    void seat_here(const std::string& match, Seat side) override;
    void seat_away(const std::string& match, Seat side, std::int64_t since) override;
    std::vector<Away> sweep_away(std::int64_t now, std::int64_t before, std::size_t limit) override;
    bool end_away(const std::string& match, std::size_t base, Seat side, std::int64_t before,
                  const std::vector<LogEntry>& entries) override;
    void check() override;
    // The server process of this store's connection, as PostgreSQL knows
    // it; 0 while there is none.
    int backend_pid() const { return conn_ ? PQbackendPID(conn_->db) : 0; }

    // For the listener, which opens a connection of its own.
    const std::string& conninfo() const { return conninfo_; }

private:
    // Adds the entries, each append after its base, raises the versions and
    // notifies; inside a transaction that holds the rows.
    void insert_entries(const std::vector<const Append*>& appends);
    std::optional<StoredMatch> first_match(const char* where, const std::string& value);
    // The connection, opened again first whenever the last one was lost;
    // throws StoreError while the database cannot be reached.
    PGconn* connection();
    void make_schema(PGconn* db);
    std::string conninfo_;
    std::unique_ptr<PgConnection> conn_;
    bool schema_made_ = false;
    // The backends alive at the last sweep that looked for lost seats.
    std::set<int> live_;
    bool swept_ = false;
};

}  // namespace velvaro::server
