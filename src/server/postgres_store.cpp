#include "server/postgres_store.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <string_view>
#include <vector>
#include <stdexcept>
#include <type_traits>

namespace velvaro::server {

namespace {

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// libpq's last message, without the line ends it keeps: one line of the log.
std::string reason(PGconn* db) {
    std::string why = PQerrorMessage(db);
    while (!why.empty() && (why.back() == '\n' || why.back() == ' ')) why.pop_back();
    for (char& c : why)
        if (c == '\n' || c == '\t') c = ' ';
    return why;
}

// A statement with text parameters; throws unless it ends as expected.
Result run(PGconn* db, const std::string& sql, const std::vector<std::string>& params = {},
           ExecStatusType expect = PGRES_COMMAND_OK) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const std::string& p : params) values.push_back(p.c_str());
    Result r(PQexecParams(db, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr,
                          0),
             &PQclear);
    if (!r || PQresultStatus(r.get()) != expect) throw StoreError("the PostgreSQL store: " + reason(db));
    return r;
}

Result query(PGconn* db, const std::string& sql, const std::vector<std::string>& params = {}) {
    return run(db, sql, params, PGRES_TUPLES_OK);
}

// Runs body between BEGIN and COMMIT and returns what it returns; whatever
// it throws (or COMMIT does) rolls the transaction back and goes on up.
template <class Body>
auto in_transaction(PGconn* db, Body&& body) -> decltype(body()) {
    run(db, "BEGIN");
    try {
        if constexpr (std::is_void_v<decltype(body())>) {
            body();
            run(db, "COMMIT");
        } else {
            auto result = body();
            run(db, "COMMIT");
            return result;
        }
    } catch (...) {
        PQclear(PQexec(db, "ROLLBACK"));
        throw;
    }
}

std::string text(const PGresult* r, int row, int col) {
    return PQgetisnull(r, row, col) ? std::string() : std::string(PQgetvalue(r, row, col));
}

// An element of a PostgreSQL array literal: quoted, with its quotes and
// backslashes escaped.
void add_element(std::string& array, const std::string& value) {
    array += array.size() > 1 ? ",\"" : "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') array += '\\';
        array += c;
    }
    array += '"';
}

struct ArrayLiteral {
    std::string text = "{";
    void add(const std::string& value) { add_element(text, value); }
    void add_null() { text += text.size() > 1 ? ",NULL" : "NULL"; }
    std::string done() const { return text + "}"; }
};

std::vector<LogEntry> entries_of(const PGresult* r) {
    std::vector<LogEntry> out;
    for (int i = 0; i < PQntuples(r); ++i) {
        LogEntry e;
        e.kind = static_cast<LogEntry::Kind>(text(r, i, 0).c_str()[0]);
        e.side = std::stoi(text(r, i, 1)) == 0 ? Seat{0} : Seat{1};
        e.card = std::stoi(text(r, i, 2));
        if (e.kind == LogEntry::Kind::deal && !read_deck_text(text(r, i, 3), e.deck))
            throw std::runtime_error("the PostgreSQL store holds a damaged deck");
        out.push_back(e);
    }
    return out;
}

// The database's clock in milliseconds since the epoch: one clock for every process.
constexpr const char* kNowMs = "(extract(epoch from clock_timestamp()) * 1000)::bigint";

constexpr const char* kRecordColumns = "id, code, opponent, name0, name1, token0, token1";
constexpr const char* kEntriesAfter =
    "SELECT kind, side, card, deck FROM log WHERE match = $1 AND seq > $2::int ORDER BY seq";

MatchRecord record_of(const PGresult* r, int row) {
    return {text(r, row, 0),
            text(r, row, 1),
            text(r, row, 2),
            {text(r, row, 3), text(r, row, 4)},
            {text(r, row, 5), text(r, row, 6)}};
}

}  // namespace

