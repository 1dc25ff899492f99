# Run by `cmake --install` (and by CPack) after the files of install.cmake:
# fills in the manual page and the desktop entry with the paths of the
# prefix the game is installed to now, which `cmake --install --prefix` may
# change after configuring, and installs them. install.cmake sets the
# mzq_*_dir variables, mzq_app_id and PROJECT_VERSION before it includes
# this file.
set(mzq_prefix ${CMAKE_INSTALL_PREFIX})
set(MZQ_FULL_DATA_DIR ${mzq_prefix}/${mzq_data_dir})
set(mzq_program ${mzq_prefix}/${mzq_program_dir}/mzq)
# A scratch folder of the build for each destination, so that installs of one
# build into different prefixes at the same time do not write the same files.
string(MD5 mzq_destination "$ENV{DESTDIR}${mzq_prefix}")
set(mzq_filled_dir ${mzq_docs_dir}/installed-${mzq_destination})

configure_file(${mzq_source_dir}/doc/mzq.6.in ${mzq_filled_dir}/mzq.6 @ONLY)
execute_process(COMMAND gzip -9n -c mzq.6 OUTPUT_FILE mzq.6.gz
                WORKING_DIRECTORY ${mzq_filled_dir} COMMAND_ERROR_IS_FATAL ANY)
file(INSTALL ${mzq_filled_dir}/mzq.6.gz DESTINATION ${mzq_prefix}/${mzq_man_dir}/man6)

# The desktop entry's Exec value quotes a path with a space or a character
# the entry format reserves; TryExec takes the path as it is. Both escape a
# backslash, as every value of the format does; Exec doubles a per cent sign.
string(REPLACE "\\" "\\\\" mzq_try_exec "${mzq_program}")
set(mzq_exec "${mzq_program}")
if(mzq_exec MATCHES "[] \t\n\"'\\\\><~|&;$*?#()`[]")
    string(REGEX REPLACE "([\"`$\\\\])" "\\\\\\1" mzq_exec "${mzq_exec}")
    set(mzq_exec "\"${mzq_exec}\"")
endif()
string(REPLACE "\\" "\\\\" mzq_exec "${mzq_exec}")
string(REPLACE "%" "%%" mzq_exec "${mzq_exec}")
configure_file(${mzq_source_dir}/packaging/linux/mzq.desktop.in
               ${mzq_filled_dir}/${mzq_app_id}.desktop @ONLY)
file(INSTALL ${mzq_filled_dir}/${mzq_app_id}.desktop
     DESTINATION ${mzq_prefix}/${mzq_applications_dir})
file(REMOVE_RECURSE ${mzq_filled_dir})
