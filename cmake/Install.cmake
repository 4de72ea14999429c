# What `cmake --install` lays out, in the GNU directories under the prefix:
#   bin/corvessa-pak, bin/corvessa-gif     the tools
#   libexec/corvessa/corvessa              the saver, with bin/corvessa a link to it
#   libexec/corvessa/corvessa.pak          a link to the demo show
#   share/corvessa/corvessa.pak            the demo show, made from samples/
#   share/man/man1/*.1.gz                  the manual pages of docs/man/, as configured
#   share/doc/corvessa/copyright           the licence, and changelog.gz, as Debian keeps them
# The saver reads the archive named after its own file (links resolved) in that file's
# folder. bin/ is for programs only, so the saver's real file lives in a folder of its own
# where its show can lie beside it, and the show itself stays with the other shared data.
# Windows programs are installed by their own installer (scripts/package-windows).
if(WIN32)
  return()
endif()
include(GNUInstallDirs)
if(NOT TARGET corvessa OR NOT TARGET corvessa-pak OR NOT TARGET corvessa-gif)
  return()  # a partial tree has nothing to install
endif()

set(CORVESSA_SAVER_DIR ${CMAKE_INSTALL_LIBEXECDIR}/corvessa)
set(CORVESSA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/corvessa)

install(TARGETS corvessa-pak corvessa-gif RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS corvessa RUNTIME DESTINATION ${CORVESSA_SAVER_DIR})

# The demo show: the slide list of samples/ and the pictures it names, nothing else of the
# folder. scripts/demo runs it too.
set(demo_dir ${CMAKE_BINARY_DIR}/share/corvessa)
set(demo_show ${demo_dir}/corvessa.pak)
set(demo_list ${PROJECT_SOURCE_DIR}/samples/list.dat)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${demo_list})
file(STRINGS ${demo_list} demo_lines)
list(POP_FRONT demo_lines)  # the interval
set(demo_members ${demo_list})
foreach(line IN LISTS demo_lines)
  string(STRIP "${line}" name)  # lines end in CR LF
  if(name)
    list(APPEND demo_members ${PROJECT_SOURCE_DIR}/samples/${name})
  endif()
endforeach()
add_custom_command(OUTPUT ${demo_show}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_dir}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${demo_show}
  COMMAND corvessa-pak create ${demo_show} ${demo_members} > /dev/null
  DEPENDS corvessa-pak ${demo_members}
  COMMENT "Packing the demo show"
  VERBATIM)
add_custom_target(corvessa_demo_show ALL DEPENDS ${demo_show})
install(FILES ${demo_show} DESTINATION ${CORVESSA_DATA_DIR})

# Links between the installed folders are relative, so the tree works under any prefix and
# DESTDIR. They are made in the build tree once and installed as links.
set(link_dir ${CMAKE_BINARY_DIR}/install-links)
file(MAKE_DIRECTORY ${link_dir}/bin ${link_dir}/saver)
file(RELATIVE_PATH saver_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBEXECDIR}/corvessa/corvessa)
file(RELATIVE_PATH show_from_saver ${CMAKE_INSTALL_FULL_LIBEXECDIR}/corvessa
     ${CMAKE_INSTALL_FULL_DATADIR}/corvessa/corvessa.pak)
file(CREATE_LINK ${saver_from_bin} ${link_dir}/bin/corvessa SYMBOLIC)
file(CREATE_LINK ${show_from_saver} ${link_dir}/saver/corvessa.pak SYMBOLIC)
install(FILES ${link_dir}/bin/corvessa DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${link_dir}/saver/corvessa.pak DESTINATION ${CORVESSA_SAVER_DIR})

# Manual pages, compressed as Debian keeps them; -n leaves the name and time out, so the
# same page gives the same bytes.
find_program(GZIP_PROGRAM gzip REQUIRED)
set(man_pages)
foreach(page IN LISTS CORVESSA_MAN_PAGES)
  set(source ${CORVESSA_MAN_DIR}/${page}.1)
  set(packed ${CMAKE_BINARY_DIR}/share/man/man1/${page}.1.gz)
  add_custom_command(OUTPUT ${packed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/share/man/man1
    COMMAND ${GZIP_PROGRAM} -9nc ${source} > ${packed}
    DEPENDS ${source}
    COMMENT "Compressing the manual page ${page}(1)"
    VERBATIM)
  list(APPEND man_pages ${packed})
endforeach()
add_custom_target(corvessa_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

# The licence and the changelog of the package (a native one: its version has no Debian
# revision, so the changelog is changelog.gz).
set(changelog ${CMAKE_BINARY_DIR}/share/doc/corvessa/changelog)
configure_file(${PROJECT_SOURCE_DIR}/docs/debian/changelog.in ${changelog} @ONLY)
add_custom_command(OUTPUT ${changelog}.gz
  COMMAND ${GZIP_PROGRAM} -9nc ${changelog} > ${changelog}.gz
  DEPENDS ${changelog}
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(corvessa_changelog ALL DEPENDS ${changelog}.gz)
install(FILES ${PROJECT_SOURCE_DIR}/docs/debian/copyright ${changelog}.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/corvessa)