PgConnection::PgConnection(const std::string& conninfo) {
    // A database that does not answer is given up after 5 s, not waited
    // for without end on the server's loop; a timeout in the address or
    // in PGCONNECT_TIMEOUT comes later and wins.
    const char* timeout = std::getenv("PGCONNECT_TIMEOUT");
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {timeout && *timeout ? timeout : "5", conninfo.c_str(), nullptr};
    db = PQconnectdbParams(keys, values, 1);
    if (PQstatus(db) != CONNECTION_OK) {
        const std::string why = reason(db);
        PQfinish(db);
        db = nullptr;
        throw StoreError("cannot reach PostgreSQL: " + why);
    }
}

PgConnection::~PgConnection() {
    if (db) PQfinish(db);
}

bool is_postgres_address(const std::string& where) {
    return where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0;
}

namespace {

using Span = std::pair<std::size_t, std::size_t>;

// Where the passwords of a connection string sit, in each form libpq reads:
// scheme://user:password@host... (between the first colon of the authority
// and its last @), ...?password=... among the parameters of a URI, and
// password=... or password = 'a b' among keywords and values.
std::vector<Span> password_spans(std::string_view address) {
    std::vector<Span> spans;
    if (address.rfind("postgresql://", 0) == 0 || address.rfind("postgres://", 0) == 0) {
        const auto begin = address.find("://") + 3;
        const auto end = std::min(address.find_first_of("/?", begin), address.size());
        const std::string_view authority = address.substr(begin, end - begin);
        const auto at = authority.rfind('@');
        const auto colon = authority.find(':');
        if (at != std::string_view::npos && colon != std::string_view::npos && colon < at)
            spans.emplace_back(begin + colon + 1, begin + at);
        const auto query = address.find('?', end);
        if (query == std::string_view::npos) return spans;
        for (std::size_t from = query + 1; from < address.size();) {
            const auto to = std::min(address.find('&', from), address.size());
            const std::string_view parameter = address.substr(from, to - from);
            if (parameter.rfind("password=", 0) == 0) spans.emplace_back(from + 9, to);
            from = to + 1;
        }
        return spans;
    }
    // Keywords and values: keyword = value, the value bare or in single
    // quotes with backslash escapes.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t i = 0;
    const std::size_t n = address.size();
    while (i < n) {
        while (i < n && blank(address[i])) ++i;
        const std::size_t key_from = i;
        while (i < n && address[i] != '=' && !blank(address[i])) ++i;
        const std::string_view key = address.substr(key_from, i - key_from);
        while (i < n && blank(address[i])) ++i;
        if (i >= n || address[i] != '=') return spans;  // not keywords and values: a file's path
        ++i;
        while (i < n && blank(address[i])) ++i;
        std::size_t value_from = i;
        std::size_t value_to = i;
        if (i < n && address[i] == '\'') {
            value_from = ++i;
            while (i < n && address[i] != '\'') i += address[i] == '\\' && i + 1 < n ? 2 : 1;
            value_to = std::min(i, n);
            if (i < n) ++i;
        } else {
            while (i < n && !blank(address[i])) i += address[i] == '\\' && i + 1 < n ? 2 : 1;
            value_to = std::min(i, n);
        }
        if (key == "password" && value_to > value_from) spans.emplace_back(value_from, value_to);
    }
    return spans;
}

}  // namespace

bool blank_password(char* address) {
    const std::vector<Span> spans = password_spans(address);
    for (const auto& [from, to] : spans)
        for (std::size_t i = from; i < to; ++i) address[i] = '*';
    return !spans.empty();
}

PostgresStore::PostgresStore(std::string conninfo) : conninfo_(std::move(conninfo)) {
    // A database that is down now is waited for: the hub asks again.
    try {
        connection();
    } catch (const StoreError&) {
    }
}

PGconn* PostgresStore::connection() {
    // A connection the database ended (a restart, a backend killed) is
    // opened afresh. (A transaction that failed was rolled back.)
    if (conn_ && PQstatus(conn_->db) == CONNECTION_OK) return conn_->db;
    conn_.reset();
    auto fresh = std::make_unique<PgConnection>(conninfo_);
    PGconn* db = fresh->db;
    run(db, "SET client_min_messages = warning");
    // Every commit is on the database's disk before it returns, whatever
    // the database's own default: a seat is told of a move only once the
    // move outlives a crash or an immediate stop of the database. The
    // moves of one turn of the loop share a commit, so this costs one
    // wait a turn, not one a move.
    run(db, "SET synchronous_commit = on");
    if (!schema_made_) make_schema(db);
    conn_ = std::move(fresh);
    return db;
}

