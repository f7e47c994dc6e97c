# version.cmake -- the game's version, QUORB_VERSION, from the first line of packaging/changelog.
# packaging/changelog is the one record of releases: the version comes from its first line, the
# package's changelog.gz and the metainfo's release history from the whole of it. The first line
# is read by scripts/version.sh, which the Windows and web scripts call as well.
set(QUORB_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/changelog)
execute_process(COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/version.sh
  OUTPUT_VARIABLE QUORB_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_VARIABLE version_error ERROR_STRIP_TRAILING_WHITESPACE
  RESULT_VARIABLE version_status)
if(NOT version_status EQUAL 0)
  message(FATAL_ERROR "scripts/version.sh failed: ${version_error}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORB_CHANGELOG}
  ${CMAKE_SOURCE_DIR}/scripts/version.sh)
