# Rooms: each part of the code is a target whose include root exposes only
# itself. A target reaches another room's headers only by linking that
# room's target, so an include of a room it may not use fails to compile
# (tests/rooms/ proves it).
#
# kovu_room(<target> <folder>)
#   The room's headers are spelled "<name>/X.h", <name> being the folder's
#   last component: the target's include root, a folder of the build tree
#   (rooms/<target>/), holds one link <name> -> <folder>.
# kovu_room(<target> <folder> FILES <file>...)
#   As above, but only the files named are linked, under rooms/<target>/<name>/:
#   a contract that shows a few headers of a room and nothing else.
# kovu_room(<target> <folder> AS <spelling>)
#   As the first form, but the headers are spelled "<spelling>/X.h": a room
#   inside another's folder ("analysis/project/X.h").
# kovu_room(<target> <folder> ROOT)
#   The folder is itself an include root holding this room only (headers
#   spelled "X.h", or "afx/X.h" under platform/include).
#
# The include root is PUBLIC (INTERFACE for an interface target): the room's
# own sources see it, and so does every target that links it.
function(kovu_room target folder)
  cmake_parse_arguments(ROOM "ROOT" "AS" "FILES" ${ARGN})
  get_filename_component(folder ${folder} ABSOLUTE)
  if(ROOM_ROOT)
    set(root ${folder})
  else()
    get_filename_component(name ${folder} NAME)
    if(ROOM_AS)
      set(name ${ROOM_AS})
      get_filename_component(parent ${ROOM_AS} DIRECTORY)
    endif()
    set(root ${CMAKE_BINARY_DIR}/rooms/${target})
    file(MAKE_DIRECTORY ${root})
    # A room that changed form leaves the other one in an existing build
    # tree; it goes first, the link itself and never through it (a header
    # linked through a folder link would replace the source file).
    if(ROOM_FILES AND IS_SYMLINK ${root}/${name})
      file(REMOVE ${root}/${name})
    elseif(NOT ROOM_FILES AND IS_DIRECTORY ${root}/${name} AND NOT IS_SYMLINK ${root}/${name})
      file(REMOVE_RECURSE ${root}/${name})
    endif()
    if(ROOM_FILES)
      file(MAKE_DIRECTORY ${root}/${name})
      foreach(file IN LISTS ROOM_FILES)
        file(CREATE_LINK ${folder}/${file} ${root}/${name}/${file} SYMBOLIC)
      endforeach()
    else()
      if(ROOM_AS AND parent)
        file(MAKE_DIRECTORY ${root}/${parent})
      endif()
      file(CREATE_LINK ${folder} ${root}/${name} SYMBOLIC)
    endif()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
