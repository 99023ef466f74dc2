# Fails when a source file includes a header of a layer it must not see.
# Run: cmake -DSOURCE_DIR=<repository>/src -P CheckLayers.cmake
cmake_minimum_required(VERSION 3.25)
#
# A layer is a folder of src/. Each may include the layers listed after it,
# and its own. A new subsystem (sales, payments, ...) is added here and in
# src/CMakeLists.txt together.
set(allowed_platform    platform)
set(allowed_db          platform db)
set(allowed_model       platform db model)
set(allowed_ui          platform ui)
set(allowed_ui/headless platform ui ui/headless)
set(allowed_ui/qt       platform ui ui/qt)
set(allowed_staff       platform db model ui staff)
set(allowed_printing    platform db model ui staff printing)
set(allowed_cash        platform db model ui staff printing cash)
set(allowed_payments    platform db model ui staff printing cash payments)
set(allowed_sales       platform db model ui staff printing cash payments sales)
set(allowed_restaurant  platform db model ui staff printing cash payments sales restaurant)
set(allowed_wholesale   platform db model ui staff printing cash payments sales wholesale)
set(allowed_cellphone   platform db model ui staff printing cash payments sales cellphone)
set(allowed_app         platform db model ui staff printing cash payments sales restaurant wholesale
                        cellphone app)
set(allowed_cli         platform db model ui staff printing cash payments sales restaurant wholesale
                        cellphone app cli)
set(layers platform db model ui ui/headless ui/qt staff printing cash payments sales restaurant
           wholesale cellphone app cli)

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The layer of a path below src/ ("ui/qt/QtPeer.h" -> "ui/qt"), or empty.
function(layer_of path out)
  set(found "")
  foreach(layer ${layers})
    string(LENGTH "${layer}/" n)
    string(SUBSTRING "${path}" 0 ${n} head)
    if(head STREQUAL "${layer}/")
      set(found ${layer})  # the longest match wins: ui/qt over ui
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(file ${files})
  layer_of("${file}" layer)
  if(layer STREQUAL "")
    continue()  # the program's main sees everything
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
    if(included MATCHES "(^|/)\\.\\./")
      list(APPEND faults "${file}: \"${included}\" climbs out of its folder")
      continue()
    endif()
    layer_of("${included}" target)
    if(target STREQUAL "")
      list(APPEND faults "${file}: \"${included}\" is not in a layer")
    elseif(NOT target IN_LIST allowed_${layer})
      list(APPEND faults "${file}: layer ${layer} may not include \"${included}\" (layer ${target})")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Includes across the layers:\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files keep to their layers")
