# What `cmake --install` puts under the prefix and `cpack -G DEB` packs: the
# program, its pictures, the desktop entry, its icon and the AppStream
# metadata. The demo portal and the tools stay in the build folder.
set(VANTREL_APP_ID org.vantrel.vantrel)

install(TARGETS vantrel RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/ DESTINATION ${VANTREL_INSTALL_DATADIR}
        FILES_MATCHING PATTERN "*.svg" PATTERN "test-*" EXCLUDE)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/${VANTREL_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/logo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${VANTREL_APP_ID}.svg)
configure_file(${PROJECT_SOURCE_DIR}/packaging/${VANTREL_APP_ID}.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/${VANTREL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${VANTREL_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VENDOR "The Vantrel developers")
set(CPACK_PACKAGE_CONTACT "The Vantrel developers <developers@vantrel.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "Signs you in to a portal of web dashboards and shows each page you open from its menu as a tab.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vantrel)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
# Depends come from the libraries the program links (dpkg-shlibdeps), and
# those it opens only when first needed (the web engine when the first page is
# shown, the SVG decoder when the first picture is read, the Secret Service
# library when the keyring is first asked, the HTTP library when the login
# screen is up), which no linker (and no dpkg-shlibdeps) sees: at least the
# version each was built on.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
string(REGEX MATCH "^[0-9]+\\.[0-9]+" webkit_built_on "${WEBKIT_VERSION}")
string(REGEX MATCH "^[0-9]+\\.[0-9]+" rsvg_built_on "${RSVG_VERSION}")
string(REGEX MATCH "^[0-9]+\\.[0-9]+" secret_built_on "${SECRET_VERSION}")
string(REGEX MATCH "^[0-9]+\\.[0-9]+" soup_built_on "${SOUP_VERSION}")
string(JOIN ", " CPACK_DEBIAN_PACKAGE_DEPENDS
       "libwebkit2gtk-4.1-0 (>= ${webkit_built_on})" "librsvg2-2 (>= ${rsvg_built_on})"
       "libsecret-1-0 (>= ${secret_built_on})" "libsoup-3.0-0 (>= ${soup_built_on})")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
include(CPack)
