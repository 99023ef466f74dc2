# Fails when a window holds SQL text: a window only lays out and forwards,
# and what it reads or writes is done by a controller or a service below it.
# A window is a file of src/ named App_*, *Dialog or *Panel.
# Run: cmake -DSOURCE_DIR=<repository>/src -P CheckWindowSql.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(windows 0)
foreach(file ${files})
  get_filename_component(name ${file} NAME_WE)
  if(NOT name MATCHES "^App_" AND NOT name MATCHES "(Dialog|Panel)$")
    continue()
  endif()
  math(EXPR windows "${windows} + 1")
  # A statement's opening words inside a string literal.
  file(STRINGS ${SOURCE_DIR}/${file} lines
       REGEX "\"[^\"]*(SELECT |UPDATE |INSERT INTO|DELETE FROM| FROM [A-Za-z]+ WHERE)")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    list(APPEND faults "${file}: ${line}")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "SQL text in a window (move it to a controller or service):\n  ${text}")
endif()
message(STATUS "${windows} windows hold no SQL text")
