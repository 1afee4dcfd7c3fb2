# vorn_layer(target folder): makes the library of one source folder visible to
# the libraries that link it. Its headers are included as "folder/Name.h"
# through a folder of the build tree that holds that one folder and nothing
# else, so a library sees the headers of itself and of the layers it links,
# and an include of a higher layer does not compile.
function(vorn_layer target folder)
  get_filename_component(path ${folder} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(name ${path} NAME)
  set(stage ${PROJECT_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${stage})
  if(NOT EXISTS ${stage}/${name})
    file(CREATE_LINK ${path} ${stage}/${name} SYMBOLIC)
  endif()
  target_include_directories(${target} PUBLIC ${stage})
endfunction()
