# Installing Zarvi. Two sets of files come from one build:
#  - component "runtime": the programs and the desktop files under the install prefix
#    (cmake --install, and the Debian package under /usr);
#  - component "release": one flat folder for the .tar.gz, with zarvi-setup, zarvi-inf and the
#    setup.inf that installs the programs for the current user. A plain cmake --install leaves
#    it out.
set(ZARVI_METAINFO io.github.zarvi.Zarvi.metainfo.xml)
set(ZARVI_MENU_ENTRY io.github.zarvi.Zarvi.desktop)
include(${PROJECT_SOURCE_DIR}/cmake/ZarviData.cmake)

install(TARGETS zarvi zarvi-mci RUNTIME DESTINATION bin COMPONENT runtime)
# The modules the program loads on first use, in Debian's library folder of the architecture
# beside bin (platform/modules).
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(ZARVI_MODULE_FOLDER lib/${CMAKE_LIBRARY_ARCHITECTURE}/zarvi)
else()
  set(ZARVI_MODULE_FOLDER lib/zarvi)
endif()
install(TARGETS zarvi-engine zarvi-tags LIBRARY DESTINATION ${ZARVI_MODULE_FOLDER}
        COMPONENT runtime)
install(FILES ${ZARVI_DATA}/${ZARVI_MENU_ENTRY} DESTINATION share/applications COMPONENT runtime)
install(FILES ${ZARVI_DATA}/zarvi.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT runtime)
foreach(size IN LISTS ZARVI_ICON_SIZES)
  install(FILES ${ZARVI_MADE}/icons/${size}x${size}/zarvi.png
          DESTINATION share/icons/hicolor/${size}x${size}/apps COMPONENT runtime)
endforeach()
install(FILES ${ZARVI_DATA}/${ZARVI_METAINFO} DESTINATION share/metainfo COMPONENT runtime)
install(FILES ${ZARVI_MADE}/man/zarvi.1.gz ${ZARVI_MADE}/man/zarvi-mci.1.gz
        DESTINATION share/man/man1 COMPONENT runtime)
install(FILES ${ZARVI_DATA}/completion/zarvi ${ZARVI_DATA}/completion/zarvi-mci
        DESTINATION share/bash-completion/completions COMPONENT runtime)
install(FILES ${ZARVI_DATA}/copyright ${ZARVI_MADE}/changelog.gz DESTINATION share/doc/zarvi
        COMPONENT runtime)

install(TARGETS zarvi zarvi-mci zarvi-setup zarvi-inf RUNTIME DESTINATION .
        COMPONENT release EXCLUDE_FROM_ALL)
install(TARGETS zarvi-engine zarvi-tags LIBRARY DESTINATION . COMPONENT release EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/setup/setup.inf ${ZARVI_DATA}/${ZARVI_MENU_ENTRY}
              ${ZARVI_DATA}/zarvi.svg ${ZARVI_DATA}/${ZARVI_METAINFO} ${PROJECT_SOURCE_DIR}/README.md
              ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION . COMPONENT release EXCLUDE_FROM_ALL)
# Flat in the release folder: the icons by size, the completions beside the programs they
# complete under another name.
foreach(size IN LISTS ZARVI_ICON_SIZES)
  install(FILES ${ZARVI_MADE}/icons/${size}x${size}/zarvi.png DESTINATION .
          RENAME zarvi-${size}.png COMPONENT release EXCLUDE_FROM_ALL)
endforeach()
foreach(page IN LISTS ZARVI_MAN_PAGES)
  install(FILES ${ZARVI_MADE}/man/${page}.1.gz DESTINATION . COMPONENT release EXCLUDE_FROM_ALL)
endforeach()
foreach(program zarvi zarvi-mci)
  install(FILES ${ZARVI_DATA}/completion/${program} DESTINATION . RENAME ${program}.bash
          COMPONENT release EXCLUDE_FROM_ALL)
endforeach()

set(CPACK_PACKAGE_NAME zarvi)
set(CPACK_PACKAGE_VENDOR "Zarvi")
set(CPACK_PACKAGE_CONTACT "${ZARVI_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compact multimedia browser for folders of media files")
# The body below the synopsis (cpack puts the summary first): it must say more than the
# synopsis, in lines of at most 80 columns.
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "Zarvi lists the media files of a folder, optionally with its sub-folders,\n"
    "sorted by path, and plays or shows them one after another: wave, AIFF, AU,\n"
    "MP3 and M3U play lists, MPEG audio and video, MIDI, AVI, QuickTime and still\n"
    "images. Its window is one small bar with the folder and file boxes, the\n"
    "player and a status line with the format, length, size and data rate.")
string(JOIN "" CPACK_DEBIAN_RUNTIME_DESCRIPTION ${CPACK_DEBIAN_RUNTIME_DESCRIPTION})
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://zarvi.example.org/")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_ARCHIVE_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime release)
# Each generator packs its own component (see ZarviCPackOptions.cmake).
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/ZarviCPackOptions.cmake)

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME zarvi)
set(CPACK_DEBIAN_RUNTIME_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION video)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What the libraries do not name: the platform plugins (X11 and Wayland), the SVG icons, the
# GStreamer elements every media type needs, and a General MIDI soundfont.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-wayland, libqt6svg6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, \
gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, gstreamer1.0-libav, \
timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, gvfs-backends, gvfs-fuse")

# The release archive and the folder inside it share one name (CPACK_ variables reach cpack).
set(CPACK_ZARVI_RELEASE_NAME zarvi-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_ARCHIVE_RELEASE_FILE_NAME ${CPACK_ZARVI_RELEASE_NAME})
include(CPack)
