# The Windows release: `cmake --build <dir> --target package` makes a zip of
# mzq.exe beside its run folders file/ and strings/, ready to unpack and run.
install(TARGETS mzq RUNTIME DESTINATION .)
install(DIRECTORY assets/ DESTINATION . PATTERN .keep EXCLUDE)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME mzq)
set(CPACK_PACKAGE_FILE_NAME mzq-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES TRUE)
include(CPack)
