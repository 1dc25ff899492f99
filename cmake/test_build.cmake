# How the test programs compile. They are built far more often than they are
# debugged and run in well under a second each, so they skip the optimiser
# (-O0, line tables only), share one precompiled header of GoogleTest and
# the standard headers most of them use, and compile six test files at a
# time as one (a unity build, so that GoogleTest's templates are made once
# for the six): most of a test file's compile time went to optimising, to
# parsing those headers again and to instantiating the same templates. The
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
    target_precompile_headers(${target} PRIVATE ${mzq_test_precompiled})
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
endfunction()
