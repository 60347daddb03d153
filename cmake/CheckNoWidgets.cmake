# Fails when one of FILES (a ;-list) needs the widget library, directly or through
# another library: runs without a window must not load it. FORBIDDEN widens the check
# to any library whose name starts so (libQt6: no Qt at all).
if(NOT FORBIDDEN)
  set(FORBIDDEN libQt6Widgets)
endif()
foreach(f IN LISTS FILES)
  execute_process(COMMAND ldd ${f} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd failed on ${f}")
  endif()
  if(out MATCHES "${FORBIDDEN}")
    message(FATAL_ERROR "${f} needs ${FORBIDDEN}")
  endif()
  message(STATUS "${f}: no ${FORBIDDEN}")
endforeach()
