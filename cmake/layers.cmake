# The layers of src/, as the build enforces them.
#
# Every folder is one library, and a library exports one include root of its own:
# build/include/<library>/<folder> is a link to src/<folder>. "sim/airspace.h" therefore
# resolves only in targets that link qv_sim, and an include of a layer a library may not
# use fails to compile. scripts/check-layers.py checks the same rules over the sources.

set(QV_INCLUDE_ROOTS ${CMAKE_BINARY_DIR}/include)

# qv_include_root(<library> <path>...): links src/<path> (a folder or a single header) into
# the library's own include root and exports that root.
function(qv_include_root lib)
  set(root ${QV_INCLUDE_ROOTS}/${lib})
  foreach(path ${ARGN})
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(IS_SYMLINK ${root}/${path} OR EXISTS ${root}/${path})
      file(REMOVE ${root}/${path})
    endif()
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  get_target_property(type ${lib} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${lib} INTERFACE ${root})
  else()
    target_include_directories(${lib} PUBLIC ${root})
  endif()
endfunction()

# The game folders: one layer whose members may include and call each other.
set(QV_GAME_FOLDERS app control radar displays dialogs media)

# qv_game_folder(<folder> [EXCLUDE file...]): the library qv_<folder> from every *.cpp of
# src/<folder> (and its sub-folders), so files added there join the build at once. A folder
# with no sources yet is an interface library that only exports its include root.
function(qv_game_folder folder)
  cmake_parse_arguments(G "" "" "EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp)
  foreach(skip ${G_EXCLUDE})
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${folder}/${skip})
  endforeach()
  set(lib qv_${folder})
  if(sources)
    add_library(${lib} STATIC ${sources})
    target_link_libraries(${lib} PUBLIC qv_sim qv_resources qv_platform qv_support PRIVATE qv_warnings)
  else()
    add_library(${lib} INTERFACE)
  endif()
  qv_include_root(${lib} ${folder})
endfunction()

# Called once every game folder exists: each game library links all the others (static
# libraries may link in a cycle), and qv_game stands for the whole layer.
function(qv_link_game_layer)
  add_library(qv_game INTERFACE)
  foreach(folder ${QV_GAME_FOLDERS})
    set(lib qv_${folder})
    target_link_libraries(qv_game INTERFACE ${lib})
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      foreach(other ${QV_GAME_FOLDERS})
        if(NOT other STREQUAL folder)
          target_link_libraries(${lib} PUBLIC qv_${other})
        endif()
      endforeach()
    endif()
  endforeach()
endfunction()
