# What `cmake --install` puts where (GNU folders under the prefix), and the
# Debian package CPack makes of it (`make package`).
include(GNUInstallDirs)

set(PELICORE_APP_ID org.pelicore.Pelicore)
# The date of this version, for the AppStream release entry.
set(PELICORE_RELEASE_DATE 2027-01-02)
# Installing builds nothing beyond what `make build` made (not the tests).
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(desktop_dir ${PROJECT_SOURCE_DIR}/assets/desktop)
install(TARGETS pelicore pelicore-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${desktop_dir}/${PELICORE_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${desktop_dir}/${PELICORE_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/${PELICORE_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${PELICORE_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${desktop_dir}/${PELICORE_APP_ID}.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${desktop_dir}/icon-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME ${PELICORE_APP_ID}.png)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelicore)
set(CPACK_PACKAGE_VENDOR Pelicore)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop IPTV client for Xtream, Stalker and M3U services")
set(CPACK_PACKAGE_DESCRIPTION "Pelicore behaves like a TV set-top box: live TV with a short programme guide,
preview and catch-up, movie and series catalogues, full-screen playback, downloads for
offline play and a parental PIN. It is driven by mouse, keyboard or remote control.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pelicore developers <pelicore@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link, found by dpkg-shlibdeps.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What they load at run time: libmpv, the QML modules the screens import, the
# window system and database plugins.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libmpv2, qt6-qpa-plugins, libqt6sql6-sqlite, \
qml6-module-qtquick, qml6-module-qtquick-window, qml6-module-qtquick-controls, \
qml6-module-qtquick-templates, qml6-module-qtquick-layouts, qml6-module-qtquick-shapes, \
qml6-module-qtquick-dialogs, qml6-module-qt-labs-folderlistmodel, qml6-module-qt5compat-graphicaleffects, \
qml6-module-qtqml, qml6-module-qtqml-models, qml6-module-qtqml-workerscript")
# The keyring that keeps the key of stored secrets; the demo server's media
# are made with ffmpeg and drawn with DejaVu.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager, ffmpeg, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "qt6-wayland")
include(CPack)
