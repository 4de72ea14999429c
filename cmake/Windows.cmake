# The Windows build (cmake/MingwToolchain.cmake): every program is one file that needs
# nothing beside it, so the compiler's own libraries and zlib are linked in statically.
set(ZLIB_USE_STATIC_LIBS ON)
add_link_options(-static)
# The system's A functions take the ANSI code page, as the system's strings are.
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
