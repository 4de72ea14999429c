# corvessa_sources(OUT DIR... [EXCEPT FILE...]): the C++ sources in the folders DIR (relative
# to the current source folder, "." for itself), leaving out the files named after EXCEPT.
# Every library, program and test suite lists its sources this way; the build looks again
# when a file is added or removed. A file NAME.win32.cpp is the Windows build's NAME.cpp: it
# takes that file's place there and is left out of every other build.
function(corvessa_sources out)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "EXCEPT")
  set(sources)
  foreach(dir ${arg_UNPARSED_ARGUMENTS})
    cmake_path(ABSOLUTE_PATH dir BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE)
    string(REGEX REPLACE "/$" "" dir "${dir}")
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  set(win32_sources ${sources})
  list(FILTER win32_sources INCLUDE REGEX "\\.win32\\.cpp$")
  list(FILTER sources EXCLUDE REGEX "\\.win32\\.cpp$")
  if(WIN32)
    foreach(file ${win32_sources})
      string(REGEX REPLACE "\\.win32\\.cpp$" ".cpp" replaced "${file}")
      list(REMOVE_ITEM sources ${replaced})
      list(APPEND sources ${file})
    endforeach()
  endif()
  foreach(file ${arg_EXCEPT})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()
