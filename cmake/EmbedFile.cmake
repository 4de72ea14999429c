# corvessa_embed(TARGET SYMBOL FILE): compiles FILE's bytes into TARGET and registers them
# under SYMBOL with the platform's resource table, so programs carry their layouts inside.
# TARGET may be a program or a static library; for a library the bytes reach every program
# that links it.
function(corvessa_embed target symbol file)
  get_filename_component(abs ${file} ABSOLUTE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DSYMBOL=${symbol}
            -P ${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake
    DEPENDS ${abs} ${PROJECT_SOURCE_DIR}/cmake/EmbedFileScript.cmake
    COMMENT "Embedding ${file}")
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "STATIC_LIBRARY")
    # Nothing refers to the generated object: inside an archive the linker would drop it
    # and its registration with it, so the object goes onto every dependant's link line.
    set(objects ${target}_embedded_${symbol})
    add_library(${objects} OBJECT ${out})
    target_include_directories(${objects} PRIVATE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE $<TARGET_OBJECTS:${objects}>)
  else()
    target_sources(${target} PRIVATE ${out})
  endif()
endfunction()
