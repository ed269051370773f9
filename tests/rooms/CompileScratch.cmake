# cmake -DCASES=... -DEXPECT=forbidden|allowed -DCOMPILER=... -DSTANDARD=...
#       -DSCRATCH=<folder> -DSOURCE_ROOT=<source tree> -P CompileScratch.cmake
# Compiles, for each case of CASES with the expectation EXPECT, a scratch
# source holding only the case's include, with the include directories of
# the case's target; all at once, as one execute_process runs its commands
# side by side. A forbidden include must fail for want of the header (any
# other error proves nothing); an allowed one must compile.
include(${CASES})
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})

# A forbidden header must exist in some room, or its case proves nothing.
set(room_roots module platform/include suite/include formats/uff/include host tools/datafiles tools/kovu-synth
               tools/kovu-uff)
function(header_exists header result)
  foreach(root IN LISTS room_roots)
    if(EXISTS ${SOURCE_ROOT}/${root}/${header})
      set(${result} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${result} FALSE PARENT_SCOPE)
endfunction()

set(targets)
set(headers)
set(scratches)
set(compiles)
foreach(case IN LISTS ROOM_CASES)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 target)
  list(GET fields 1 header)
  list(GET fields 2 expect)
  if(NOT expect STREQUAL EXPECT)
    continue()
  endif()
  string(MAKE_C_IDENTIFIER "${target}_${header}" scratch)
  file(WRITE ${SCRATCH}/${scratch}.cpp "#include \"${header}\"\n")
  list(APPEND targets ${target})
  list(APPEND headers ${header})
  list(APPEND scratches ${scratch})
  list(APPEND compiles COMMAND ${COMPILER} -std=c++${STANDARD} -fsyntax-only)
  foreach(folder IN LISTS INCLUDES_${target})
    list(APPEND compiles -I${folder})
  endforeach()
  list(APPEND compiles ${SCRATCH}/${scratch}.cpp)
endforeach()
if(NOT scratches)
  message(FATAL_ERROR "no ${EXPECT} include was checked")
endif()
execute_process(${compiles} RESULTS_VARIABLE statuses ERROR_VARIABLE errors OUTPUT_QUIET)

set(faults)
list(LENGTH scratches count)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  list(GET targets ${i} target)
  list(GET headers ${i} header)
  list(GET scratches ${i} scratch)
  list(GET statuses ${i} status)
  if(EXPECT STREQUAL "forbidden")
    # GCC: "X.cpp:1:10: fatal error: a/b.h: No such file or directory";
    # clang: "X.cpp:1:10: fatal error: 'a/b.h' file not found".
    string(REPLACE "." "\\." header_pattern "${header}")
    string(REGEX MATCH "${scratch}\\.cpp:1:[0-9]+: fatal error: '?${header_pattern}'?:? (No such file|file not found)"
                 missing "${errors}")
    header_exists(${header} exists)
    if(NOT exists)
      list(APPEND faults "${target}: the forbidden header ${header} is in no room; name one that exists")
    elseif(status EQUAL 0)
      list(APPEND faults "${target} reaches ${header}, a room it may not use")
    elseif(NOT missing)
      list(APPEND faults "${target}: #include \"${header}\" failed, but not for want of the header")
    endif()
  elseif(NOT status EQUAL 0)
    list(APPEND faults "${target} cannot include ${header}, which it may use")
  endif()
endforeach()

if(faults)
  list(JOIN faults "\n" faults)
  message(FATAL_ERROR "${faults}\nThe compiler said:\n${errors}")
endif()
message(STATUS "${count} ${EXPECT} includes behaved as the rooms require")
