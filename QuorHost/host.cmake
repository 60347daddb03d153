# Plug-in modules the tests load into the host. Their sources end in .cc so that the
# test program, which collects tests/<topic>/*.cpp, does not take them in.
set(CADHOST_TEST_MODULE_DIR ${CMAKE_BINARY_DIR}/tests/cadhost-modules)
function(cadhost_test_module name source)
  cmake_parse_arguments(ARG "NOPREFIX" "OUTPUT_DIRECTORY" "DEFINES" ${ARGN})
  add_library(${name} MODULE ${CMAKE_CURRENT_LIST_DIR}/tests/modules/${source})
  target_link_libraries(${name} PRIVATE cadhost)
  if(ARG_DEFINES)
    target_compile_definitions(${name} PRIVATE ${ARG_DEFINES})
  endif()
  if(NOT ARG_OUTPUT_DIRECTORY)
    set(ARG_OUTPUT_DIRECTORY ${CADHOST_TEST_MODULE_DIR})
  endif()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIRECTORY})
  if(ARG_NOPREFIX)
    set_target_properties(${name} PROPERTIES PREFIX "")
  endif()
  set(CADHOST_TEST_MODULES ${CADHOST_TEST_MODULES} ${name} PARENT_SCOPE)
endfunction()

set(CADHOST_TEST_MODULES "")
cadhost_test_module(HostTestPlugin HostTestPlugin.cc NOPREFIX)   # HostTestPlugin.arx -> HostTestPlugin.so
cadhost_test_module(HostTestPrefixed HostTestPrefixed.cc)        # HostTestPrefixed.arx -> libHostTestPrefixed.so
cadhost_test_module(HostTestNoEntry HostTestNoEntry.cc NOPREFIX)
cadhost_test_module(HostTestFailInit HostTestFailInit.cc NOPREFIX)
cadhost_test_module(HostTestReactors HostTestReactors.cc NOPREFIX)
cadhost_test_module(HostTestReactorsLeft HostTestReactors.cc NOPREFIX DEFINES HOSTTEST_LEAVES_REACTORS)
cadhost_test_module(HostTestUndoNotices HostTestUndoNotices.cc NOPREFIX)
cadhost_test_module(HostTestFunctionsA HostTestFunctions.cc NOPREFIX DEFINES HOSTTEST_TAG="A")
cadhost_test_module(HostTestFunctionsB HostTestFunctions.cc NOPREFIX DEFINES HOSTTEST_TAG="B")
# The plug-in with a custom entity lies inside the staged module folder, where a user's
# load list may name it (a load list names nothing outside that folder).
cadhost_test_module(HostTestEntity HostTestEntity.cc NOPREFIX
                    OUTPUT_DIRECTORY ${QUOR_STAGE_DIR}/bin/cadhost-test-modules)
cadhost_test_module(HostTestLeftClass HostTestEntity.cc NOPREFIX
                    DEFINES HOSTTEST_LEAVES_CLASS HostTestPeg=HostTestLeftPeg)

# Not a plug-in: preloaded into QuorHost, it makes one folder behave as a full disk.
add_library(HostTestFullDisk MODULE ${CMAKE_CURRENT_LIST_DIR}/tests/modules/HostTestFullDisk.cc)
target_link_libraries(HostTestFullDisk PRIVATE ${CMAKE_DL_LIBS})
# Loaded before any sanitizer runtime, it carries none itself.
target_compile_options(HostTestFullDisk PRIVATE -fno-sanitize=all)
target_link_options(HostTestFullDisk PRIVATE -fno-sanitize=all)
set_target_properties(HostTestFullDisk PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${CADHOST_TEST_MODULE_DIR})
list(APPEND CADHOST_TEST_MODULES HostTestFullDisk)

if(TARGET cadhost_tests)
  add_dependencies(cadhost_tests ${CADHOST_TEST_MODULES})
  target_compile_definitions(cadhost_tests PRIVATE CADHOST_TEST_MODULE_DIR="${CADHOST_TEST_MODULE_DIR}"
                             CADHOST_STAGED_MODULE_DIR="${QUOR_STAGE_DIR}/bin/cadhost-test-modules")
endif()

# Modules the host ships beside its library, loaded by plug-ins on demand.
add_library(AcBlock MODULE ${CMAKE_CURRENT_LIST_DIR}/hostmodules/AcBlock.cc)
target_link_libraries(AcBlock PRIVATE cadhost)
set_target_properties(AcBlock PROPERTIES PREFIX "")
if(TARGET cadhost_tests)
  add_dependencies(cadhost_tests AcBlock)
endif()
install(TARGETS AcBlock LIBRARY DESTINATION bin)

# The host program.
add_executable(QuorHost ${CMAKE_CURRENT_LIST_DIR}/QuorHost/main.cpp)
target_link_libraries(QuorHost PRIVATE cadhost QuorStd)
# The entry point it looks up in the window library.
target_include_directories(QuorHost PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ui/include)
install(TARGETS QuorHost RUNTIME DESTINATION bin)
if(TARGET cadhost_tests)
  add_dependencies(cadhost_tests QuorHost)
endif()

# The dynamic linker opens plug-in modules.
target_link_libraries(cadhost PRIVATE ${CMAKE_DL_LIBS})

# The window library: the host's window with its plan view and command line. Only a
# window session loads it; its headers (ui/include) are not the core's.
quor_collect_ui_sources(${CMAKE_CURRENT_LIST_DIR} CADHOSTUI_SOURCES)
add_library(cadhostui SHARED ${CADHOSTUI_SOURCES})
target_include_directories(cadhostui PUBLIC ${CMAKE_CURRENT_LIST_DIR}/ui/include)
target_link_libraries(cadhostui PUBLIC cadhost Qt6::Widgets PRIVATE QuorDrawQt)
quor_enable_moc(cadhostui ${CMAKE_CURRENT_LIST_DIR}/ui/include/cadhost/ui)
install(TARGETS cadhostui LIBRARY DESTINATION bin)
quor_add_topic_tests(${CMAKE_CURRENT_LIST_DIR} cadhost_w TESTDIR wtests LABEL window
                     LIBS cadhostui cadhost Qt6::Widgets Qt6::Test)
# QuorHost opens its window through the window library, which it does not link.
add_dependencies(QuorHost cadhostui)

# The window framework's CAD host starter reaches QuorHost through this adapter; the
# main application installs it. Its tests start QuorHost with a window.
add_library(cadhoststarter SHARED ${CMAKE_CURRENT_LIST_DIR}/starter/HostStarter.cpp)
target_include_directories(cadhoststarter PUBLIC ${CMAKE_CURRENT_LIST_DIR}/starter/include)
target_link_libraries(cadhoststarter PUBLIC cadhost QuorCtrl)
install(TARGETS cadhoststarter LIBRARY DESTINATION bin)
quor_add_topic_tests(${CMAKE_CURRENT_LIST_DIR} cadhost_s TESTDIR stests LABEL window
                     LIBS cadhoststarter cadhost QuorCtrl Qt6::Widgets)
if(TARGET cadhost_s_tests)
  add_dependencies(cadhost_s_tests QuorHost cadhostui)
endif()
