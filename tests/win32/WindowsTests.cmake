# The Windows build's tests, run under Wine (CTest's cross-compiling emulator, set by
# cmake/MingwToolchain.cmake): a focused set of unit suites as Windows programs, and the real
# corvessa.scr end to end on a virtual X server. Every test runs in one Wine prefix of this
# build folder, set up once per run by the windows.wine-prefix test.
set(CORVESSA_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources (Debian package googletest)")
set(CORVESSA_LINUX_BIN "" CACHE PATH "The Linux build's bin folder: x11probe for the end-to-end tests")

set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(${CORVESSA_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
# GoogleTest's own sources are not held to our warnings.
target_compile_options(gtest PRIVATE -w)
target_compile_options(gtest_main PRIVATE -w)

add_library(test_support STATIC support/TestSupport.cpp support/Watchdog.cpp)
corvessa_sources(drives_sources support)
list(FILTER drives_sources INCLUDE REGEX "ScopedDrives")
target_sources(test_support PRIVATE ${drives_sources})
target_link_libraries(test_support PUBLIC platform_core platform_files gtest)
target_compile_definitions(test_support PUBLIC CORVESSA_CORPUS_DIR="${CORVESSA_CORPUS_DIR}")
add_library(test_headless INTERFACE)
target_link_libraries(test_headless INTERFACE test_support platform_headless)

set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
set(run_suite ${CMAKE_CURRENT_SOURCE_DIR}/win32/run-suite.sh)
add_test(NAME windows.wine-prefix COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/win32/wine-prefix.sh ${wine_prefix})
set_tests_properties(windows.wine-prefix PROPERTIES FIXTURES_SETUP wine TIMEOUT 120 RESOURCE_LOCK wine)

# windows_suite(NAME DIR [EXCEPT FILE...] [SKIP CASE...] LIBS libs...): the .cpp files of
# tests/DIR as one Windows program, run whole as one test but for the cases named after SKIP.
function(windows_suite name dir)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCEPT;SKIP;LIBS")
  corvessa_sources(sources ${dir} EXCEPT ${arg_EXCEPT})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE test_support ${arg_LIBS} gtest_main)
  set(filter)
  if(arg_SKIP)
    list(JOIN arg_SKIP ":" skipped)
    set(filter "--gtest_filter=-${skipped}")
  endif()
  add_test(NAME windows.${name} COMMAND ${run_suite} ${wine_prefix} $<TARGET_FILE:${name}> ${filter})
  set_tests_properties(windows.${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RESOURCE_LOCK wine)
endfunction()

# Two cases that load Linux's zlib by its file name.
windows_suite(platform_core_tests platform/core
  SKIP SharedLibrary.HandsOutTheFunctionsOfALibraryItFinds SharedLibrary.AFunctionTheLibraryLacksIsNamed)
# Paths as given and the system's own attributes, share modes and locks: what the Linux
# suite checks of its mapping and emulation does not hold here (Win32FilesTest does), and
# ParamStr(0) in the Linux mapping's z:\ form (Win32ProgramTest checks the Windows form).
windows_suite(platform_files_tests platform/files
  EXCEPT platform/files/HostPathTest.cpp platform/files/HostPathIndexTest.cpp platform/files/FileFunctionsTest.cpp
         platform/files/FileSearchTest.cpp platform/files/FileStreamTest.cpp platform/files/ShareModeTest.cpp
         platform/files/FolderLockTest.cpp
  SKIP ProgramArguments.ProgramPathIsTheRunningBinaryInSystemForm)
target_sources(platform_files_tests PRIVATE win32/Win32FilesTest.cpp win32/Win32ProgramTest.cpp)
# The Linux suite checks libjpeg, libpng and the metafile libraries; Win32PicturesTest checks
# WIC and GDI on the same samples.
add_executable(platform_graphics_tests win32/Win32PicturesTest.cpp platform/graphics/PngEncoderTest.cpp)
target_link_libraries(platform_graphics_tests PRIVATE test_support platform_graphics gtest_main)
target_compile_definitions(platform_graphics_tests PRIVATE CORVESSA_SAMPLES_DIR="z:${PROJECT_SOURCE_DIR}/samples")
add_test(NAME windows.platform_graphics_tests COMMAND ${run_suite} ${wine_prefix} $<TARGET_FILE:platform_graphics_tests>)
set_tests_properties(windows.platform_graphics_tests PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 300 RESOURCE_LOCK wine)
windows_suite(platform_threads_tests platform/threads LIBS test_headless)
# Thread priorities as nice values, and signals, are Linux's.
windows_suite(timer_tests timer EXCEPT timer/ThreadedTimerTest.cpp LIBS timer test_headless)
# Cases that empty the whole of drive c: between steps (on Linux a folder of the test's own),
# that put control bytes in file names (Windows refuses them), that read a leading "\\" as
# one (Windows reads it as a network path) or that write to /dev/full.
windows_suite(archive_tests archive
  SKIP ExtractAll.DestinationRules ExtractAll.ParentComponentsAreRefused
       ExtractAll.EventTextsShowControlBytesOfNamesEscaped ExtractAll.MessagesThatNameAFileShowItsControlBytesEscaped
       ExtractAll.LeadingDoubleBackslashBecomesOne ExtractAll.FullDiskMakesTheMemberCorrupt
  LIBS archive ZLIB::ZLIB)
# Cases that rest on the Linux mapping of drive c: (a file put in its place, the host path in
# the saver's message) or on symbolic links, which Wine cannot make.
windows_suite(shell_tests shell EXCEPT shell/TerminateRequestTest.cpp
  SKIP Slideshow.ACacheFolderThatCannotBeMadeIsReportedAndTheLogoShowsAlone
       Slideshow.WithoutAShowTheSaverSaysOnStderrWhatItLookedForAndFound
       Slideshow.ACacheFolderThatIsALinkIsNeitherEmptiedNorFilled
       Slideshow.ACopyFolderThatIsALinkIsPassedOver
  LIBS shell test_headless ZLIB::ZLIB)
target_sources(shell_tests PRIVATE $<TARGET_OBJECTS:layouts> archive/ArchiveBuilder.cpp gif/GifStreams.cpp gif/Pictures.cpp)

add_subdirectory(e2e/win32)
