# Run by CPack once it has made the Windows zip (CPACK_POST_BUILD_SCRIPTS in
# windows-package.cmake): writes the zip again so that one commit gives the
# same bytes wherever and whenever it is built.
foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND ${CPACK_MZQ_PYTHON} ${CPACK_MZQ_REPRODUCIBLE_ZIP} ${zip}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
