# Fails when a statement limits its rows by hand ("LIMIT 10"): SQL Server has
# no LIMIT, so the page of rows is always the dialect's (PagingClause).
# Run: cmake -DSOURCE_DIR=<repository>/src -P CheckPaging.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

set(faults "")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
foreach(file ${files})
  if(file STREQUAL "db/SqlDialect.cpp")
    continue()  # the one place that knows each engine's form
  endif()
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "\"[^\"]* LIMIT[ \"]")
  foreach(line ${lines})
    string(STRIP "${line}" line)
    list(APPEND faults "${file}: ${line}")
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Rows limited by hand (use the dialect's PagingClause):\n  ${text}")
endif()
message(STATUS "No statement limits its rows by hand")
