# Release builds (the Debian package, the Windows zip, the web site, the
# benchmarks) are optimised for size: the game spends its time waiting for
# keys and for the terminal, and what a key costs is a few screen rows, so
# -Os gives up no speed that shows while it keeps the program small. Every
# function and object gets a section of its own, so that the linker drops the
# unused ones (--gc-sections in runtime.cmake). The presets that build the
# shipped program and the benchmarks (deb, bench) add link-time optimisation.
#
# They are also reproducible: the source and build folders are named "." in
# whatever the compiler writes (file names, debug information), so that two
# builds of one commit in different folders give the same bytes. Debug builds
# keep the real paths for the debugger.
include_guard(GLOBAL)

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
    string(REGEX REPLACE "-O[0-9s]" "-Os" CMAKE_CXX_FLAGS_RELEASE "${CMAKE_CXX_FLAGS_RELEASE}")
    add_compile_options(-ffunction-sections -fdata-sections)
    # The build folder comes last: it wins where it lies inside the source.
    add_compile_options("$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}=.>"
                        "$<$<CONFIG:Release,MinSizeRel>:-ffile-prefix-map=${PROJECT_BINARY_DIR}=.>")
endif()