void PostgresStore::check() { query(connection(), "SELECT 1"); }

void PostgresStore::make_schema(PGconn* db) {
    // Processes that start together make the tables once, one after the other.
    run(db, "BEGIN");
    query(db, "SELECT pg_advisory_xact_lock(8473)");
    run(db,
        "CREATE TABLE IF NOT EXISTS matches(id text PRIMARY KEY, code text NOT NULL, opponent text NOT NULL,"
        " name0 text NOT NULL, name1 text NOT NULL, token0 text NOT NULL, token1 text NOT NULL,"
        " version integer NOT NULL DEFAULT 0, finished boolean NOT NULL DEFAULT false)");
    // Where each seat is (its holder's backend, or away since when) and when
    // the match finished, added to a store made before they were kept.
    run(db,
        "ALTER TABLE matches ADD COLUMN IF NOT EXISTS owner0 integer, ADD COLUMN IF NOT EXISTS owner1 integer,"
        " ADD COLUMN IF NOT EXISTS away0 bigint, ADD COLUMN IF NOT EXISTS away1 bigint,"
        " ADD COLUMN IF NOT EXISTS finished_at bigint");
    run(db, "UPDATE matches SET finished_at = " + std::string(kNowMs) + " WHERE finished AND finished_at IS NULL");
    // A code names one open match, whichever process drew it.
    run(db, "DROP INDEX IF EXISTS matches_code");
    run(db, "CREATE UNIQUE INDEX IF NOT EXISTS matches_open_code ON matches(code) WHERE NOT finished AND code <> ''");
    run(db, "CREATE INDEX IF NOT EXISTS matches_finished_at ON matches(finished_at) WHERE finished");
    // The sweeps look seats up by their holder and by the time they went away.
    for (const char* column : {"owner0", "owner1", "away0", "away1"})
        run(db, std::string("CREATE INDEX IF NOT EXISTS matches_") + column + " ON matches(" + column +
                    ") WHERE NOT finished AND " + column + " IS NOT NULL");
    run(db, "CREATE INDEX IF NOT EXISTS matches_token0 ON matches(token0) WHERE NOT finished");
    run(db, "CREATE INDEX IF NOT EXISTS matches_token1 ON matches(token1) WHERE NOT finished AND token1 <> ''");
    run(db,
        "CREATE TABLE IF NOT EXISTS log(match text NOT NULL, seq integer NOT NULL, kind text NOT NULL,"
        " side smallint NOT NULL, card smallint NOT NULL, deck text, PRIMARY KEY(match, seq))");
    run(db, "COMMIT");
    schema_made_ = true;
}

PostgresStore::~PostgresStore() = default;

bool PostgresStore::create(const MatchRecord& r) {
    // Its creator's seat is held by this process from the start.
    const Result done = run(connection(),
                            "INSERT INTO matches(id, code, opponent, name0, name1, token0, token1, owner0)"
                            " VALUES($1, $2, $3, $4, $5, $6, $7, pg_backend_pid()) ON CONFLICT DO NOTHING",
                            {r.id, r.code, r.opponent, r.names[Seat{0}], r.names[Seat{1}], r.token_digests[Seat{0}],
                             r.token_digests[Seat{1}]});
    return std::string(PQcmdTuples(done.get())) == "1";
}

void PostgresStore::seat(const std::string& match, const std::string& name, const std::string& token_digest) {
    run(connection(), "UPDATE matches SET name1 = $2, token1 = $3 WHERE id = $1", {match, name, token_digest});
}

bool PostgresStore::claim_seat(const std::string& match, const std::string& name, const std::string& token_digest) {
    // The same seat's claim again is taken too: the answer to the first
    // may have been lost with the connection.
    const Result r = run(connection(),
                         "UPDATE matches SET name1 = $2, token1 = $3, owner1 = pg_backend_pid()"
                         " WHERE id = $1 AND (token1 = '' OR token1 = $3) AND version = 0 AND NOT finished",
                         {match, name, token_digest});
    return std::string(PQcmdTuples(r.get())) == "1";
}

