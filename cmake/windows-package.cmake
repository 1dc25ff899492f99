# The Windows release. mzq.exe carries an icon and version information
# (packaging/windows/mzq.rc.in, compiled by the resource compiler: windres
# with mingw-w64, rc with MSVC). `cmake --build <dir> --target package` makes
# a zip of mzq.exe beside its run folders file/ and strings/, with the
# player's guide (README.txt), the changelog (CHANGELOG.txt) and the licence
# (LICENSE.txt), ready to unpack and run. The zip is reproducible where
# Python is at hand: its entries are written again in sorted order, with the
# time of SOURCE_DATE_EPOCH and no owners (packaging/reproducible_zip.py).
include(${PROJECT_SOURCE_DIR}/cmake/player-docs.cmake)

enable_language(RC)
set(mzq_icon ${PROJECT_SOURCE_DIR}/packaging/windows/mzq.ico)
configure_file(packaging/windows/mzq.rc.in ${CMAKE_BINARY_DIR}/mzq.rc @ONLY)
target_sources(mzq PRIVATE ${CMAKE_BINARY_DIR}/mzq.rc)
set_property(SOURCE ${CMAKE_BINARY_DIR}/mzq.rc APPEND PROPERTY OBJECT_DEPENDS ${mzq_icon})

# The texts as Notepad reads them right on every Windows version.
set(mzq_package_dir ${CMAKE_BINARY_DIR}/package)
mzq_guide(windows mzq_windows_guide)
mzq_write_windows_text(${mzq_package_dir}/README.txt "${mzq_windows_guide}")
mzq_write_windows_text(${mzq_package_dir}/CHANGELOG.txt "${mzq_changelog}")
string(REPLACE "\n" "\r\n" mzq_license_crlf "${mzq_license}")
mzq_write_if_changed(${mzq_package_dir}/LICENSE.txt "${mzq_license_crlf}")

install(TARGETS mzq RUNTIME DESTINATION .)
install(DIRECTORY assets/ DESTINATION . PATTERN .keep EXCLUDE)
install(FILES ${mzq_package_dir}/README.txt ${mzq_package_dir}/CHANGELOG.txt
              ${mzq_package_dir}/LICENSE.txt DESTINATION .)
# The login prompt points at file/userdata.txt: it holds a new game's code
# for a player who opens it, unless assets/ ships that file already.
if(NOT EXISTS ${PROJECT_SOURCE_DIR}/assets/file/userdata.txt)
    file(WRITE ${mzq_package_dir}/userdata.txt "K00n")
    install(FILES ${mzq_package_dir}/userdata.txt DESTINATION file)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME mzq)
set(CPACK_PACKAGE_FILE_NAME mzq-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES TRUE)
find_program(MZQ_PYTHON NAMES python3 python)
if(MZQ_PYTHON)
    set(CPACK_MZQ_PYTHON ${MZQ_PYTHON})
    set(CPACK_MZQ_REPRODUCIBLE_ZIP ${PROJECT_SOURCE_DIR}/packaging/reproducible_zip.py)
    set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible-zip.cmake)
endif()
include(CPack)
