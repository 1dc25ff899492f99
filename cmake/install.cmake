# The installed game on Linux and other Unix systems, laid out the way Debian
# ships its terminal games, and its Debian package (`cpack -G DEB`, see
# scripts/package-deb.sh):
#   games/mzq                              the program
#   share/games/mzq/strings/notice1.mzq    the notice it ships (and notice1.en.mzq)
#   share/man/man6/mzq.6.gz                the manual page
#   share/doc/mzq/                         README.md, copyright, changelog.gz
# The program finds its data folder from its own place (games/ -> the data
# folder), so an installed tree works wherever it is unpacked.
include(GNUInstallDirs)

set(mzq_games_dir games)
set(mzq_data_dir ${CMAKE_INSTALL_DATADIR}/games/mzq)
file(RELATIVE_PATH mzq_data_from_program
    ${CMAKE_INSTALL_PREFIX}/${mzq_games_dir} ${CMAKE_INSTALL_FULL_DATADIR}/games/mzq)
target_compile_definitions(mzq_app PRIVATE MZQ_DATA_FROM_PROGRAM="${mzq_data_from_program}")

set(MZQ_DEB_MAINTAINER "The mzq developers <mzq@example.org>" CACHE STRING
    "The Debian package's Maintainer field and the changelog's signer")

# The manual page names the installed data folder. Debian wants manual pages
# and changelogs compressed with gzip -9n (no name, no time stamp).
set(MZQ_FULL_DATA_DIR ${CMAKE_INSTALL_FULL_DATADIR}/games/mzq)
configure_file(doc/mzq.6.in ${CMAKE_BINARY_DIR}/doc/mzq.6 @ONLY)
configure_file(doc/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
set(mzq_gzipped)
foreach(doc mzq.6 changelog)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/${doc}.gz
        COMMAND gzip -9n -c ${doc} > ${doc}.gz
        DEPENDS ${CMAKE_BINARY_DIR}/doc/${doc}
        WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/doc
        VERBATIM)
    list(APPEND mzq_gzipped ${CMAKE_BINARY_DIR}/doc/${doc}.gz)
endforeach()
add_custom_target(mzq_docs ALL DEPENDS ${mzq_gzipped})

# The licence as Debian's machine-readable copyright file.
file(READ LICENSE mzq_license)
string(REGEX REPLACE "^MIT License\n\n[^\n]*\n\n" "" mzq_license_terms "${mzq_license}")
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" mzq_license_line "${mzq_license}")
set(mzq_copyright_holders "${CMAKE_MATCH_1}")
string(REGEX REPLACE "\n$" "" mzq_license_terms "${mzq_license_terms}")
string(REGEX REPLACE "\n\n" "\n.\n" mzq_license_terms "${mzq_license_terms}")
string(REGEX REPLACE "\n" "\n " mzq_license_terms " ${mzq_license_terms}")
configure_file(doc/copyright.in ${CMAKE_BINARY_DIR}/doc/copyright @ONLY)

install(TARGETS mzq RUNTIME DESTINATION ${mzq_games_dir})
# The notice, and its translations (notice1.LL.mzq).
file(GLOB mzq_notices assets/strings/notice1*.mzq)
install(FILES ${mzq_notices} DESTINATION ${mzq_data_dir}/strings)
install(FILES ${CMAKE_BINARY_DIR}/doc/mzq.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES README.md ${CMAKE_BINARY_DIR}/doc/copyright ${CMAKE_BINARY_DIR}/doc/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DOCDIR})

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
player's consent it fetches a one-line news file with curl.
")
include(CPack)
