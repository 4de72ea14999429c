# The saver as Windows expects one: corvessa.scr, a program of the window subsystem (no
# console comes up with it), carrying its version and icon as resources.
set_target_properties(corvessa PROPERTIES SUFFIX ".scr" WIN32_EXECUTABLE ON)
set(CORVESSA_VERSION_COMMAS "${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0")
set(CORVESSA_ICON "${CMAKE_CURRENT_SOURCE_DIR}/win32/corvessa.ico")
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/win32/corvessa.rc.in ${CMAKE_CURRENT_BINARY_DIR}/corvessa.rc @ONLY)
target_sources(corvessa PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/corvessa.rc)
