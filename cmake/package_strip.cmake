# package_strip.cmake -- run by cpack on the staged files before the package is made: removes
# the compiler's .comment and .note sections from the program, which a distribution strips.
file(GLOB_RECURSE programs ${CPACK_TEMPORARY_DIRECTORY}/*/games/quorbilatrixon)
if(NOT programs)
  message(FATAL_ERROR "package_strip.cmake: no staged program under ${CPACK_TEMPORARY_DIRECTORY}")
endif()
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_STRIP} --remove-section=.comment --remove-section=.note ${program}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
