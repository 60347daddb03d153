# Fails when one of FILES (a ;-list) needs the widget library, directly or through
# another library: runs without a window must not load it.
foreach(f IN LISTS FILES)
  execute_process(COMMAND ldd ${f} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd failed on ${f}")
  endif()
  if(out MATCHES "libQt6Widgets")
    message(FATAL_ERROR "${f} needs libQt6Widgets")
  endif()
  message(STATUS "${f}: no libQt6Widgets")
endforeach()
