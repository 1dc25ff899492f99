# The Windows release. mzq.exe carries an icon and version information
# (packaging/windows/mzq.rc.in, compiled by the resource compiler: windres
# with mingw-w64, rc with MSVC). `cmake --build <dir> --target package` makes
# a zip of mzq.exe beside its run folders file/ and strings/ and a README.txt,
# ready to unpack and run.
enable_language(RC)
set(mzq_icon ${PROJECT_SOURCE_DIR}/packaging/windows/mzq.ico)
configure_file(packaging/windows/mzq.rc.in ${CMAKE_BINARY_DIR}/mzq.rc @ONLY)
target_sources(mzq PRIVATE ${CMAKE_BINARY_DIR}/mzq.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/mzq.rc APPEND PROPERTY OBJECT_DEPENDS ${mzq_icon})

# README.txt as Notepad reads it right on every Windows version: UTF-8 with a
# byte-order mark, CRLF line ends.
configure_file(packaging/windows/README.txt ${CMAKE_BINARY_DIR}/package/README.txt.in @ONLY)
file(READ ${CMAKE_BINARY_DIR}/package/README.txt.in mzq_readme)
string(REPLACE "\r\n" "\n" mzq_readme "${mzq_readme}")
string(REPLACE "\n" "\r\n" mzq_readme "${mzq_readme}")
string(ASCII 239 187 191 mzq_bom)
file(WRITE ${CMAKE_BINARY_DIR}/package/README.txt "${mzq_bom}${mzq_readme}")

install(TARGETS mzq RUNTIME DESTINATION .)
install(DIRECTORY assets/ DESTINATION . PATTERN .keep EXCLUDE)
install(FILES ${CMAKE_BINARY_DIR}/package/README.txt DESTINATION .)
# The login prompt points at file/userdata.txt: it holds a new game's code
# for a player who opens it, unless assets/ ships that file already.
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/assets/file/userdata.txt)
    file(WRITE ${CMAKE_BINARY_DIR}/package/userdata.txt "K00n")
    install(FILES ${CMAKE_BINARY_DIR}/package/userdata.txt DESTINATION file)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME mzq)
set(CPACK_PACKAGE_FILE_NAME mzq-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
