# The Debian package, made by `cpack` in a built build folder. It holds what
# `cmake --install` puts under /usr. Its dependencies are the shared
# libraries the program links (found by dpkg-shlibdeps) plus the font
# packages behind data/fonts.tsv; programs the game starts at run time go
# into DORVA_RUNTIME_PACKAGES.
set(DORVA_RUNTIME_PACKAGES "" CACHE STRING "Debian packages of programs the game runs (comma-separated)")
set(DORVA_MAINTAINER "Dorva developers <dorva@localhost>" CACHE STRING "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dorva)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "arithmetic on the number line for primary-school children")
set(CPACK_PACKAGE_DESCRIPTION
"An animal jumps along a number line to teach addition, subtraction,
multiplication and division to children from 6 to 10 years. Exercises are
read aloud; teachers keep a profile per pupil (level, operations, number
ranges, tables, control by mouse, keyboard or switches with scanning) and
an activity journal with plain-text reports.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${DORVA_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# gzip: xz makes the package only about an eighth smaller and takes several
# times as long.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
# The sound mixer is loaded at run time, so dpkg-shlibdeps does not see it.
set(deps ${DORVA_FONT_PACKAGES} libsdl-mixer1.2)
if(DORVA_RUNTIME_PACKAGES)
  list(APPEND deps ${DORVA_RUNTIME_PACKAGES})
endif()
string(REPLACE ";" ", " CPACK_DEBIAN_PACKAGE_DEPENDS "${deps}")
# The tools the desktop-services library starts (printing, clipboard,
# desktop icons); without them those requests do nothing.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "cups-client, xclip | xsel | wl-clipboard, xdg-user-dirs, xdg-utils")
include(CPack)
