# The platform libraries of the Windows build: the same targets as on Linux, with the
# system's own services where Windows has them (files through the Win32 API, JPEG and PNG
# through WIC, metafiles played by GDI, text set by GDI) and the Win32 display backend.
# Each NAME.win32.cpp takes the place of its NAME.cpp (cmake/Sources.cmake); the files
# named here serve only the Linux libraries and have no Windows counterpart.
set(linux_only
  text/FontFace.cpp text/FontMatcher.cpp text/FontLibraries.cpp   # FreeType and fontconfig
  graphics/SvgRasterizer.cpp graphics/WmfConverter.cpp            # GDI plays metafiles itself
  graphics/EmfConverter.cpp graphics/SvgLibrary.cpp graphics/WmfLibrary.cpp graphics/Emf2SvgLibrary.cpp
  graphics/JpegDecompressor.cpp)                                  # WIC decodes JPEGs

function(corvessa_windows_part name dirs)
  corvessa_sources(sources ${dirs} EXCEPT ${linux_only})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARGN})
endfunction()

corvessa_windows_part(platform_core core Threads::Threads)
corvessa_windows_part(platform_files files platform_core)
corvessa_windows_part(platform_threads threads platform_core Threads::Threads)
corvessa_windows_part(platform_text text platform_core gdi32)
corvessa_windows_part(platform_graphics graphics platform_core platform_files platform_text windowscodecs ole32 gdi32)
corvessa_windows_part(platform_layout layout platform_core platform_files)
corvessa_windows_part(platform_ui ui platform_core platform_files platform_threads platform_graphics platform_text
                      platform_layout)

add_library(platform INTERFACE)
target_link_libraries(platform INTERFACE platform_core platform_files platform_threads platform_text platform_graphics
                                         platform_layout platform_ui)

corvessa_windows_part(platform_headless headless platform windowscodecs ole32)
corvessa_windows_part(platform_win32 win32 platform user32 gdi32)
add_library(platform_display ALIAS platform_win32)
