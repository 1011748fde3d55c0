# The Debian package, made by CPack from the install rules (scripts/package).
# The shared libraries the game links are found by dpkg-shlibdeps; what it
# only opens at run time is named here: the General MIDI soundfont for the
# music, the font the table is printed in, and Qt's own catalogues for the
# standard buttons in Italian.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velvaro)
set(CPACK_PACKAGE_VENDOR "The Velvaro developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Italian card game Velvaro against the computer")
set(CPACK_PACKAGE_DESCRIPTION
  "Velvaro is the two-player Italian trick-taking card game, played by one
person against the computer with the 40-card Italian deck of coins, cups,
batons and swords. More than 60 of the 120 points take a round, and two
rounds take the match. Cards, sound and music are made for the game.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Velvaro developers <developers@velvaro.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VELVARO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "timgm6mb-soundfont, fonts-dejavu-core, qt6-translations-l10n")
# Folders the package makes are rwxr-xr-x whatever the builder's umask.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
