# Test code is compiled without optimisation: it is most of the compile time and
# little of the run time, and the libraries it tests keep their own flags. Always
# -fPIC (Qt asks for it) so that one precompiled header fits every test program.
set(QUOR_TEST_COMPILE_OPTIONS -O0 -fPIC)

# Precompiled headers (cmake/pch, testsupport): the standard and Qt headers are most of
# what every library source and widget test parses. GCC falls back to the plain headers
# (with a warning) when one does not fit; clang refuses, so it goes without.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(quor_pch_default ON)
else()
  set(quor_pch_default OFF)
endif()
option(QUOR_PCH "Precompile the standard and Qt headers for the libraries and widget tests"
       ${quor_pch_default})

# Libraries reuse one precompiled header of a kind: Std (no Qt) or Widgets (the window
# libraries). A reused header must be built with the macros it is used with, so a
# library takes Widgets only if it links Qt's widgets.
function(quor_library_pch kind)
  if(NOT QUOR_PCH)
    return()
  endif()
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      target_precompile_headers(${t} REUSE_FROM QuorPch${kind})
    endif()
  endforeach()
endfunction()

# Sources live in src/<topic>/ and tests in tests/<topic>/; "core" is always built.
function(quor_topic_enabled topic out)
  if(QUOR_TOPICS STREQUAL "" OR topic STREQUAL "core" OR topic IN_LIST QUOR_TOPICS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Collects the sources of every enabled topic below <dir>/src. The window library's
# sources under src/ui are not the core's: quor_collect_ui_sources collects them.
function(quor_collect_sources dir out)
  set(result "")
  file(GLOB topics LIST_DIRECTORIES true RELATIVE ${dir}/src ${dir}/src/*)
  foreach(topic IN LISTS topics)
    if(IS_DIRECTORY ${dir}/src/${topic} AND NOT topic STREQUAL "ui")
      quor_topic_enabled(${topic} topic_on)
      if(topic_on)
        file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/src/${topic}/*.cpp ${dir}/src/${topic}/*.c)
        list(APPEND result ${files})
      endif()
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

function(quor_collect_ui_sources dir out)
  set(result "")
  file(GLOB topics LIST_DIRECTORIES true RELATIVE ${dir}/src/ui ${dir}/src/ui/*)
  foreach(topic IN LISTS topics)
    quor_topic_enabled(${topic} topic_on)
    if(IS_DIRECTORY ${dir}/src/ui/${topic} AND topic_on)
      file(GLOB_RECURSE files CONFIGURE_DEPENDS ${dir}/src/ui/${topic}/*.cpp)
      list(APPEND result ${files})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# ctest runs a test program once per GoogleTest suite (cmake/QuorSuiteTests.cmake); with
# this option, once per case, so that every case is seen to pass on its own.
option(QUOR_TEST_EACH_CASE "Register every test case with ctest instead of every suite" OFF)

# One test program per test folder (<dir>/tests, or <dir>/<TESTDIR>): <prefix>_tests holds
# every enabled topic below it, registered case by case, so the shared headers are
# compiled once a batch and the libraries linked once a folder instead of once a topic.
# A topic named under APART gets a program of its own, <prefix>_<topic>_tests: one that
# links what the others must not load (Qt in a Qt-free library's tests) or that sets up
# process-wide state for its cases. The tests find their folder as QUOR_TEST_SOURCE_DIR.
function(quor_add_topic_tests dir prefix)
  cmake_parse_arguments(ARG "" "LABEL;TESTDIR" "LIBS;APART" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_TESTDIR)
    set(ARG_TESTDIR tests)
  endif()
  set(testroot ${dir}/${ARG_TESTDIR})
  file(GLOB topics LIST_DIRECTORIES true RELATIVE ${testroot} ${testroot}/*)
  set(shared "")
  foreach(topic IN LISTS topics)
    if(NOT IS_DIRECTORY ${testroot}/${topic})
      continue()
    endif()
    quor_topic_enabled(${topic} topic_on)
    if(NOT topic_on)
      continue()
    endif()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${testroot}/${topic}/*.cpp)
    if(NOT files)
      continue()
    endif()
    if(topic IN_LIST ARG_APART)
      quor_test_program(${prefix}_${topic}_tests ${testroot} ${ARG_LABEL} "${files}" "${ARG_LIBS}")
    else()
      list(APPEND shared ${files})
    endif()
  endforeach()
  if(shared)
    quor_test_program(${prefix}_tests ${testroot} ${ARG_LABEL} "${shared}" "${ARG_LIBS}")
  endif()
endfunction()

function(quor_test_program target testroot label files libs)
  add_executable(${target} ${files})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE QuorTestMain ${libs})
  target_compile_options(${target} PRIVATE ${QUOR_TEST_COMPILE_OPTIONS})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  # Widget tests reuse the header that also holds Qt's widget headers; it is built with
  # Qt's macros, which only they define.
  if(QUOR_PCH AND "Qt6::Widgets" IN_LIST libs)
    target_precompile_headers(${target} REUSE_FROM QuorTestPchWidgets)
  else()
    target_precompile_headers(${target} REUSE_FROM QuorTestPch)
  endif()
  # Tests read the staged data of the install tree.
  if(TARGET QuorStdData)
    add_dependencies(${target} QuorStdData)
  endif()
  target_compile_definitions(${target} PRIVATE QUOR_TEST_SOURCE_DIR="${testroot}")
  if(QUOR_TEST_EACH_CASE)
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS ${label}
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  else()
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
    file(WRITE ${include_file}
         "set(QUOR_SUITE_TARGET [==[${target}]==])\n"
         "set(QUOR_SUITE_EXE [==[${CMAKE_BINARY_DIR}/tests/${target}]==])\n"
         "set(QUOR_SUITE_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake]==])\n"
         "set(QUOR_SUITE_DIR [==[${CMAKE_BINARY_DIR}/tests]==])\n"
         "set(QUOR_SUITE_LABEL ${label})\n"
         "include([==[${CMAKE_SOURCE_DIR}/cmake/QuorSuiteTests.cmake]==])\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  endif()
endfunction()

# Window libraries may declare signals and slots (Q_OBJECT) in their headers: moc runs
# on the headers below the given folders (only those that use the macro cost anything).
function(quor_enable_moc target)
  set(headers "")
  foreach(d IN LISTS ARGN)
    file(GLOB_RECURSE h CONFIGURE_DEPENDS ${d}/*.h)
    list(APPEND headers ${h})
  endforeach()
  target_sources(${target} PRIVATE ${headers})
  set_target_properties(${target} PROPERTIES AUTOMOC ON)
endfunction()

# Core libraries: what a run without a window loads. They see cmake/nowidgets before Qt's
# headers, so an include of a widget header stops the compile; a widget used without its
# header is left to the linker, which refuses the symbol the core does not link (-z defs).
function(quor_core_library)
  foreach(t IN LISTS ARGN)
    if(TARGET ${t})
      target_include_directories(${t} BEFORE PRIVATE ${CMAKE_SOURCE_DIR}/cmake/nowidgets)
      set_property(GLOBAL APPEND PROPERTY QUOR_CORE_TARGETS ${t})
    endif()
  endforeach()
endfunction()

# A part of a layered library: a target whose objects are linked into <library> and that
# may use only what it and the parts named after BELOW (and theirs) define. The include path
# keeps a part from a higher part's headers; Quor_part_symbols (scripts/part-symbols) keeps
# it from a higher part's symbols declared by hand. The library's own target may be a part.
function(quor_library_part library part)
  cmake_parse_arguments(ARG "" "" "BELOW" ${ARGN})
  list(JOIN ARG_BELOW "|" below)
  set_property(GLOBAL APPEND PROPERTY QUOR_LIBRARY_PARTS "${library}\t${part}\t${below}")
endfunction()

# A platform layer: it sees only its own folders and its lower layers' headers
# (Quor_core_boundary checks its compile lines).
function(quor_platform_layer target)
  set_property(GLOBAL APPEND PROPERTY QUOR_PLATFORM_LAYER_TARGETS ${target})
endfunction()

# Writes what Quor_core_boundary (scripts/boundary-check) and Quor_part_symbols
# (scripts/part-symbols) check the build against: the cores, the platform layers, the parts
# of the layered libraries, and every library with its kind, the libraries it links (all,
# and those it passes on to its users) and its own public include folders. Called last in the top
# CMakeLists.txt, when every target exists.
function(quor_write_boundary_manifest)
  set(targets "")
  set(dirs ${CMAKE_SOURCE_DIR})
  while(dirs)
    list(POP_FRONT dirs d)
    get_property(sub DIRECTORY ${d} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${sub})
    get_property(ts DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${ts})
  endwhile()
  get_property(cores GLOBAL PROPERTY QUOR_CORE_TARGETS)
  set(text "source\t${CMAKE_SOURCE_DIR}\nfence\t${CMAKE_SOURCE_DIR}/cmake/nowidgets\n")
  string(APPEND text "zdefs\t${QUOR_NO_UNDEFINED}\nninja\t${CMAKE_MAKE_PROGRAM}\ngenerator\t${CMAKE_GENERATOR}\n")
  foreach(t IN LISTS cores)
    string(APPEND text "core\t${t}\n")
  endforeach()
  get_property(layers GLOBAL PROPERTY QUOR_PLATFORM_LAYER_TARGETS)
  foreach(t IN LISTS layers)
    string(APPEND text "layer\t${t}\n")
  endforeach()
  # The parts of the layered libraries (a semicolon list of tab-separated records).
  get_property(lib_parts GLOBAL PROPERTY QUOR_LIBRARY_PARTS)
  foreach(p IN LISTS lib_parts)
    string(APPEND text "part\t${p}\n")
  endforeach()
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(NOT type MATCHES "^(SHARED|MODULE|STATIC|OBJECT|INTERFACE)_LIBRARY$")
      continue()
    endif()
    set(line "lib\t${t}\t${type}")
    foreach(prop LINK_LIBRARIES INTERFACE_LINK_LIBRARIES INTERFACE_INCLUDE_DIRECTORIES)
      get_target_property(v ${t} ${prop})
      if(NOT v)
        set(v "")
      endif()
      list(JOIN v "|" v)
      string(APPEND line "\t${v}")
    endforeach()
    string(APPEND text "${line}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/QuorBoundary.txt "${text}")
endfunction()
