# Fails when a source file is not as the repository's .clang-format lays it
# out. Run: cmake -DROOT=<repository> -DCLANG_FORMAT=<program> -P CheckFormat.cmake
# Mend with: clang-format -i <file>
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT OR NOT CLANG_FORMAT)
  message(FATAL_ERROR "ROOT and CLANG_FORMAT must be set")
endif()
set(files "")
foreach(folder src tests bench tools)
  file(GLOB_RECURSE found ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(APPEND files ${found})
endforeach()
# One run over every file; clang-format names each place it would change.
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror --style=file ${files}
                WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE failed OUTPUT_QUIET
                ERROR_VARIABLE report)
if(failed)
  string(REGEX MATCHALL "[^\n]*: error: [^\n]*" places "${report}")
  set(faults "")
  foreach(place ${places})
    string(REGEX REPLACE ":[0-9]+:[0-9]+: error:.*$" "" name "${place}")
    file(RELATIVE_PATH name ${ROOT} ${name})
    list(APPEND faults ${name})
  endforeach()
  list(REMOVE_DUPLICATES faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Not formatted as .clang-format asks (clang-format -i <file>):\n  ${text}")
endif()
list(LENGTH files count)
message(STATUS "${count} files formatted")
