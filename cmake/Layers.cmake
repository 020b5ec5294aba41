# veltora_layer(<target> [FOLDERS <src folder>...] [FILES <src stem>...] [EXCLUDE <src stem>...]
#               [EXCLUDE_SOURCES <src stem>...] [SOURCES <extra source>...] [PUBLIC <lib>...] [PRIVATE <lib>...])
#
# A static library of the sources of the given folders of src/ (not their subfolders) and of the
# given single files (stems relative to src/, e.g. parsers/dataset). EXCLUDE leaves a stem's header
# and source out, EXCLUDE_SOURCES only its source (a header whose functions another layer defines,
# which names that source in its SOURCES). Its headers are reachable only
# through a directory of its own in the build tree, which holds a link to each of its headers
# under the same relative path ("parsers/record_file.hpp"). No target has src/ itself on its
# include path, so a file sees exactly the headers of its own layer and of the layers it links:
# including any other layer's header is "No such file or directory".
function(veltora_layer target)
  cmake_parse_arguments(L "" "" "FOLDERS;FILES;EXCLUDE;EXCLUDE_SOURCES;SOURCES;PUBLIC;PRIVATE" ${ARGN})
  set(stage ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${stage})  # a header moved to another layer must not stay visible here
  set(headers)
  set(sources)
  foreach(folder IN LISTS L_FOLDERS)
    file(GLOB folder_headers CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.hpp)
    file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp)
    list(APPEND headers ${folder_headers})
    list(APPEND sources ${folder_sources})
  endforeach()
  foreach(stem IN LISTS L_FILES)
    foreach(extension hpp cpp)
      if(EXISTS ${CMAKE_SOURCE_DIR}/src/${stem}.${extension})
        if(extension STREQUAL "hpp")
          list(APPEND headers ${CMAKE_SOURCE_DIR}/src/${stem}.hpp)
        else()
          list(APPEND sources ${CMAKE_SOURCE_DIR}/src/${stem}.cpp)
        endif()
      endif()
    endforeach()
  endforeach()
  foreach(stem IN LISTS L_EXCLUDE)
    list(REMOVE_ITEM headers ${CMAKE_SOURCE_DIR}/src/${stem}.hpp)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${stem}.cpp)
  endforeach()
  foreach(stem IN LISTS L_EXCLUDE_SOURCES)
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${stem}.cpp)
  endforeach()
  foreach(header IN LISTS headers)
    file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR}/src ${header})
    get_filename_component(directory ${stage}/${relative} DIRECTORY)
    file(MAKE_DIRECTORY ${directory})
    file(CREATE_LINK ${header} ${stage}/${relative} SYMBOLIC)
  endforeach()
  add_library(${target} STATIC ${sources} ${L_SOURCES})
  # Position-independent: the layers are linked into the executable and into the viewer module.
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC ${stage})
  target_link_libraries(${target} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()
