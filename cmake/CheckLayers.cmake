# Refuses an include that runs against the layers:
#   - a core folder includes only its own folder, the folders below it (LAYERS, bottom first) and
#     the files at the root of core/;
#   - the core includes no Qt and nothing of print/, app/ or cli/;
#   - print/ includes the core and Qt Gui, never Qt Widgets, app/ or cli/;
#   - cli/ never includes app/.
# Usage: cmake -DSOURCE_DIR=<src> -DLAYERS="text;xml;..." -P CheckLayers.cmake
set(violations "")

function(wzt_layer_index folder out)
  list(FIND LAYERS "${folder}" index)
  set(${out} ${index} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE core_files ${SOURCE_DIR}/core/*.hpp ${SOURCE_DIR}/core/*.cpp)
foreach(file IN LISTS core_files)
  file(RELATIVE_PATH relative ${SOURCE_DIR}/core ${file})
  set(own_index -1)
  if(relative MATCHES "^([^/]+)/")
    wzt_layer_index("${CMAKE_MATCH_1}" own_index)
    if(own_index EQUAL -1)
      list(APPEND violations "core/${relative}: the folder ${CMAKE_MATCH_1} is not a layer of src/core/CMakeLists.txt")
      continue()
    endif()
  endif()
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*<Q")
      list(APPEND violations "core/${relative}: Qt in the core: ${line}")
    elseif(line MATCHES "\"(app|cli|print)/")
      list(APPEND violations "core/${relative}: the core includes ${CMAKE_MATCH_1}/: ${line}")
    elseif(line MATCHES "\"core/([^/\"]+)/")
      wzt_layer_index("${CMAKE_MATCH_1}" included_index)
      if(included_index EQUAL -1 OR included_index GREATER own_index)
        list(APPEND violations "core/${relative}: includes a higher layer: ${line}")
      endif()
    endif()
  endforeach()
endforeach()

# Refuses, in every file of a folder of src/, the includes that match a pattern.
function(wzt_refuse_includes folder pattern reason)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${folder}/*.hpp ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file IN LISTS files)
    file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS includes)
      if(line MATCHES "${pattern}")
        list(APPEND violations "${file}: ${reason}: ${line}")
      endif()
    endforeach()
  endforeach()
  set(violations ${violations} PARENT_SCOPE)
endfunction()

wzt_refuse_includes(print "\"(app|cli)/|<(QtWidgets|QWidget|QApplication|QDialog|QAbstract(Button|ScrollArea)|QLabel|QLineEdit)"
                    "print links Qt Gui only")
wzt_refuse_includes(cli "\"app/" "the tool includes the window")

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
