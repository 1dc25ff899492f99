# What the end-to-end tests and the pty benchmark share to play a terminal
# for the real program: libvterm, found once here (the imported target
# mzq_vterm), and the pty session of tests/support (the library mzq_pty:
# the program on a pseudo-terminal, its screen emulated through libvterm).
# Included from tests/e2e and bench; a missing libvterm is a configuration
# error there, so that neither vanishes silently.
include_guard(GLOBAL)

find_package(PkgConfig QUIET)
if(PKG_CONFIG_FOUND)
    pkg_check_modules(VTERM QUIET IMPORTED_TARGET GLOBAL vterm)
endif()
if(TARGET PkgConfig::VTERM)
    add_library(mzq_vterm INTERFACE IMPORTED GLOBAL)
    target_link_libraries(mzq_vterm INTERFACE PkgConfig::VTERM)
else()
    find_library(mzq_vterm_lib vterm)
    find_path(mzq_vterm_include vterm.h)
    if(NOT mzq_vterm_lib OR NOT mzq_vterm_include)
        message(FATAL_ERROR "libvterm not found: the end-to-end tests and the pty benchmark "
                            "need it (Debian: apt-get install libvterm-dev), or configure "
                            "with -DMZQ_BUILD_TESTS=OFF -DMZQ_BUILD_BENCH=OFF")
    endif()
    add_library(mzq_vterm UNKNOWN IMPORTED GLOBAL)
    set_target_properties(mzq_vterm PROPERTIES
        IMPORTED_LOCATION ${mzq_vterm_lib}
        INTERFACE_INCLUDE_DIRECTORIES ${mzq_vterm_include})
endif()

find_library(mzq_util_lib util REQUIRED)
add_library(mzq_pty STATIC ${PROJECT_SOURCE_DIR}/tests/support/pty_process.cpp
                           ${PROJECT_SOURCE_DIR}/tests/support/pty_session.cpp)
# Like the other test programs it sees all of src/: the text floor's width
# rules (whole-screen frames, linked from mzq_text) and the header-only
# key-script notation.
target_include_directories(mzq_pty PUBLIC ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(mzq_pty PUBLIC mzq_text mzq_vterm ${mzq_util_lib})
mzq_set_warnings(mzq_pty)
