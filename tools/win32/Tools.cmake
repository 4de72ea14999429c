# The authoring tools on Windows: console programs, each one file. corvessa-gif is whole (its
# PNG files are written by WIC).
set(gif_dir ${CMAKE_CURRENT_SOURCE_DIR}/corvessa-gif)
corvessa_sources(gif_sources corvessa-gif EXCEPT corvessa-gif/main.cpp)
add_library(corvessa_gif_report STATIC ${gif_sources})
target_link_libraries(corvessa_gif_report PUBLIC gif PRIVATE corvessa_option_help)
add_executable(corvessa-gif ${gif_dir}/main.cpp)
target_link_libraries(corvessa-gif PRIVATE corvessa_gif_report platform_display)

# corvessa-pak without the photo work that needs libvips and libexif: a JPEG is read (size,
# EXIF orientation) through WIC, and making pictures smaller, turning them or converting
# them is left to the Linux build (README). install lays shows for XScreenSaver, which
# Windows does not have.
corvessa_sources(pak_sources corvessa-pak EXCEPT corvessa-pak/PhotoLibraries.cpp corvessa-pak/XScreenSaverList.cpp)
add_executable(corvessa-pak ${pak_sources} $<TARGET_OBJECTS:layouts>)
target_include_directories(corvessa-pak PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(corvessa-pak PRIVATE shell platform_headless archive platform_core platform_files ZLIB::ZLIB
                      corvessa_option_help)
