# The layer order of src/ as CMake checks it: each library belongs to the layer
# of its folder, and may link only libraries of its own layer or of a lower one.
# Layers on one line are siblings: neither links the other.
# scripts/check-layers.sh checks the same order on the includes.
set(PELICORE_LAYER_ORDER
  "core"
  "domain"
  "net storage"
  "providers proxy downloads demo"
  "player state"
  "ui"
  "screens"
  "shell"
  "app cli")

# pelicore_layer(<target> [<layer>]): declares the layer of a library, by
# default the first folder of its place under src/.
function(pelicore_layer target)
  if(ARGC GREATER 1)
    set(layer ${ARGV1})
  else()
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
    string(REGEX REPLACE "/.*" "" layer "${rel}")
  endif()
  set(rank -1)
  set(i 0)
  foreach(line IN LISTS PELICORE_LAYER_ORDER)
    string(REPLACE " " ";" names "${line}")
    if(layer IN_LIST names)
      set(rank ${i})
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  if(rank LESS 0)
    message(FATAL_ERROR "${target}: '${layer}' is not a layer of PELICORE_LAYER_ORDER (cmake/PelicoreLayers.cmake)")
  endif()
  set_target_properties(${target} PROPERTIES PELICORE_LAYER ${layer} PELICORE_LAYER_RANK ${rank})
  set_property(GLOBAL APPEND PROPERTY PELICORE_LAYERED_TARGETS ${target})
endfunction()

# The libraries a target links, as target names: generator expressions other
# than $<LINK_ONLY:...> and names that are no target are left out.
function(_pelicore_linked_targets target out)
  get_target_property(direct ${target} LINK_LIBRARIES)
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  set(result)
  foreach(item IN LISTS direct iface)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" item "${item}")
    string(REGEX REPLACE "::@\\(.*\\)$" "" item "${item}")
    if(item MATCHES "^[A-Za-z0-9_:.+-]+$" AND TARGET ${item})
      list(APPEND result ${item})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES result)
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Fails the configure run when a library links one of a higher layer or of a
# sibling layer, directly or through a library of no layer (pelicore_headless,
# the QML plugin targets).
function(pelicore_check_layers)
  get_property(targets GLOBAL PROPERTY PELICORE_LAYERED_TARGETS)
  set(failures)
  foreach(target IN LISTS targets)
    get_target_property(mine ${target} PELICORE_LAYER)
    get_target_property(my_rank ${target} PELICORE_LAYER_RANK)
    _pelicore_linked_targets(${target} queue)
    set(seen)
    while(queue)
      list(POP_FRONT queue dep)
      if(dep IN_LIST seen)
        continue()
      endif()
      list(APPEND seen ${dep})
      get_target_property(theirs ${dep} PELICORE_LAYER)
      if(theirs)
        get_target_property(their_rank ${dep} PELICORE_LAYER_RANK)
        if(their_rank GREATER my_rank OR (their_rank EQUAL my_rank AND NOT theirs STREQUAL mine))
          list(APPEND failures "  ${target} (layer ${mine}) links ${dep} (layer ${theirs})")
        endif()
      elseif(dep MATCHES "^pelicore")
        _pelicore_linked_targets(${dep} more)
        list(APPEND queue ${more})
      endif()
    endwhile()
  endforeach()
  if(failures)
    string(REPLACE ";" "\n" text "${failures}")
    message(FATAL_ERROR "A library links one above it in the layer order "
      "(cmake/PelicoreLayers.cmake; the README's architecture section):\n${text}")
  endif()
endfunction()
