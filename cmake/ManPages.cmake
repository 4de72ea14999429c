# The manual pages, docs/man/*.1.in, with the project's version in their title lines:
# configured into CORVESSA_MAN_DIR, where installing, packaging and the tests read them.
set(CORVESSA_MAN_DIR ${CMAKE_BINARY_DIR}/man)
set(CORVESSA_MAN_PAGES corvessa corvessa-pak corvessa-gif)
foreach(page IN LISTS CORVESSA_MAN_PAGES)
  configure_file(${PROJECT_SOURCE_DIR}/docs/man/${page}.1.in ${CORVESSA_MAN_DIR}/${page}.1 @ONLY)
endforeach()
