# install.cmake -- where an install puts the game, its data, menu entry and icons; the Debian package
#
# Layout below the install prefix (/usr for the package, /usr/local by default):
#   games/quorbilatrixon                               the program
#   share/games/quorbilatrixon/Data/                   its data; scores.dat read-only
#   share/applications/APP_ID.desktop                  the desktop menu entry
#   share/metainfo/APP_ID.metainfo.xml                 the software centres' listing (AppStream)
#   share/icons/hicolor/NxN/apps/quorbilatrixon.png    the icon, N = 16 ... 256
#   share/man/man6/quorbilatrixon.6.gz                 the manual page
#   share/doc/quorbilatrixon/                          the players' README, copyright, changelog
#   share/lintian/overrides/quorbilatrixon             why scores.dat is read-only
# The program finds its data from its own place: Data beside it first (the build tree), then
# ../share/games/quorbilatrixon/Data, so any prefix works, and so does a package unpacked
# into a scratch folder. Players whose installed scores.dat cannot be written keep their own
# table in $XDG_DATA_HOME/quorbilatrixon/.
#
#   cmake --install build --prefix PREFIX       install
#   cmake --build build --target package        build/quorbilatrixon_VERSION_ARCH.deb

# QUORB_VERSION and QUORB_CHANGELOG come from cmake/version.cmake.
set(QUORB_APP_ID org.quorbilatrixon.quorbilatrixon) # AppStream id and desktop entry name
set(QUORB_INSTALL_BINDIR games) # Debian's place for games; the data lookup also allows bin
set(QUORB_INSTALL_DATADIR share/games/quorbilatrixon/Data)

# The installed data is a fresh run of the asset tool, not build/Data: that one holds the
# table of whoever played the build, which must not end up in a package.
set(QUORB_STAGE ${CMAKE_BINARY_DIR}/install-stage)
set(QUORB_ICON_SIZES 16 32 48 64 128 256)
set(QUORB_STAGE_OUTPUTS ${QUORB_STAGE}/Data/scores.dat)
foreach(size ${QUORB_ICON_SIZES})
  list(APPEND QUORB_STAGE_OUTPUTS ${QUORB_STAGE}/icons/hicolor/${size}x${size}/apps/quorbilatrixon.png)
endforeach()
add_custom_command(OUTPUT ${QUORB_STAGE_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${QUORB_STAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORB_STAGE}
  COMMAND make_assets ${QUORB_STAGE}/Data
  DEPENDS make_assets
  COMMENT "Writing the data directory and icons to install")

# Manual page and changelog are installed compressed, as Debian does; -n keeps the bytes the
# same each time. The metainfo gets its releases from the changelog.
set(QUORB_DOC_STAGE ${CMAKE_BINARY_DIR}/install-stage-doc)
set(QUORB_MAN_PAGE ${QUORB_DOC_STAGE}/quorbilatrixon.6.gz)
set(QUORB_CHANGELOG_GZ ${QUORB_DOC_STAGE}/changelog.gz)
set(QUORB_METAINFO ${QUORB_DOC_STAGE}/${QUORB_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${QUORB_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORB_DOC_STAGE}
  COMMAND gzip -9 -n -c ${CMAKE_SOURCE_DIR}/packaging/quorbilatrixon.6 > ${QUORB_MAN_PAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/quorbilatrixon.6
  COMMENT "Compressing the manual page")
add_custom_command(OUTPUT ${QUORB_CHANGELOG_GZ}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORB_DOC_STAGE}
  COMMAND gzip -9 -n -c ${QUORB_CHANGELOG} > ${QUORB_CHANGELOG_GZ}
  DEPENDS ${QUORB_CHANGELOG}
  COMMENT "Compressing the changelog")
add_custom_command(OUTPUT ${QUORB_METAINFO}
  COMMAND ${CMAKE_COMMAND} -DCHANGELOG=${QUORB_CHANGELOG}
          -DTEMPLATE=${CMAKE_SOURCE_DIR}/packaging/quorbilatrixon.metainfo.xml.in
          -DAPP_ID=${QUORB_APP_ID} -DOUTPUT=${QUORB_METAINFO} -P ${CMAKE_SOURCE_DIR}/cmake/metainfo.cmake
  DEPENDS ${QUORB_CHANGELOG} ${CMAKE_SOURCE_DIR}/packaging/quorbilatrixon.metainfo.xml.in
          ${CMAKE_SOURCE_DIR}/cmake/metainfo.cmake
  COMMENT "Writing the AppStream metainfo")
add_custom_target(install_stage ALL
  DEPENDS ${QUORB_STAGE_OUTPUTS} ${QUORB_MAN_PAGE} ${QUORB_CHANGELOG_GZ} ${QUORB_METAINFO})

install(TARGETS quorbilatrixon RUNTIME DESTINATION ${QUORB_INSTALL_BINDIR})
install(DIRECTORY ${QUORB_STAGE}/Data/ DESTINATION ${QUORB_INSTALL_DATADIR}
  PATTERN scores.dat EXCLUDE)
# Read-only for everybody, root included: the game then keeps each player's table in their own
# data folder instead of sharing (or, on an upgrade, losing) one file for the whole machine.
install(FILES ${QUORB_STAGE}/Data/scores.dat DESTINATION ${QUORB_INSTALL_DATADIR}
  PERMISSIONS OWNER_READ GROUP_READ WORLD_READ)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${QUORB_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${QUORB_METAINFO} DESTINATION share/metainfo)
install(DIRECTORY ${QUORB_STAGE}/icons/hicolor DESTINATION share/icons)
install(FILES ${QUORB_MAN_PAGE} DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/README.player.md DESTINATION share/doc/quorbilatrixon
  RENAME README.md)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${QUORB_CHANGELOG_GZ}
  DESTINATION share/doc/quorbilatrixon)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
  RENAME quorbilatrixon)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorbilatrixon)
set(CPACK_PACKAGE_VERSION ${QUORB_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorbilatrixon")
set(CPACK_PACKAGE_CONTACT "Quorbilatrixon maintainers <maintainers@quorbilatrixon.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "pairs-matching game with music, stars and colour bars")
set(CPACK_PACKAGE_DESCRIPTION [[
Sixteen pairs of chips lie face down on a board of 8 x 4; turn two per turn
with the mouse. Equal faces stay open and score, different faces turn back
after a second. Pairs found one after another form a combo that scores a
growing bonus and is celebrated with a flash, a sound and a burst of sparks.
A starfield and bouncing colour bars move behind the board while the music
plays, and every player keeps a table of their ten best results.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# After the staged install: drop the .comment and .note sections from the program, as
# Debian's own packaging does.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/package_strip.cmake)
# Reproducible packages: file times in the package are the last commit's (or the changelog's)
# unless the builder sets SOURCE_DATE_EPOCH itself.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_SOURCE_DIR}/cmake/package_epoch.cmake)
set(CPACK_QUORB_SOURCE_DIR ${CMAKE_SOURCE_DIR})
set(CPACK_STRIP ${CMAKE_STRIP})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# dpkg-shlibdeps finds every library the program links, at the versions the build needs: SDL,
# SDL_mixer (whose Debian build plays WAV and S3M modules, as the game needs) and the C runtime.
# Without it the two SDL libraries are named by hand.
find_program(QUORB_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(QUORB_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libsdl1.2debian (>= 1.2.15), libsdl-mixer1.2 (>= 1.2.12)")
endif()
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/" "/build-[^/]*/")
include(CPack)
