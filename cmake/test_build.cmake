# How the test programs compile. They are built far more often than they are
# debugged and run in well under a second each, so they skip the optimiser
# (-O0, line tables only), share one precompiled header of GoogleTest and
# the standard headers most of them use (made once, for all of them), and
# compile six test files at a time as one (a unity build, so that
# GoogleTest's templates are made once for the six): most of a test file's
# compile time went to optimising, to parsing those headers again and to
# instantiating the same templates. The
# test files' own names therefore differ across files. The game they test
# keeps the build type's flags (the default preset: -O2 with line tables).
include_guard(GLOBAL)

set(mzq_test_precompiled
    <gtest/gtest.h> <algorithm> <chrono> <filesystem> <fstream> <functional> <map>
    <memory> <optional> <sstream> <string> <string_view> <vector>)

# The flags, warnings and precompiled header of a test program.
function(mzq_test_target target)
    mzq_set_warnings(${target})
    if(NOT MSVC)
        target_compile_options(${target} PRIVATE -O0 -g1)
    endif()
    # The header is made once, by a target of its own whose flags the test
    # programs share (the compiler takes it only where the macros defined
    # for it are the same: the programs' own come after it).
    if(NOT TARGET mzq_test_pch)
        file(WRITE ${CMAKE_BINARY_DIR}/mzq_test_pch.cpp "// The test programs' precompiled header.\n")
        add_library(mzq_test_pch OBJECT ${CMAKE_BINARY_DIR}/mzq_test_pch.cpp)
        target_link_libraries(mzq_test_pch PRIVATE GTest::gtest)
        mzq_set_warnings(mzq_test_pch)
        if(NOT MSVC)
            target_compile_options(mzq_test_pch PRIVATE -O0 -g1)
        endif()
        target_precompile_headers(mzq_test_pch PRIVATE ${mzq_test_precompiled})
    endif()
    target_precompile_headers(${target} REUSE_FROM mzq_test_pch)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
endfunction()

# Starts the test named name (one that gtest_discover_tests lists, in this
# folder) before the others of a fresh build: ctest starts the costliest
# tests first. For the few that wait in real time far longer than the rest.
function(mzq_test_cost name cost)
    string(MAKE_C_IDENTIFIER "${name}" id)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/cost_${id}.cmake)
    file(WRITE ${file} "set_tests_properties([==[${name}]==] PROPERTIES COST ${cost})\n")
    # Read by ctest after the discovered tests' own file, which defines them.
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
