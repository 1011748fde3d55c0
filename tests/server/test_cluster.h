#pragma once
// The throw-away PostgreSQL cluster that scripts/with-postgres starts
// (scripts/test runs the tests through it); the tests that need one are
// skipped without it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "server/postgres_store.h"

namespace velvaro::server::testing {

inline const char* cluster() {
    const char* url = std::getenv("VELVARO_TEST_POSTGRES");
    return url && *url ? url : nullptr;
}

// The cluster's address with a schema of the test's own, made afresh:
// tests that run at once (servers sweeping the seats gone too long, a
// test that prunes) leave each other's matches alone.
inline std::string cluster_schema(const std::string& name) {
    const std::string url = cluster();
    const std::string schema = name + "_" + std::to_string(::getpid());
    PgConnection c(url);
    const std::string sql = "SET client_min_messages = warning; DROP SCHEMA IF EXISTS " + schema +
                            " CASCADE; CREATE SCHEMA " + schema;
    PQclear(PQexec(c.db, sql.c_str()));
    return url + (url.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + schema;
}

}  // namespace velvaro::server::testing

#define REQUIRE_CLUSTER()                                                                                      \
    if (!::velvaro::server::testing::cluster())                                                                \
    GTEST_SKIP() << "no PostgreSQL cluster: VELVARO_TEST_POSTGRES is not set (scripts/with-postgres sets it, " \
                    "and scripts/test runs the tests through it)"
