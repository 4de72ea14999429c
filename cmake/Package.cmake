# The Debian package of what cmake/Install.cmake installs, made by `cpack -G DEB` (see
# scripts/package). The libraries it needs are read from the programs by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvessa)
set(CPACK_PACKAGE_VENDOR "Corvessa developers")
set(CPACK_PACKAGE_CONTACT "Corvessa developers <${CORVESSA_CONTACT}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture-slideshow screen saver")
# One line a list item, as the control file keeps them: indented, read at 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Corvessa shows the pictures of one archive full screen, one after another,"
  "on black with a logo, until a key, a click or a movement of the mouse ends"
  "the show. It shows JPEG, BMP, ICO, WMF, EMF and animated GIF pictures."
  ""
  "The package holds the saver with a demo show, corvessa-pak to make, check"
  "and preview the archives, and corvessa-gif to see how the saver reads a GIF.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text in the about window needs a scalable font that fontconfig can find.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2 | fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")

include(CPack)