void PostgresStore::append(const std::string& match, const std::vector<LogEntry>& entries) {
    // Unchecked: the entries go after whatever the store holds.
    const Result r = query(connection(), "SELECT version FROM matches WHERE id = $1", {match});
    if (PQntuples(r.get()) != 1) throw StoreError("no match " + match + " in the PostgreSQL store");
    append_checked({{match, static_cast<std::size_t>(std::stoul(text(r.get(), 0, 0))), entries}});
}

std::vector<std::string> PostgresStore::append_checked(const std::vector<Append>& batch) {
    std::vector<std::string> refused;
    if (batch.empty()) return refused;
    PGconn* db = connection();
    ArrayLiteral ids;
    for (const Append& a : batch) ids.add(a.match);
    in_transaction(db, [&] {
        // Locked in the order of their ids, so two processes never wait on each other.
        const Result locked = query(
            db, "SELECT id, version FROM matches WHERE id = ANY($1::text[]) ORDER BY id FOR UPDATE", {ids.done()});
        std::map<std::string, long> versions;
        for (int i = 0; i < PQntuples(locked.get()); ++i)
            versions[text(locked.get(), i, 0)] = std::stol(text(locked.get(), i, 1));
        std::vector<const Append*> taken;
        for (const Append& a : batch) {
            const auto it = versions.find(a.match);
            if (it == versions.end() || it->second != static_cast<long>(a.base)) refused.push_back(a.match);
            else taken.push_back(&a);
        }
        insert_entries(taken);
    });
    return refused;
}

void PostgresStore::insert_entries(const std::vector<const Append*>& appends) {
    ArrayLiteral e_match, e_seq, e_kind, e_side, e_card, e_deck, v_id, v_version;
    for (const Append* a : appends) {
        std::size_t seq = a->base;
        for (const LogEntry& e : a->entries) {
            e_match.add(a->match);
            e_seq.add(std::to_string(++seq));
            e_kind.add(std::string(1, static_cast<char>(e.kind)));
            e_side.add(std::to_string(e.side.index()));
            e_card.add(std::to_string(e.card));
            if (e.kind == LogEntry::Kind::deal) e_deck.add(deck_text(e.deck));
            else e_deck.add_null();
        }
        v_id.add(a->match);
        v_version.add(std::to_string(seq));
    }
    if (v_id.text.size() == 1) return;
    // One statement: the entries, the new versions, and a notification a match.
    query(connection(),
          "WITH entries AS (INSERT INTO log(match, seq, kind, side, card, deck)"
          " SELECT * FROM unnest($1::text[], $2::int[], $3::text[], $4::smallint[], $5::smallint[], $6::text[])),"
          " moved AS (UPDATE matches SET version = n.version FROM unnest($7::text[], $8::int[]) AS n(id, version)"
          " WHERE matches.id = n.id RETURNING matches.id, matches.version)"
          " SELECT pg_notify('velvaro_moves', id || ' ' || version) FROM moved",
          {e_match.done(), e_seq.done(), e_kind.done(), e_side.done(), e_card.done(), e_deck.done(), v_id.done(),
           v_version.done()});
}

void PostgresStore::finish(const std::string& match) {
    run(connection(), std::string("UPDATE matches SET finished = true, finished_at = ") + kNowMs + " WHERE id = $1",
        {match});
}

std::size_t PostgresStore::prune(std::int64_t finished_before) {
    // A bounded batch: a long-idle store is emptied over a few calls, and
    // no statement holds its rows for long.
    const Result r = query(connection(),
                           "WITH gone AS (DELETE FROM matches WHERE id IN (SELECT id FROM matches"
                           " WHERE finished AND finished_at < $1::bigint LIMIT 200) RETURNING id),"
                           " entries AS (DELETE FROM log WHERE match IN (SELECT id FROM gone))"
                           " SELECT count(*) FROM gone",
                           {std::to_string(finished_before)});
    return std::stoul(text(r.get(), 0, 0));
}

