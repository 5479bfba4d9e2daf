# zv_add_test(NAME SOURCES ... LIBS ... LABELS ... [FIXTURES ...] [TIMEOUT s])
# One QTest program registered with CTest, run offscreen. Labels say what a test needs:
# unit (runs in its own process only), integration (starts a program of this build),
# server (a PostgreSQL cluster); the e2e scripts (a real X server) have their own function.
function(zv_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;FIXTURES" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} zv_test_support Qt6::Test)
    add_test(NAME ${name} COMMAND ${name} -platform offscreen)
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZV_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}")
    if(T_FIXTURES)
        set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED "${T_FIXTURES}")
    endif()
    if("pg" IN_LIST T_FIXTURES)
        zv_pg_fixture()
        set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT
            "ZV_PG_HOST=${ZV_PG_DIR}" "ZV_PG_PORT=${ZV_PG_PORT}" "ZV_PG_USER=postgres")
    endif()
endfunction()

# zv_add_test_on_both(NAME FLAG SOURCES ... LIBS ... LABELS ... [TIMEOUT s])
# One test source built twice: NAME with FLAG=false on the file databases, NAME_server with
# FLAG=true on the pg fixture's cluster. An integration test runs the built zorvane-filer.
function(zv_add_test_on_both name flag)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    zv_add_test(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS} LABELS ${T_LABELS}
        TIMEOUT ${T_TIMEOUT})
    zv_add_test(${name}_server SOURCES ${T_SOURCES} LIBS ${T_LIBS} LABELS ${T_LABELS} server
        FIXTURES pg TIMEOUT ${T_TIMEOUT})
    target_compile_definitions(${name} PRIVATE ${flag}=false)
    target_compile_definitions(${name}_server PRIVATE ${flag}=true)
    if("integration" IN_LIST T_LABELS)
        add_dependencies(${name} zorvane-filer)
        add_dependencies(${name}_server zorvane-filer)
    endif()
endfunction()

# FIXTURES pg: a throwaway PostgreSQL cluster (scripts/pg-cluster) started before the first
# test that needs it and stopped after the last. Such a test gets
#   ZV_PG_HOST  the socket folder of the cluster (build folder/pg)
#   ZV_PG_PORT  its port (the socket's name; no TCP)
#   ZV_PG_USER  the superuser, trusted without a password
# so that the data source of the sample installation is "$ZV_PG_HOST,$ZV_PG_PORT"
# (tests/support/test_server.h). With CI=true a cluster that cannot start fails.
set(ZV_PG_DIR ${CMAKE_BINARY_DIR}/pg)
set(ZV_PG_PORT 55432)
function(zv_pg_fixture)
    get_property(defined GLOBAL PROPERTY ZV_PG_FIXTURE_DEFINED)
    if(defined)
        return()
    endif()
    set_property(GLOBAL PROPERTY ZV_PG_FIXTURE_DEFINED TRUE)
    add_test(NAME pg_cluster_start
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-cluster start ${ZV_PG_DIR} ${ZV_PG_PORT})
    add_test(NAME pg_cluster_stop
        COMMAND ${PROJECT_SOURCE_DIR}/scripts/pg-cluster stop ${ZV_PG_DIR})
    set_tests_properties(pg_cluster_start PROPERTIES FIXTURES_SETUP pg LABELS server
        SKIP_RETURN_CODE 77 TIMEOUT 60)
    set_tests_properties(pg_cluster_stop PROPERTIES FIXTURES_CLEANUP pg LABELS server TIMEOUT 60)
endfunction()

# zv_add_odbc_run(NAME): the server test NAME run once more as NAME_odbc, on the same cluster
# reached through unixODBC and psqlODBC (ZV_PG_ODBC_DRIVER, tests/support/test_server.h):
# the program then chooses its texts by the server the driver reaches. Without the driver
# the run skips, and fails with CI=true.
find_file(ZV_PSQLODBC psqlodbcw.so
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/odbc /usr/lib/odbc /usr/lib64 NO_DEFAULT_PATH)
function(zv_add_odbc_run name)
    get_test_property(${name} TIMEOUT timeout)
    get_test_property(${name} LABELS labels)
    get_test_property(${name} ENVIRONMENT environment)
    add_test(NAME ${name}_odbc COMMAND ${name} -platform offscreen)
    set_tests_properties(${name}_odbc PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
        FIXTURES_REQUIRED pg ENVIRONMENT "${environment};ZV_PG_ODBC_DRIVER=${ZV_PSQLODBC}")
endfunction()
