#include <stdexcept>

#include "server/sqlite_store.h"
#include "server/store.h"

namespace velvaro::server {

std::unique_ptr<Store> open_store(const std::string& where) {
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0)
        throw std::runtime_error("this build keeps matches in SQLite only");
    return std::make_unique<SqliteStore>(where.empty() ? SqliteStore::default_path().string() : where);
}

}  // namespace velvaro::server