std::vector<std::pair<std::string, std::size_t>> PostgresStore::versions(const std::vector<std::string>& matches) {
    std::vector<std::pair<std::string, std::size_t>> out;
    if (matches.empty()) return out;
    ArrayLiteral ids;
    for (const std::string& m : matches) ids.add(m);
    const Result r = query(connection(), "SELECT id, version FROM matches WHERE id = ANY($1::text[]) AND NOT finished",
                           {ids.done()});
    for (int i = 0; i < PQntuples(r.get()); ++i) out.emplace_back(text(r.get(), i, 0), std::stoul(text(r.get(), i, 1)));
    return out;
}

namespace {

// The seat's columns: owner0 and away0, or owner1 and away1. The number
// comes from a Side, never from outside.
std::string seat_sql(std::string sql, Seat side) {
    for (auto at = sql.find('#'); at != std::string::npos; at = sql.find('#', at))
        sql.replace(at, 1, std::to_string(side.index()));
    return sql;
}

}  // namespace

void PostgresStore::seat_here(const std::string& match, Seat side) {
    // The others hear it only when the seat was away: the snapshot the
    // first part reads is the row before the update.
    query(
        connection(),
        seat_sql("WITH was AS (SELECT away# FROM matches WHERE id = $1 AND NOT finished),"
                 " held AS (UPDATE matches SET owner# = pg_backend_pid(), away# = NULL WHERE id = $1 AND NOT finished)"
                 " SELECT pg_notify('velvaro_moves', $1 || ' back #') FROM was WHERE away# IS NOT NULL",
                 side),
        {match});
}

void PostgresStore::seat_away(const std::string& match, Seat side, std::int64_t since) {
    // Only while this process holds the seat: it may have come back to
    // another one already.
    query(connection(),
          seat_sql("WITH left_here AS (UPDATE matches SET owner# = NULL, away# = $2::bigint"
                   " WHERE id = $1 AND NOT finished AND owner# = pg_backend_pid() RETURNING id)"
                   " SELECT pg_notify('velvaro_moves', id || ' left #') FROM left_here",
                   side),
          {match, std::to_string(since)});
}

std::vector<SharedStore::Away> PostgresStore::sweep_away(std::int64_t now, std::int64_t before, std::size_t limit) {
    PGconn* db = connection();
    in_transaction(db, [&] {
        // One process sweeps at a time (the others skip this turn), so two
        // never lock the same rows in different orders.
        const Result lock = query(db, "SELECT pg_try_advisory_xact_lock(8474)");
        // The backends alive now. Only the seats of those gone since the
        // last sweep are looked for, through an index; the first sweep
        // looks at every seat held, for backends gone before it.
        const Result alive = query(db, "SELECT pid FROM pg_stat_activity WHERE pid IS NOT NULL");
        std::set<int> live;
        for (int i = 0; i < PQntuples(alive.get()); ++i) live.insert(std::stoi(text(alive.get(), i, 0)));
        ArrayLiteral gone;
        for (const int pid : live_)
            if (!live.count(pid)) gone.add(std::to_string(pid));
        const bool everyone = !swept_;
        if (text(lock.get(), 0, 0) == "t" && (everyone || gone.text.size() > 1)) {
            const std::string which = everyone ? "owner# <> ALL($2::int[])" : "owner# = ANY($2::int[])";
            ArrayLiteral pids;
            if (everyone)
                for (const int pid : live) pids.add(std::to_string(pid));
            for (const Seat s : all_seats(kMatchSeats))
                query(db,
                      // Rows a move holds now are skipped, for the next sweep: none waits on another.
                      seat_sql("WITH lost AS (SELECT id FROM matches WHERE NOT finished AND owner# IS NOT NULL AND " +
                                   which +
                                   " ORDER BY id FOR UPDATE SKIP LOCKED),"
                                   " marked AS (UPDATE matches SET owner# = NULL, away# = $1::bigint"
                                   " WHERE id IN (SELECT id FROM lost) RETURNING id)"
                                   " SELECT pg_notify('velvaro_moves', id || ' left #') FROM marked",
                               s),
                      {std::to_string(now), everyone ? pids.done() : gone.done()});
            swept_ = true;
        }
        // When another process held the sweep, the same backends are looked for next time.
        if (text(lock.get(), 0, 0) == "t" && swept_) live_ = std::move(live);
    });
    const Result r = query(db,
                           "SELECT id, away0, away1 FROM matches WHERE NOT finished"
                           " AND (away0 < $1::bigint OR away1 < $1::bigint) LIMIT $2::int",
                           {std::to_string(before), std::to_string(limit)});
    std::vector<Away> out;
    for (int i = 0; i < PQntuples(r.get()); ++i) {
        Away a;
        a.match = text(r.get(), i, 0);
        for (int s = 0; s < 2; ++s)
            if (!PQgetisnull(r.get(), i, 1 + s)) a.since[Seat{s}] = std::stoll(text(r.get(), i, 1 + s));
        out.push_back(std::move(a));
    }
    return out;
}

