# Turns text files into C++ sources that define `std::string_view embedded_<stem>()`,
# so the built-in language files travel inside the binary.
function(embed_text_files out_var)
  set(generated)
  foreach(input ${ARGN})
    get_filename_component(stem ${input} NAME_WE)
    set(output ${CMAKE_BINARY_DIR}/embedded/${stem}_embedded.cpp)
    add_custom_command(
      OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${input} -DOUTPUT=${output} -DSTEM=${stem}
              -P ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
      DEPENDS ${input} ${CMAKE_SOURCE_DIR}/cmake/EmbedFile.cmake
      VERBATIM)
    list(APPEND generated ${output})
  endforeach()
  set(${out_var} ${generated} PARENT_SCOPE)
endfunction()
