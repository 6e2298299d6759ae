# The Debian package "Bramlo-<version>.deb", the file the update window
# downloads: everything `cmake --install` lays out, under /usr. Built by
# `cpack` in the build folder (scripts/package does it all).
include(GNUInstallDirs)

set(BRAMLO_PACKAGE_MAINTAINER "Bramlo maintainers <maintainers@bramlo.invalid>"
    CACHE STRING "The Maintainer field of the Debian package")

# The files Debian asks of every package: who holds the rights, and a changelog
# (gzip -9n: no name or time stamp inside, so the package is reproducible).
# Made when the build is configured.
set(doc_dir ${CMAKE_CURRENT_BINARY_DIR}/package-doc)
string(TIMESTAMP changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${doc_dir}/changelog @ONLY)
execute_process(COMMAND gzip -9nfk ${doc_dir}/changelog RESULT_VARIABLE gzip_failed)
if(gzip_failed)
  message(FATAL_ERROR "gzip could not compress the package's changelog")
endif()
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/bramlo)
# The two programs' manual pages, compressed the same way.
foreach(page bramlo.1 bramlo-notify.1)
  configure_file(${PROJECT_SOURCE_DIR}/packaging/${page} ${doc_dir}/${page} @ONLY)
  execute_process(COMMAND gzip -9nfk ${doc_dir}/${page} RESULT_VARIABLE gzip_failed)
  if(gzip_failed)
    message(FATAL_ERROR "gzip could not compress the manual page ${page}")
  endif()
  install(FILES ${doc_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME bramlo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME Bramlo-${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "${BRAMLO_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reminder companion for the system tray")
# No quotation marks: CPack passes the text on unescaped.
set(CPACK_PACKAGE_DESCRIPTION "Bramlo lives in the system tray and has no main window. Type plain
language into its quick-add field (stretch in 30 minutes, call bank
tomorrow 5pm): text with a time becomes a reminder, anything else a
to-do. When a reminder comes due, a small animated buddy slides in from
the edge of the screen with a speech bubble (Done, Snooze, Open).")
# The build's own paths and debugging symbols stay out.
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries the programs link, found by dpkg-shlibdeps; then what they load
# or name at run time: the fonts the design asks for by name, and Qt's SVG
# plugins for the tray's symbolic icon. Qt's xcb platform plugin and its TLS
# backends come with libqt6gui6 and libqt6network6.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-inter, fonts-noto-color-emoji, libqt6svg6")
# The update check and the extra buddies' artwork go over HTTPS.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "ca-certificates")
include(CPack)
