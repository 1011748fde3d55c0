/*
 * Turns one string into a store: a PostgreSQL address is tested for first, other text is an SQLite
 * path, and empty means the default path.
 */
#include "server/postgres_store.h"
#include "server/sqlite_store.h"
#include "server/store.h"

namespace velvaro::server {

std::unique_ptr<Store> open_store(const std::string& where) {
    if (is_postgres_address(where)) return std::make_unique<PostgresStore>(where);
    return std::make_unique<SqliteStore>(where.empty() ? SqliteStore::default_path().string() : where);
}

}  // namespace velvaro::server
