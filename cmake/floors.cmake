# The floors of src/ as libraries (DESIGN.md, Layers). Each floor compiles
# against an include root of its own in the build tree that holds only the
# headers it may include: its own and those of the floors below it. An
# include that points up (or into a back end's files from above the
# platform) then finds no header and fails to compile. The root holds one
# forwarding header per visible header, so that messages and debuggers
# still name the file in src/.
include_guard(GLOBAL)

set(mzq_src ${PROJECT_SOURCE_DIR}/src)

# Writes the include root of target: a forwarding header for each header of
# src/ that one of the globs (relative to src/) matches, and nothing else.
# A forwarding header is written only when it changes, so that a configure
# run rebuilds nothing; one whose header is gone is removed.
function(mzq_include_root target)
    set(root ${CMAKE_BINARY_DIR}/floors/${target})
    set(globs)
    foreach(glob IN LISTS ARGN)
        list(APPEND globs ${mzq_src}/${glob})
    endforeach()
    file(GLOB headers CONFIGURE_DEPENDS ${globs})
    set(wanted)
    foreach(header IN LISTS headers)
        file(RELATIVE_PATH name ${mzq_src} ${header})
        set(mzq_forwarded ${header})
        file(CONFIGURE OUTPUT ${root}/${name} CONTENT "#include \"@mzq_forwarded@\"\n" @ONLY)
        list(APPEND wanted ${root}/${name})
    endforeach()
    file(GLOB_RECURSE present ${root}/*)
    foreach(file IN LISTS present)
        if(NOT file IN_LIST wanted)
            file(REMOVE ${file})
        endif()
    endforeach()
    target_include_directories(${target} PRIVATE ${root})
endfunction()

# mzq_floor(target SOURCES glob... [EXCEPT file...] SEES glob... [LINKS target...]):
# a static library of the sources that the SOURCES globs (relative to src/)
# match, but for the EXCEPT files, compiled against an include root of the
# headers the SEES globs match, and linking the floors below it.
function(mzq_floor target)
    cmake_parse_arguments(PARSE_ARGV 1 floor "" "" "SOURCES;EXCEPT;SEES;LINKS")
    set(globs)
    foreach(glob IN LISTS floor_SOURCES)
        list(APPEND globs ${mzq_src}/${glob})
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${globs})
    foreach(file IN LISTS floor_EXCEPT)
        list(REMOVE_ITEM sources ${mzq_src}/${file})
    endforeach()
    add_library(${target} STATIC ${sources})
    mzq_include_root(${target} ${floor_SEES})
    target_link_libraries(${target} PUBLIC ${floor_LINKS})
    mzq_set_warnings(${target})
endfunction()

# Compiles target (a program of one floor, such as the game's main()) against
# the include root of that floor.
function(mzq_on_floor target floor)
    target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/floors/${floor})
endfunction()
