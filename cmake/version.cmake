# version.cmake -- the game's version, QUORB_VERSION, from the first line of packaging/changelog.
# packaging/changelog is the one record of releases: the version comes from its first line, the
# package's changelog.gz and the metainfo's release history from the whole of it.
set(QUORB_CHANGELOG ${CMAKE_SOURCE_DIR}/packaging/changelog)
file(STRINGS ${QUORB_CHANGELOG} QUORB_CHANGELOG_TOP LIMIT_COUNT 1)
if(NOT QUORB_CHANGELOG_TOP MATCHES "^quorbilatrixon \\(([^)]+)\\)")
  message(FATAL_ERROR "packaging/changelog: no version on its first line")
endif()
set(QUORB_VERSION ${CMAKE_MATCH_1})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORB_CHANGELOG})
