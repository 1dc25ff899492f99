# The installed game on Linux and other Unix systems, laid out the way Debian
# ships its terminal games, and its Debian package (`cpack -G DEB`, see
# scripts/package-deb.sh):
#   games/mzq                                   the program
#   share/games/mzq/strings/notice1*.mzq        the notice it ships, and its
#                                               translations (notice1.en.mzq)
#   share/man/man6/mzq.6.gz                     the manual page
#   share/doc/mzq/                              README.gz (the player's guide),
#                                               copyright, changelog.gz
#   share/applications/org.example.mzq.desktop  the entry among the desktop's
#                                               games; it runs in a terminal
#   share/icons/hicolor/*/apps/mzq.png          its icon, 48 and 256 pixels
#   share/metainfo/org.example.mzq.metainfo.xml what software centres show
#   share/lintian/overrides/mzq                 (/usr only) what Debian's
#                                               checker is told, and why
# The program finds its data folder from its own place (games/ -> the data
# folder), so an installed tree works wherever it is unpacked. The manual
# page and the desktop entry name the installed paths: they are filled in at
# install time, for the prefix the game is installed to.
include(GNUInstallDirs)
include(${PROJECT_SOURCE_DIR}/cmake/player-docs.cmake)

set(mzq_games_dir games)
set(mzq_data_dir ${CMAKE_INSTALL_DATADIR}/games/mzq)
set(mzq_app_id org.example.mzq)
file(RELATIVE_PATH mzq_data_from_program
    ${CMAKE_INSTALL_PREFIX}/${mzq_games_dir} ${CMAKE_INSTALL_FULL_DATADIR}/games/mzq)
target_compile_definitions(mzq_app PRIVATE MZQ_DATA_FROM_PROGRAM="${mzq_data_from_program}")

# The guide and the changelog, compressed as Debian wants documentation:
# gzip -9n (no name, no time stamp).
mzq_guide(unix mzq_unix_guide)
mzq_write_if_changed(${mzq_docs_dir}/README "${mzq_unix_guide}")
set(mzq_gzipped)
foreach(doc README changelog)
    add_custom_command(OUTPUT ${mzq_docs_dir}/${doc}.gz
        COMMAND gzip -9n -c ${doc} > ${doc}.gz
        DEPENDS ${mzq_docs_dir}/${doc}
        WORKING_DIRECTORY ${mzq_docs_dir}
        VERBATIM)
    list(APPEND mzq_gzipped ${mzq_docs_dir}/${doc}.gz)
endforeach()
add_custom_target(mzq_docs ALL DEPENDS ${mzq_gzipped})

# The licence as Debian's machine-readable copyright file.
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" mzq_license_terms "${mzq_license}")
string(REGEX REPLACE "\n$" "" mzq_license_terms "${mzq_license_terms}")
string(REGEX REPLACE "\n\n" "\n.\n" mzq_license_terms "${mzq_license_terms}")
string(REGEX REPLACE "\n" "\n " mzq_license_terms " ${mzq_license_terms}")
configure_file(doc/copyright.in ${mzq_docs_dir}/copyright @ONLY)
configure_file(packaging/linux/mzq.metainfo.xml.in
               ${mzq_docs_dir}/${mzq_app_id}.metainfo.xml @ONLY)

# Debian's package checker counts the compilers' .comment section as dead
# weight in a shipped program; release builds drop it.
if(CMAKE_OBJCOPY AND CMAKE_BUILD_TYPE MATCHES "^(Release|MinSizeRel)$")
    add_custom_command(TARGET mzq POST_BUILD
        COMMAND ${CMAKE_OBJCOPY} --remove-section=.comment $<TARGET_FILE:mzq> VERBATIM)
endif()

install(TARGETS mzq RUNTIME DESTINATION ${mzq_games_dir})
# The notice, and its translations (notice1.LL.mzq).
file(GLOB mzq_notices assets/strings/notice1*.mzq)
install(FILES ${mzq_notices} DESTINATION ${mzq_data_dir}/strings)
install(FILES ${mzq_docs_dir}/README.gz ${mzq_docs_dir}/copyright ${mzq_docs_dir}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})
foreach(size 48 256)
    install(FILES packaging/linux/mzq-${size}.png RENAME mzq.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${mzq_docs_dir}/${mzq_app_id}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# Lintian's overrides, with their reasons, in the Debian package only.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    install(FILES packaging/linux/lintian-overrides RENAME mzq
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
endif()
install(CODE "
    set(mzq_source_dir [[${PROJECT_SOURCE_DIR}]])
    set(mzq_docs_dir [[${mzq_docs_dir}]])
    set(mzq_app_id ${mzq_app_id})
    set(PROJECT_VERSION ${PROJECT_VERSION})
    set(mzq_program_dir ${mzq_games_dir})
    set(mzq_data_dir [[${mzq_data_dir}]])
    set(mzq_man_dir [[${CMAKE_INSTALL_MANDIR}]])
    set(mzq_applications_dir [[${CMAKE_INSTALL_DATADIR}/applications]])
    include([[${PROJECT_SOURCE_DIR}/cmake/installed-paths.cmake]])")

set(CPACK_GENERATOR DEB)
set(CPACK_VERBATIM_VARIABLES TRUE)
set(CPACK_PACKAGE_NAME mzq)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MZQ_DEB_MAINTAINER}")
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS curl)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MZQ_DEB_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Chinese puzzle game for the text console")
# The summary above is the first line; CPack indents these lines.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "谜阵奇趣录 (mzq) is a single-player puzzle game in Chinese for the text
console. You steer \"我\" through five small walled mazes, each built around
a trick: a key that runs away, rules that punish obedience, a door code
worked out from clues, closing spike walls, and a dark maze with a chasing
monster. Progress lives in a four-character save code; each player's save
is kept in ~/.local/share/mzq.

The game needs a UTF-8 or GBK terminal of 80 columns and 24 rows. With the
player's consent it fetches a one-line news file with curl from a news host
that the packager or the player names (MZQ_NEWS_HOST); the default build
names none.
")
include(CPack)
