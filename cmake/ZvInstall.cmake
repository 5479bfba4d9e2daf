# Installation, the Debian package (scripts/package) and the Windows installer (NSIS,
# scripts/test-windows).
#
# The program loads its windows and mail modules from beside itself, so all live in one
# folder of their own (with the sample installation tool, the search index tool and the
# script that files a chosen file); on Windows that folder is bin. Elsewhere the commands in bin are links into it, and a
# desktop entry offers "Open with" for documents and mails.
include(GNUInstallDirs)

if(WIN32)
    set(ZV_PROGRAM_DIR ${CMAKE_INSTALL_BINDIR})
else()
    set(ZV_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/zorvane-filer)
endif()
install(TARGETS zorvane-filer zorvane-sample-install zorvane-search-index
    RUNTIME DESTINATION ${ZV_PROGRAM_DIR})
install(TARGETS zorvane-filer-windows LIBRARY DESTINATION ${ZV_PROGRAM_DIR}
    RUNTIME DESTINATION ${ZV_PROGRAM_DIR})
if(TARGET zorvane-filer-mail)
    install(TARGETS zorvane-filer-mail LIBRARY DESTINATION ${ZV_PROGRAM_DIR})
endif()

if(NOT WIN32)
    # Manual pages and the changelog are installed compressed, as Debian's policy has them;
    # gzip -n keeps the name and time out, so that every build makes the same bytes.
    set(zv_gz_dir ${CMAKE_CURRENT_BINARY_DIR}/gz)
    file(MAKE_DIRECTORY ${zv_gz_dir})
    function(zv_gzip source gz)
        add_custom_command(OUTPUT ${gz}
            COMMAND sh -c "gzip -9n <\"$1\" >\"$2\"" gzip ${source} ${gz}
            DEPENDS ${source} VERBATIM)
    endfunction()

    install(PROGRAMS dist/zorvane-file-document DESTINATION ${ZV_PROGRAM_DIR})
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/bin-links)
    set(zv_docs ${zv_gz_dir}/changelog.gz)
    foreach(command zorvane-filer zorvane-sample-install zorvane-search-index
            zorvane-file-document)
        file(RELATIVE_PATH target ${CMAKE_INSTALL_FULL_BINDIR}
            ${CMAKE_INSTALL_PREFIX}/${ZV_PROGRAM_DIR}/${command})
        file(CREATE_LINK ${target} ${CMAKE_CURRENT_BINARY_DIR}/bin-links/${command} SYMBOLIC)
        install(FILES ${CMAKE_CURRENT_BINARY_DIR}/bin-links/${command}
            DESTINATION ${CMAKE_INSTALL_BINDIR})
        zv_gzip(${PROJECT_SOURCE_DIR}/dist/man/${command}.1 ${zv_gz_dir}/${command}.1.gz)
        install(FILES ${zv_gz_dir}/${command}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
        list(APPEND zv_docs ${zv_gz_dir}/${command}.1.gz)
    endforeach()
    install(FILES dist/zorvane-filer.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    # lintian does not compare the changelog with the package's version.
    file(STRINGS dist/changelog zv_changelog_top LIMIT_COUNT 1)
    if(NOT zv_changelog_top MATCHES "^zorvane-filer \\(${PROJECT_VERSION}\\) ")
        message(FATAL_ERROR "dist/changelog: its first entry is not version ${PROJECT_VERSION}")
    endif()
    zv_gzip(${PROJECT_SOURCE_DIR}/dist/changelog ${zv_gz_dir}/changelog.gz)
    add_custom_target(zorvane-filer-docs ALL DEPENDS ${zv_docs})
    install(FILES ${zv_gz_dir}/changelog.gz dist/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

if(WIN32)
    # Windows finds DLLs beside the program, and Qt its plugins in folders beside it.
    get_filename_component(zv_qt_prefix ${Qt6_DIR}/../../.. ABSOLUTE)
    foreach(module Core Gui Widgets Sql)
        install(FILES ${zv_qt_prefix}/bin/Qt6${module}.dll DESTINATION ${ZV_PROGRAM_DIR})
    endforeach()
    install(FILES ${zv_qt_prefix}/bin/sqlite3.dll ${ZV_MINGW_RUNTIME_DLLS}
        DESTINATION ${ZV_PROGRAM_DIR})
    foreach(plugin platforms/qwindows.dll platforms/qoffscreen.dll sqldrivers/qsqlite.dll
            sqldrivers/qsqlodbc.dll styles/qwindowsvistastyle.dll)
        get_filename_component(folder ${plugin} DIRECTORY)
        # The Qt of the tests may lack the windows platform (no OpenGL): offscreen serves.
        if(EXISTS ${zv_qt_prefix}/plugins/${plugin})
            install(FILES ${zv_qt_prefix}/plugins/${plugin}
                DESTINATION ${ZV_PROGRAM_DIR}/${folder})
        endif()
    endforeach()
endif()

if(WIN32)
    set(CPACK_GENERATOR NSIS)
else()
    set(CPACK_GENERATOR DEB)
endif()
set(CPACK_PACKAGE_NAME zorvane-filer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Zorvane filing add-in <filer@zorvane.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Filing add-in of the Zorvane legal-office suite")
# Debian's control file keeps a description's lines as they are: at most 80 characters, with
# the blank CPack puts before each.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "Files a document or a mail into the archive of a client or a case of a Zorvane"
    "installation, records it in the suite's document table and writes its"
    "reminders, from a Hebrew right-to-left dialog or, for scanners and scripts,"
    "without a window. Includes a tool that makes a sample installation to try it"
    "on, and one that adds the search index of the client and case lists to an"
    "installation.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "Zorvane filer")
set(CPACK_NSIS_DISPLAY_NAME "Zorvane filer")
set(CPACK_NSIS_PACKAGE_NAME "Zorvane filer")
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# The program is 64-bit, and so is its installer: NSIS's 32-bit one would need a 32-bit Wine
# to be tried here, and would install below the 32-bit programs' folder.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The Debian package installs below /usr; the Windows installer into the folder chosen.
if(NOT WIN32)
    set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Plugins and data that no library links: the file databases, the Hebrew font.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-dejavu-core")
# Server databases, and Qt's own buttons in Hebrew.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
    "libqt6sql6-psql, libqt6sql6-odbc, tdsodbc, qt6-translations-l10n")
include(CPack)
