# Included from the top level before any library is defined: libFuzzer only learns which
# inputs are new from the coverage hooks of the code it runs, so every library the targets
# link (the parsers above all) is built with them, not only the targets' own files. The
# sanitizers come along so a fault inside a parser stops the run where it happens.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "The fuzz targets need clang (CC=clang CXX=clang++)")
endif()
if(CORVESSA_SANITIZE)
  message(FATAL_ERROR "CORVESSA_FUZZ brings its own sanitizers; leave CORVESSA_SANITIZE empty")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
