# Fails when a program or shared library has an empty entry in its run path (RUNPATH or RPATH):
# the loader reads an empty entry as the working directory and searches it for every library.
#   cmake "-DFILES=<file>;<file>..." -P RunPathTest.cmake
set(faults "")
foreach(file IN LISTS FILES)
  unset(runpath)
  unset(rpath)
  file(READ_ELF "${file}" RUNPATH runpath RPATH rpath)
  foreach(path IN ITEMS "${runpath}" "${rpath}")
    # CMake gives the entries as a list; in the file the separator is ':'.
    if(path MATCHES "^[:;]|[:;][:;]|[:;]$")
      string(APPEND faults "  ${file}: [${path}]\n")
    endif()
  endforeach()
endforeach()
if(NOT faults STREQUAL "")
  message(FATAL_ERROR "run paths with an empty entry:\n${faults}")
endif()
