# Release builds (the Debian package, the Windows zip, the benchmarks) are
# optimised for size: the game spends its time waiting for keys and for the
# terminal, and what a key costs is a few screen rows, so -Os gives up no
# speed that shows while it keeps the program small. Every function and
# object gets a section of its own, so that the linker drops the unused
# ones (--gc-sections in runtime.cmake). The presets that build the shipped
# program and the benchmarks (deb, bench) add link-time optimisation.
include_guard(GLOBAL)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    string(REGEX REPLACE "-O[0-9s]" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
    add_compile_options(-ffunction-sections -fdata-sections)
endif()
