# `cpack -G DEB` in the build folder makes portrait_<version>_<arch>.deb of
# what `cmake --install` installs, under /usr.
set(PORTRAIT_MAINTAINER "Portrait authors <portrait@example.org>" CACHE STRING
    "Who the package names as its maintainer and signs its changelog: set your own to distribute it")
set(PORTRAIT_APPSTREAM_ID org.example.portrait CACHE STRING
    "The program's AppStream id, a reverse domain name the distributor answers for")
set(PORTRAIT_HOMEPAGE https://example.org/portrait/ CACHE STRING
    "The project's web address, ending in /, with the README's docs/ pictures below it")

set(CPACK_PACKAGE_NAME portrait)
set(CPACK_PACKAGE_VENDOR "Portrait")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "sepia portrait in unchained VGA, with a three-frame animation")
set(CPACK_PACKAGE_DESCRIPTION [[
A small full-screen picture program written for a PC with a VGA card under
DOS, run on a model of that PC: a sepia portrait in the VGA's unchained
320 x 200, 256-colour layout, with a three-frame animation while Space is
held. It draws in a window, in a text terminal, or headless, recording
frames and a trace.]])
# Staged with DESTDIR under the package's own prefix, which is what the
# desktop entry, written at install time, then names.
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PORTRAIT_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
# The libraries the binary links, with the versions their symbols need,
# read off the binary by dpkg-shlibdeps, after the one it opens itself,
# which shlibdeps cannot see: libchafa, for the terminal (1.10 brought the
# newest of the functions it takes).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libchafa0 (>= 1.10.0)")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# cpack builds what it packs and nothing more: not, as the install target
# would, every test and benchmark of the build folder.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(package_contents)
add_dependencies(package_contents portrait icons package_docs)
set(CPACK_INSTALL_COMMANDS "${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target package_contents")

include(CPack)
