# zv_add_test(NAME SOURCES ... LIBS ... LABELS ... [FIXTURES ...] [TIMEOUT s]
#             [WINDOWS_FUNCTIONS ...])
# One QTest program registered with CTest, run offscreen. Labels say what a test needs:
# unit (runs in its own process only), integration (starts a program of this build),
# server (a PostgreSQL cluster), linux-only (Linux's tools: shells, strace, mounts); the e2e
# scripts (a real X server) have their own function. The Windows build runs its tests under
# Wine, without the server and Linux-only ones, and of a program with WINDOWS_FUNCTIONS only
# those test functions.
function(zv_add_test name)
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;FIXTURES;WINDOWS_FUNCTIONS" ${ARGN})
    if(WIN32 AND ("server" IN_LIST T_LABELS OR "linux-only" IN_LIST T_LABELS))
        # Known to CMake and CTest, so that what the CMake files say of it still holds, but
        # neither built nor run.
        add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
        target_link_libraries(${name} PRIVATE ${T_LIBS} zv_test_support Qt6::Test)
        add_test(NAME ${name} COMMAND ${name})
        set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" DISABLED TRUE)
        return()
    endif()
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} zv_test_support Qt6::Test)
    if(NOT WIN32)
        set(T_WINDOWS_FUNCTIONS)
    endif()
    add_test(NAME ${name} COMMAND ${name} -platform offscreen ${T_WINDOWS_FUNCTIONS})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZV_TEST_BUILD_DIR=${CMAKE_BINARY_DIR}")
    if(WIN32)
        zv_wine_environment(${name})
    endif()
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
    cmake_parse_arguments(T "" "TIMEOUT" "SOURCES;LIBS;LABELS;WINDOWS_FUNCTIONS" ${ARGN})
    if(NOT T_TIMEOUT)
        set(T_TIMEOUT 120)
    endif()
    zv_add_test(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS} LABELS ${T_LABELS}
        TIMEOUT ${T_TIMEOUT} WINDOWS_FUNCTIONS ${T_WINDOWS_FUNCTIONS})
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
    # Removing the cluster's tens of thousands of files takes most of a minute on a busy disk.
    set_tests_properties(pg_cluster_stop PROPERTIES FIXTURES_CLEANUP pg LABELS server
        TIMEOUT 300)
endfunction()

# zv_add_odbc_run(NAME): the server test NAME run once more as NAME_odbc, on the same cluster
# reached through unixODBC and psqlODBC (ZV_PG_ODBC_DRIVER, tests/support/test_server.h):
# the program then chooses its texts by the server the driver reaches. Without the driver
# the run skips, and fails with CI=true.
find_file(ZV_PSQLODBC psqlodbcw.so
    PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/odbc /usr/lib/odbc /usr/lib64 NO_DEFAULT_PATH)
function(zv_add_odbc_run name)
    # Server tests are not made where they cannot run (the Windows build).
    if(NOT TEST ${name})
        return()
    endif()
    get_test_property(${name} TIMEOUT timeout)
    get_test_property(${name} LABELS labels)
    get_test_property(${name} ENVIRONMENT environment)
    add_test(NAME ${name}_odbc COMMAND ${name} -platform offscreen)
    set_tests_properties(${name}_odbc PROPERTIES LABELS "${labels}" TIMEOUT ${timeout}
        FIXTURES_REQUIRED pg ENVIRONMENT "${environment};ZV_PG_ODBC_DRIVER=${ZV_PSQLODBC}")
endfunction()

# Wine for the tests of the Windows build: a prefix of the build's own, made once by the
# fixture wine_prefix before the first test, and the Qt, SQLite and MinGW runtime DLLs on its
# path, linked into one folder (a path of several folders would need a ";", which a CTest
# environment cannot hold). Wine hands no QT_ variable of Linux to a Windows program (they would
# name Linux's Qt); a WINEQT_ one reaches it as QT_. Without a console a Windows QTest writes to
# the debugger only: FORCE_STDERR_LOGGING brings its report to CTest. The locale, made by the
# fixture, is Hebrew: Wine takes the ANSI code page (1255, as in the offices) from it; a test
# that asks for en_US.UTF-8 finds that one too.
function(zv_wine_environment name)
    set(wine_prefix ${CMAKE_BINARY_DIR}/wine)
    set(dlls ${CMAKE_BINARY_DIR}/wine-dlls)
    get_filename_component(qt_prefix ${Qt6_DIR}/../../.. ABSOLUTE)
    set(wine_env "WINEPREFIX=${wine_prefix}" "WINEDEBUG=-all" "WINEDLLOVERRIDES=mscoree,mshtml="
        "LOCPATH=${CMAKE_BINARY_DIR}/locale" "LC_ALL=he_IL.UTF-8")
    get_property(defined GLOBAL PROPERTY ZV_WINE_FIXTURE_DEFINED)
    if(NOT defined)
        set_property(GLOBAL PROPERTY ZV_WINE_FIXTURE_DEFINED TRUE)
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/locale)
        add_test(NAME wine_prefix COMMAND sh -c
            "for l in he_IL en_US; do localedef -i $l -f UTF-8 locale/$l.UTF-8 || exit; done; wineboot --init"
            WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 300
            ENVIRONMENT "${wine_env}")
        file(GLOB qt_dlls ${qt_prefix}/bin/*.dll)
        file(MAKE_DIRECTORY ${dlls})
        foreach(dll ${qt_dlls} ${ZV_MINGW_RUNTIME_DLLS})
            get_filename_component(dll_name ${dll} NAME)
            file(CREATE_LINK ${dll} ${dlls}/${dll_name} SYMBOLIC)
        endforeach()
    endif()
    # Wine sees the host's root as drive Z:.
    string(REPLACE "/" "\\" wine_path "Z:${dlls}")
    string(REPLACE "/" "\\" plugins "Z:${qt_prefix}/plugins")
    set_property(TEST ${name} APPEND PROPERTY FIXTURES_REQUIRED wine)
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT ${wine_env}
        "WINEPATH=${wine_path}" "WINEQT_PLUGIN_PATH=${plugins}" "WINEQT_QPA_PLATFORM=offscreen"
        "WINEQT_FORCE_STDERR_LOGGING=1")
endfunction()
