# CORVESSA_SANITIZE=address,undefined or thread instruments every target.
if(CORVESSA_SANITIZE)
  if(NOT CORVESSA_SANITIZE MATCHES "^(address,undefined|undefined,address|address|undefined|thread)$")
    message(FATAL_ERROR "CORVESSA_SANITIZE must be address,undefined or thread, not '${CORVESSA_SANITIZE}'")
  endif()
  add_compile_options(-fsanitize=${CORVESSA_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${CORVESSA_SANITIZE})
  add_compile_definitions(CORVESSA_SANITIZED=1)
endif()
