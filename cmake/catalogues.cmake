# The translations: each po/LL.po is checked and compiled by msgfmt (gettext)
# into a GNU .mo catalogue, and the catalogues become bytes of one generated
# source file of the text library, so that every platform (Windows and the
# browser too) reads them alike, with no run-time library. A new language is
# one more PO file.
find_program(MZQ_MSGFMT msgfmt)
if(NOT MZQ_MSGFMT)
    message(FATAL_ERROR "msgfmt is missing: install gettext (scripts/setup.sh does)")
endif()

function(mzq_add_catalogues target)
    file(GLOB po_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/*.po)
    set(out_dir ${CMAKE_BINARY_DIR}/po)
    set(mo_files)
    foreach(po ${po_files})
        get_filename_component(lang ${po} NAME_WE)
        set(mo ${out_dir}/${lang}.mo)
        add_custom_command(OUTPUT ${mo}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
            COMMAND ${MZQ_MSGFMT} --check -o ${mo} ${po}
            DEPENDS ${po}
            COMMENT "Checking and compiling the ${lang} catalogue"
            VERBATIM)
        list(APPEND mo_files ${mo})
    endforeach()
    set(source ${out_dir}/catalogues.cpp)
    add_custom_command(OUTPUT ${source}
        COMMAND ${CMAKE_COMMAND} -DOUT=${source} "-DMO_FILES=${mo_files}"
                -P ${PROJECT_SOURCE_DIR}/cmake/embed_catalogues.cmake
        DEPENDS ${mo_files} ${PROJECT_SOURCE_DIR}/cmake/embed_catalogues.cmake
        VERBATIM)
    target_sources(${target} PRIVATE ${source})
endfunction()
