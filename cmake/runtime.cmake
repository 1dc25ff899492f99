# How an executable links the C++ runtime. On Linux with GCC or Clang the
# runtime goes into the binary (-static-libstdc++ -static-libgcc, unused
# sections dropped): only the parts in use are loaded, which keeps the game
# at about 2 MB resident instead of 3.5 and spares it the shared runtime's
# relocations at start-up. Sanitizer builds keep the shared runtime. With the
# runtime linked in, the executable brings its own message for an uncaught
# exception (src/app/terminate_message.cpp), which needs no demangler.
include(CheckCXXSourceCompiles)

option(MZQ_STATIC_RUNTIME "Link the C++ runtime into the mzq executable (Linux)" ON)

set(mzq_runtime_flags "")
if(MZQ_STATIC_RUNTIME AND CMAKE_SYSTEM_NAME STREQUAL "Linux"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(CMAKE_REQUIRED_LINK_OPTIONS -static-libstdc++ -static-libgcc)
    check_cxx_source_compiles(
        "#include <string>\nint main(int n, char**) { return std::string(n, 'x').empty(); }"
        MZQ_HAVE_STATIC_RUNTIME)
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
    if(MZQ_HAVE_STATIC_RUNTIME)
        set(mzq_runtime_flags -static-libstdc++ -static-libgcc -Wl,--gc-sections -Wl,--as-needed)
    endif()
    # The relative relocations of a position-independent program packed into
    # a bitmap (binutils 2.38 and glibc 2.36 on): the same program with 8 KB
    # fewer relocation entries, still position-independent.
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" MZQ_HAVE_PACKED_RELOCS)
    if(MZQ_HAVE_STATIC_RUNTIME AND MZQ_HAVE_PACKED_RELOCS)
        list(APPEND mzq_runtime_flags -Wl,-z,pack-relative-relocs)
    endif()
endif()

function(mzq_link_runtime target)
    if(mzq_runtime_flags)
        target_link_options(${target} PRIVATE ${mzq_runtime_flags})
        target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/src/app/terminate_message.cpp)
    endif()
endfunction()
