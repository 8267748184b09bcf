# Helpers shared by the subsystem folders.
#
# tervo_library(<name> [UI] [DEPS libs...] [UI_DEPS libs...])
#   Builds a static library from every .cpp/.h below the current folder, except those in a
#   folder named ui/. With UI, a second library <name>_ui is built from the ui/ folders and
#   links Qt Widgets; the core library never does, so decoders and data link without a GUI.
#   Libraries are listed in TERVO_PROGRAM_LIBS from the top layer down, so the program's link
#   line needs no rescanning as long as every library names what it uses in DEPS.
set(TERVO_PROGRAM_LIBS "" CACHE INTERNAL "")

function(tervo_library name)
  cmake_parse_arguments(T "UI" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB_RECURSE all_src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(core_src ${all_src})
  list(FILTER core_src EXCLUDE REGEX "/ui/")
  list(FILTER core_src EXCLUDE REGEX "\\.qrc$")
  list(FILTER core_src EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${core_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui ${T_DEPS})
  set(libs ${name} ${TERVO_PROGRAM_LIBS})
  if(T_UI AND NOT TERVO_FUZZ)
    set(ui_src ${all_src})
    list(FILTER ui_src INCLUDE REGEX "/ui/")
    add_library(${name}_ui STATIC ${ui_src})
    target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets Qt6::PrintSupport ${T_UI_DEPS})
    set(libs ${name}_ui ${libs})
  endif()
  set(TERVO_PROGRAM_LIBS ${libs} CACHE INTERNAL "")
endfunction()

# tervo_test(<name> SOURCES files... LIBS libs... [LABELS labels...])
function(tervo_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tervo_test_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TERVO_BIN_DIR})
  # Leak checks skip the dynamic TLS blocks: with some locales a loaded module leaves a range
  # there that makes the leak checker itself crash at exit.
  # The labels come first: the discovery step splits the property list at every ';', so the
  # environment's later items would otherwise swallow them.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
    PROPERTIES LABELS "${T_LABELS}"
               ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0;LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp;TERVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# tervo_bench(<name> SOURCES files... LIBS libs...)
function(tervo_bench name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TERVO_BIN_DIR}/bench)
endfunction()
