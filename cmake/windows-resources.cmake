# windows-resources.cmake -- the Windows program's resources, built from the sources: the icon
# that the asset tool draws (QUORB_WINDOWS_ICON, its icons/quorbilatrixon.ico, which
# scripts/windows.sh takes from its native build), the version information from the project's
# version and LICENSE, and the application manifest (packaging/windows).
if(NOT QUORB_WINDOWS_ICON OR NOT EXISTS "${QUORB_WINDOWS_ICON}")
  message(FATAL_ERROR "QUORB_WINDOWS_ICON: the asset tool's icons/quorbilatrixon.ico "
                      "(a native build's data target writes it)")
endif()
enable_language(RC)

# Windows keeps a version as four 16-bit numbers: 1.2.3 is 1,2,3,0; a Debian revision or
# suffix after the numbers does not count.
string(REGEX MATCH "^[0-9]+(\\.[0-9]+)*" QUORB_VERSION_NUMBERS "${QUORB_VERSION}")
string(REPLACE "." ";" QUORB_VERSION_PARTS "${QUORB_VERSION_NUMBERS}.0.0.0")
list(SUBLIST QUORB_VERSION_PARTS 0 4 QUORB_VERSION_PARTS)
string(REPLACE ";" "," QUORB_VERSION_COMMAS "${QUORB_VERSION_PARTS}")
file(STRINGS ${CMAKE_SOURCE_DIR}/LICENSE QUORB_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

set(QUORB_WINDOWS_MANIFEST ${CMAKE_SOURCE_DIR}/packaging/windows/quorbilatrixon.exe.manifest)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/quorbilatrixon.rc.in
               ${CMAKE_BINARY_DIR}/quorbilatrixon.rc @ONLY)
target_sources(quorbilatrixon PRIVATE ${CMAKE_BINARY_DIR}/quorbilatrixon.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/quorbilatrixon.rc PROPERTIES
  OBJECT_DEPENDS "${QUORB_WINDOWS_ICON};${QUORB_WINDOWS_MANIFEST}")
