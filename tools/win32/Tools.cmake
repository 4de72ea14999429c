# The authoring tools on Windows: console programs, each one file. corvessa-gif is whole (its
# PNG files are written by WIC).
set(gif_dir ${CMAKE_CURRENT_SOURCE_DIR}/corvessa-gif)
corvessa_sources(gif_sources corvessa-gif EXCEPT corvessa-gif/main.cpp)
add_library(corvessa_gif_report STATIC ${gif_sources})
target_link_libraries(corvessa_gif_report PUBLIC gif)
add_executable(corvessa-gif ${gif_dir}/main.cpp)
target_link_libraries(corvessa-gif PRIVATE corvessa_gif_report platform_display)
