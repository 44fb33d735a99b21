# Installing Zarvi. Two sets of files come from one build:
#  - component "runtime": the programs and the desktop files under the install prefix
#    (cmake --install, and the Debian package under /usr);
#  - component "release": one flat folder for the .tar.gz, with zarvi-setup, zarvi-inf and the
#    setup.inf that installs the programs for the current user. A plain cmake --install leaves
#    it out.
set(ZARVI_METAINFO io.github.zarvi.Zarvi.metainfo.xml)
set(ZARVI_DATA ${PROJECT_SOURCE_DIR}/data)

install(TARGETS zarvi zarvi-mci RUNTIME DESTINATION bin COMPONENT runtime)
install(FILES ${ZARVI_DATA}/zarvi.desktop DESTINATION share/applications COMPONENT runtime)
install(FILES ${ZARVI_DATA}/zarvi.svg DESTINATION share/icons/hicolor/scalable/apps
        COMPONENT runtime)
install(FILES ${ZARVI_DATA}/${ZARVI_METAINFO} DESTINATION share/metainfo COMPONENT runtime)

install(TARGETS zarvi zarvi-mci zarvi-setup zarvi-inf RUNTIME DESTINATION .
        COMPONENT release EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/setup/setup.inf ${ZARVI_DATA}/zarvi.desktop
              ${ZARVI_DATA}/zarvi.svg ${ZARVI_DATA}/${ZARVI_METAINFO} ${PROJECT_SOURCE_DIR}/README.md
        DESTINATION . COMPONENT release EXCLUDE_FROM_ALL)

set(CPACK_PACKAGE_NAME zarvi)
set(CPACK_PACKAGE_VENDOR "Zarvi")
set(CPACK_PACKAGE_CONTACT "Zarvi developers <zarvi@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compact multimedia browser for folders of media files")
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
    "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n"
    "Zarvi lists the media files of a folder, optionally with its sub-folders, sorted by path,\n"
    "and plays or shows them one after another: wave, AIFF, AU, MP3 and M3U play lists, MPEG\n"
    "audio and video, MIDI, AVI, QuickTime and still images.")
string(JOIN "" CPACK_DEBIAN_RUNTIME_DESCRIPTION ${CPACK_DEBIAN_RUNTIME_DESCRIPTION})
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
# What the libraries do not name: the platform plugin, the SVG icons, the GStreamer elements
# every media type needs, and a General MIDI soundfont.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, libqt6svg6, gstreamer1.0-plugins-base, gstreamer1.0-plugins-good, \
gstreamer1.0-plugins-bad, gstreamer1.0-plugins-ugly, gstreamer1.0-libav, \
timgm6mb-soundfont | fluid-soundfont-gm")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "adwaita-icon-theme, gvfs-backends, gvfs-fuse")

# The release archive and the folder inside it share one name (CPACK_ variables reach cpack).
set(CPACK_ZARVI_RELEASE_NAME zarvi-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_ARCHIVE_RELEASE_FILE_NAME ${CPACK_ZARVI_RELEASE_NAME})
include(CPack)
