# One warning set for every target. Beyond -Wall -Wextra: names that shadow
# another (-Wshadow), what would hide a mistake in a class hierarchy
# (-Wnon-virtual-dtor, -Woverloaded-virtual), casts that drop const or that
# say nothing of their kind (-Wcast-qual, -Wold-style-cast), a format string
# that is no literal and has no arguments, an unmarked fall through a case,
# an undefined macro in #if, a function outside an anonymous namespace that
# no header declares (-Wmissing-declarations), and a float silently made
# double. (Not -Wextra-semi: emscripten's EM_JS functions end in one.)
set(mzq_warning_flags
    -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wcast-qual
    -Wold-style-cast -Wformat-security -Wimplicit-fallthrough -Wundef
    -Wmissing-declarations -Wdouble-promotion)

function(mzq_set_warnings target)
    if(MSVC)
        target_compile_options(${target} PRIVATE /W4 /utf-8)
        # The standard C functions the game uses (getenv, fopen) are not errors.
        target_compile_definitions(${target} PRIVATE _CRT_SECURE_NO_WARNINGS)
        if(MZQ_WERROR)
            target_compile_options(${target} PRIVATE /WX)
        endif()
    else()
        target_compile_options(${target} PRIVATE ${mzq_warning_flags})
        if(MZQ_WERROR)
            target_compile_options(${target} PRIVATE -Werror)
        endif()
    endif()
endfunction()
