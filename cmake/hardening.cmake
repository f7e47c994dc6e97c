# hardening.cmake -- the distribution's hardening flags for optimised builds: fortified string
# and memory functions, stack protector, full RELRO with immediate binding, position-independent
# code. dpkg-buildflags gives them where it is installed (so a distribution's own additions
# count); elsewhere the same set is given by hand. Debug and sanitizer builds go without: the
# fortified functions need optimisation and get in the sanitizers' way.
# A Windows program is a PE file, to which the ELF link options (RELRO, immediate binding) do
# not apply; WebAssembly has none of these and its C library no stack protector.
if(QUORB_SANITIZE OR CMAKE_BUILD_TYPE STREQUAL "Debug" OR WIN32 OR EMSCRIPTEN)
  return()
endif()

find_program(QUORB_DPKG_BUILDFLAGS dpkg-buildflags)
if(QUORB_DPKG_BUILDFLAGS)
  # Run from the top of the source tree: its -ffile-prefix-map then turns the source folder
  # into "." in the debug information, so the binary does not depend on where it was built.
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(
      COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
              ${QUORB_DPKG_BUILDFLAGS} --get ${kind}
      WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(QUORB_HARDENING_${kind} UNIX_COMMAND "${flags}")
  endforeach()
else()
  set(QUORB_HARDENING_CPPFLAGS -D_FORTIFY_SOURCE=2)
  set(QUORB_HARDENING_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security
                               -ffile-prefix-map=${CMAKE_SOURCE_DIR}=.)
  set(QUORB_HARDENING_LDFLAGS -Wl,-z,relro -Wl,-z,now)
endif()
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
add_compile_options(${QUORB_HARDENING_CPPFLAGS} ${QUORB_HARDENING_CXXFLAGS})
add_link_options(${QUORB_HARDENING_LDFLAGS})
