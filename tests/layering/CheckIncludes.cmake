# Fails when a source file of a unit includes a header of this project that
# the unit may not use, or when the unit's target links a library of this
# project that it may not link.
#
#   cmake -DSOURCE_DIR=... -DUNIT=name -DDIRS="src/engine" -DALLOWED="engine/"
#         [-DLINKS="tn_engine|tn_bodies"] [-DALLOWED_LINKS="tn_engine|tn_bodies"] -P CheckIncludes.cmake
#
# DIRS: folders of the unit, below SOURCE_DIR. ALLOWED: the project headers
# it may include, as prefixes ("engine/") or whole paths ("savedata/Enums.h").
# A project header is one whose first folder is a folder of src/; includes
# that climb out of a folder ("../") are refused too. Lists are separated by |.
cmake_minimum_required(VERSION 3.25)
foreach(name DIRS ALLOWED LINKS ALLOWED_LINKS)
  string(REPLACE "|" ";" ${name} "${${name}}")
endforeach()

file(GLOB top_entries LIST_DIRECTORIES true RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*")
set(project_folders "")
foreach(entry IN LISTS top_entries)
  if(IS_DIRECTORY "${SOURCE_DIR}/src/${entry}")
    list(APPEND project_folders "${entry}")
  endif()
endforeach()

set(files "")
foreach(dir IN LISTS DIRS)
  file(GLOB_RECURSE found "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.cpp")
  list(APPEND files ${found})
endforeach()

set(bad "")
foreach(f IN LISTS files)
  file(STRINGS "${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "include[ \t]*[\"<]([^\">]+)[\">]")
      continue()
    endif()
    set(path "${CMAKE_MATCH_1}")
    if(path MATCHES "^\\.\\./")
      list(APPEND bad "${f}: ${line}")
      continue()
    endif()
    if(NOT path MATCHES "^([^/]+)/")
      continue()  # a header of the folder itself, or of a library
    endif()
    list(FIND project_folders "${CMAKE_MATCH_1}" is_project)
    if(is_project EQUAL -1)
      continue()
    endif()
    set(ok FALSE)
    foreach(allowed IN LISTS ALLOWED)
      string(LENGTH "${allowed}" n)
      string(SUBSTRING "${path}" 0 ${n} head)
      if((allowed MATCHES "/$" AND head STREQUAL allowed) OR path STREQUAL allowed)
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      list(APPEND bad "${f}: ${line}")
    endif()
  endforeach()
endforeach()

foreach(lib IN LISTS LINKS)
  if(lib MATCHES "^tn_" AND NOT lib IN_LIST ALLOWED_LINKS)
    list(APPEND bad "links ${lib}")
  endif()
endforeach()

list(LENGTH files count)
if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "${UNIT} uses what it may not:\n${text}")
endif()
message(STATUS "${UNIT}: ${count} files checked")
