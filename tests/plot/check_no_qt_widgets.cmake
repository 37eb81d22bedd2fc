# Fails when the plot's rules bring in Qt Widgets, by either of two ways to see it:
#   LINKED    the targets and libraries CMake links the test program with, directly and
#             through the libraries it links (worked out when CMake configures), comma-separated;
#   PROGRAM   the built test program, whose needed shared libraries objdump lists (OBJDUMP).
# Each way must also find Qt Gui, which the plot does use, so that a way that sees nothing
# cannot pass.
# usage: cmake -DLINKED=a,b,... -DOBJDUMP=objdump -DPROGRAM=file -P check_no_qt_widgets.cmake
string(REPLACE "," ";" linked "${LINKED}")
if(NOT linked MATCHES "Qt6::Gui")
  message(FATAL_ERROR "the link closure misses Qt6::Gui, so it cannot be complete: ${LINKED}")
endif()
foreach(item IN LISTS linked)
  if(item MATCHES "Widgets")
    message(FATAL_ERROR "the plot's test program links ${item}; the plot must not depend on Qt Widgets.\n"
                        "Linked: ${LINKED}")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE headers RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} -p ${PROGRAM} failed: ${status}")
endif()
string(REGEX MATCHALL "NEEDED +[^\n]+" needed "${headers}")
if(NOT needed MATCHES "libQt6Gui")
  message(FATAL_ERROR "no libQt6Gui among the needed libraries of ${PROGRAM}, so the list cannot be read: ${needed}")
endif()
if(needed MATCHES "libQt6Widgets")
  message(FATAL_ERROR "${PROGRAM} needs libQt6Widgets; the plot must not depend on Qt Widgets.\n${needed}")
endif()
