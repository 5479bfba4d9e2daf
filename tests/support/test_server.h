#pragma once
// The PostgreSQL cluster of the server tests, as the CTest fixture "pg" announces it
// (ZV_PG_HOST, ZV_PG_PORT, ZV_PG_USER; cmake/ZvTest.cmake), reached through the ODBC driver
// of ZV_PG_ODBC_DRIVER when that is set (the tests' ODBC runs).

#include <QString>

#include "machine.h"
#include "sample_install/sample_options.h"

namespace zv {

// Sample options on the test cluster, with a client number of their own so that tests
// running at the same time use different server databases. serverDataSource stays empty
// when the variables are not set, the cluster's socket is not there or the ODBC driver is
// missing.
SampleOptions TestServerOptions();
// CreateSampleInstallation (sample_install.h) whose server databases are copies of ones loaded
// once per cluster for rows of the same size and users (made by the first test that asks,
// kept as template databases), with the login and ownership the loaded ones have. Loading
// costs most of an installation; the tool's own loading is tested by test_sample_server.
void CreateTestInstallation(const QString& dir, const SampleOptions& options);

}  // namespace zv

// In a QTest function, after `auto options = zv::TestServerOptions();`: skips the test (in
// CI: fails it) when the cluster is not there.
#define ZV_REQUIRE_TEST_SERVER(options)                       \
    ZV_REQUIRE_MACHINE(!(options).serverDataSource.isEmpty(), \
                       "no PostgreSQL test cluster: the pg fixture did not start it")

// The same for a program built for either back-end: the server build needs the cluster.
#define ZV_REQUIRE_TEST_SERVER_IF(server)                    \
    do {                                                     \
        if (server) {                                        \
            ZV_REQUIRE_TEST_SERVER(zv::TestServerOptions()); \
        }                                                    \
    } while (false)
