# `cpack -G DEB` in the build folder makes portrait_<version>_<arch>.deb of
# what `cmake --install` installs, under /usr.
set(CPACK_PACKAGE_NAME portrait)
set(CPACK_PACKAGE_VENDOR "Portrait")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sepia portrait in unchained VGA, with a three-frame animation")
set(CPACK_PACKAGE_DESCRIPTION [[
A small full-screen picture program written for a PC with a VGA card under
DOS, run on a model of that PC: a sepia portrait in the VGA's unchained
320 x 200, 256-colour layout, with a three-frame animation while Space is
held. It draws in a window, in a text terminal, or headless, recording
frames and a trace.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Portrait developers <portrait@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links, with the versions their symbols need,
# read off the binary by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
