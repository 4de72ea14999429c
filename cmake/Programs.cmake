# corvessa_program(TARGET): what every installed program is linked with. The C++ runtime goes
# into the program itself: binding its thousands of symbols when the program starts costs more
# than the whole work of a short run (a saver started with no switch, a list of a small
# archive). Sanitizer builds keep the shared runtime, which their interceptors expect.
function(corvessa_program target)
  if(NOT CORVESSA_SANITIZE)
    target_link_options(${target} PRIVATE -static-libstdc++)
  endif()
endfunction()