bool PostgresStore::end_away(const std::string& match, std::size_t base, Seat side, std::int64_t before,
                             const std::vector<LogEntry>& entries) {
    PGconn* db = connection();
    // Committed either way: a row that no longer qualifies was only read.
    return in_transaction(db, [&] {
        const Result row = query(
            db, seat_sql("SELECT version, away# FROM matches WHERE id = $1 AND NOT finished FOR UPDATE", side),
            {match});
        const bool still = PQntuples(row.get()) == 1 && std::stoul(text(row.get(), 0, 0)) == base &&
                           !PQgetisnull(row.get(), 0, 1) && std::stoll(text(row.get(), 0, 1)) < before;
        if (!still) return false;
        const Append a{match, base, entries};
        if (!entries.empty()) insert_entries({&a});
        query(db,
              std::string("UPDATE matches SET finished = true, finished_at = ") + kNowMs +
                  ", owner0 = NULL, owner1 = NULL, away0 = NULL, away1 = NULL WHERE id = $1"
                  " RETURNING pg_notify('velvaro_moves', id || ' ended')",
              {match});
        return true;
    });
}

std::vector<StoredMatch> PostgresStore::open_matches() {
    std::vector<StoredMatch> out;
    const Result m = query(connection(),
                           (std::string("SELECT ") + kRecordColumns + " FROM matches WHERE NOT finished").c_str());
    for (int i = 0; i < PQntuples(m.get()); ++i) {
        StoredMatch sm;
        sm.record = record_of(m.get(), i);
        sm.log = entries_after(sm.record.id, 0);
        out.push_back(std::move(sm));
    }
    return out;
}

std::optional<StoredMatch> PostgresStore::first_match(const char* where, const std::string& value) {
    const Result m = query(
        connection(),
        (std::string("SELECT ") + kRecordColumns + ", away0, away1 FROM matches WHERE " + where + " LIMIT 1").c_str(),
        {value});
    if (PQntuples(m.get()) == 0) return std::nullopt;
    StoredMatch sm;
    sm.record = record_of(m.get(), 0);
    for (const int column : {7, 8})
        if (!PQgetisnull(m.get(), 0, column)) sm.away_since[Seat{column - 7}] = std::stoll(text(m.get(), 0, column));
    sm.log = entries_after(sm.record.id, 0);
    return sm;
}

std::optional<StoredMatch> PostgresStore::find_by_code(const std::string& code) {
    if (code.empty()) return std::nullopt;
    return first_match("code = $1 AND NOT finished AND code <> ''", code);
}

std::optional<StoredMatch> PostgresStore::find_by_token(const std::string& digest) {
    if (digest.empty()) return std::nullopt;
    return first_match("(token0 = $1 OR (token1 = $1 AND token1 <> '')) AND NOT finished", digest);
}

std::optional<StoredMatch> PostgresStore::load(const std::string& match) {
    return first_match("id = $1 AND NOT finished", match);
}

std::vector<LogEntry> PostgresStore::entries_after(const std::string& match, std::size_t n) {
    const Result r = query(connection(), kEntriesAfter, {match, std::to_string(n)});
    return entries_of(r.get());
}

}  // namespace velvaro::server
