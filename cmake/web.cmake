# web.cmake -- links the game for a web page with emscripten (scripts/web.sh configures it): the
# program as quorbilatrixon.js and .wasm beside the page, its data preloaded from QUORB_WEB_DATA.
if(NOT QUORB_WEB_DATA)
  message(FATAL_ERROR "QUORB_WEB_DATA: the Data folder the native asset tool wrote")
endif()
set_target_properties(quorbilatrixon PROPERTIES SUFFIX ".js")
# SDL is the one built from Debian's source (scripts/web.sh), not emscripten's port, whose
# headers emcc would otherwise put before it.
target_compile_options(quorb_core PUBLIC -sUSE_SDL=0)
# ASYNCIFY: the game's own loops wait in SDL_Delay, which hands the browser its turn; only the
# functions that can reach it by direct calls are made able to pause (the time seam calls it so),
# which keeps SDL's drawing and the mixer as the compiler made them, and the program smaller.
# EXIT_RUNTIME: the page learns of EXIT and of a fatal end. FS for the page's storage of the
# scores; the data preloaded into /Data, beside the program's name in its file system.
target_link_options(quorbilatrixon PRIVATE
  -sUSE_SDL=0 -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_IGNORE_INDIRECT -sALLOW_MEMORY_GROWTH -sEXIT_RUNTIME
  -sFORCE_FILESYSTEM -lidbfs.js "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']"
  -sENVIRONMENT=web --preload-file "${QUORB_WEB_DATA}@/Data")
set_property(TARGET quorbilatrixon APPEND PROPERTY LINK_DEPENDS "${QUORB_WEB_DATA}/scores.dat")
