# The Debian package of what cmake/Install.cmake installs, made by `cpack -G DEB` (see
# scripts/package). The libraries it needs are read from the programs by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME corvessa)
set(CPACK_PACKAGE_VENDOR "Corvessa developers")
# The project has no address of its own: the package's maintainer is whoever builds it, as
# Debian's own tools take it (DEBFULLNAME and DEBEMAIL), else the builder's login on this
# machine.
if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(corvessa_maintainer_mail "$ENV{DEBEMAIL}")
else()
  cmake_host_system_information(RESULT corvessa_host QUERY FQDN)
  set(corvessa_user "$ENV{USER}")
  if(corvessa_user STREQUAL "")
    set(corvessa_user "$ENV{LOGNAME}")
  endif()
  if(corvessa_user STREQUAL "")
    set(corvessa_user root)
  endif()
  set(corvessa_maintainer_mail "${corvessa_user}@${corvessa_host}")
endif()
if(DEFINED ENV{DEBFULLNAME} AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
  set(corvessa_maintainer_name "$ENV{DEBFULLNAME}")
else()
  set(corvessa_maintainer_name "Corvessa developers")
endif()
set(CORVESSA_MAINTAINER "${corvessa_maintainer_name} <${corvessa_maintainer_mail}>" CACHE STRING
    "The Debian package's maintainer")
set(CPACK_PACKAGE_CONTACT "${CORVESSA_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "picture-slideshow screen saver")
# One line a list item, as the control file keeps them: indented, read at 80 columns.
set(CPACK_PACKAGE_DESCRIPTION
  "Corvessa shows the pictures of one archive full screen, one after another,"
  "on black with a logo, until a key, a click or a movement of the mouse ends"
  "the show. It shows JPEG, BMP, ICO, WMF, EMF and GIF pictures at their own"
  "size; an animated GIF shows its first frame."
  ""
  "The package holds the saver with a demo show, corvessa-pak to make, check,"
  "preview and install the archives (it makes PNG, WebP, TIFF, HEIC and AVIF"
  "pictures into JPEGs), and corvessa-gif to see how the saver reads a GIF and"
  "play it.")
list(JOIN CPACK_PACKAGE_DESCRIPTION "\n" CPACK_PACKAGE_DESCRIPTION)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION x11)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Text in the about window needs a scalable font that fontconfig can find.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation2 | fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "xscreensaver")

include(CPack)
