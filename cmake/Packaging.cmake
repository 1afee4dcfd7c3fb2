# The Debian package (cpack -G DEB, or the "package" target): both programs,
# stripped, with the editor's desktop entry, MIME type, icons, AppStream
# metadata and the manual pages, as the install rules of app/ and cli/ put
# them. The dependencies are computed from the binaries (dpkg-shlibdeps, from
# dpkg-dev, and file); the packaging/ folder holds the Debian files CMake does
# not make.
set(VORN_PACKAGE_MAINTAINER "The VORN! Tactics Editor developers <developers@vorn-tactics.invalid>"
  CACHE STRING "The Debian package's Maintainer field")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorn-tactics-editor)
set(CPACK_PACKAGE_VENDOR "The VORN! Tactics Editor developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "tactics editor for the Amiga football game VORN!")
set(CPACK_PACKAGE_DESCRIPTION_FILE ${PROJECT_SOURCE_DIR}/packaging/description.txt)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${VORN_PACKAGE_MAINTAINER})
# Not "games": that section is for the games themselves, installed in
# /usr/games; this is a utility for a game's files.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows and the tool's pictures prefer this face; Qt finds it through
# fontconfig at run time, so the binaries do not name it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Debian's own layout of the documentation: compressed manual pages, the
# copyright file and the changelog (see packaging/deb-prebuild.cmake).
set(CPACK_VORN_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(CPACK_VORN_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/deb-prebuild.cmake)

# The browser edition's one page, when it has been built: by the tests (into
# web-build/ of this build folder) or as VORN_WEB_PAGE names it (for instance
# build-web/vorn-tactics.html from tools/setup.sh web). Without it the package
# is made as before.
set(VORN_WEB_PAGE "" CACHE FILEPATH "The browser edition's page to ship (empty: web-build/ of the build folder)")
if(VORN_WEB_PAGE)
  set(vorn_web_page ${VORN_WEB_PAGE})
else()
  set(vorn_web_page ${PROJECT_BINARY_DIR}/web-build/vorn-tactics.html)
endif()
install(FILES ${vorn_web_page} DESTINATION share/vorn-tactics-editor OPTIONAL)

include(CPack)
