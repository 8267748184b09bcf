# Helpers shared by the subsystem folders.
#
# tervo_library(<name> [UI] [DEPS libs...] [UI_DEPS libs...])
#   Builds a static library from every .cpp/.h below the current folder, except those in a
#   folder named ui/. With UI, a second library <name>_ui is built from the ui/ folders and
#   links Qt Widgets; the core library never does, so decoders and data link without a GUI.
#   The libraries are static, or shared with TERVO_SHARED_LIBS (the test build).
#   Libraries are listed in TERVO_PROGRAM_LIBS from the top layer down, so the program's link
#   line needs no rescanning as long as every library names what it uses in DEPS.
set(TERVO_PROGRAM_LIBS "" CACHE INTERNAL "")
set(TERVO_CORE_LIBS "" CACHE INTERNAL "")

# Shared libraries in the test build: a hundred test programs then link a few dozen libraries
# each in a fraction of the time that pulling the objects out of static ones takes.
if(TERVO_SHARED_LIBS)
  set(TERVO_LIB_KIND SHARED)
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
else()
  set(TERVO_LIB_KIND STATIC)
endif()
if(TERVO_PCH)
  # Programs compiled as position-independent code the way libraries are, so that one
  # precompiled header serves both.
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  set(CMAKE_CXX_COMPILE_OPTIONS_PIE ${CMAKE_CXX_COMPILE_OPTIONS_PIC})
endif()

# GoogleTest's package gives its users GTEST_HAS_PTHREAD=1 on the command line; the header of
# the test programs is compiled with it, and so is everything that uses that header, or every test
# source would redefine the macro that the compiled header defined otherwise.
set(TERVO_TEST_PCH_DEFINES GTEST_HAS_PTHREAD=1)

# tervo_precompiled_headers()
#   With TERVO_PCH (clang), three precompiled headers of cmake/pch/: core for the widget-free
#   libraries, ui for the widget libraries, the programs and the benchmarks, test for the test
#   programs. Each is compiled once a build and used by every target of its kind (tervo_use_pch).
#   They name only system headers, so a compiled header holds no path of the checkout or the
#   build: the same sources in another clone give the same bytes, and the compiler cache, which
#   hashes a precompiled header with the sources that use it, hits there too.
#   The templates the headers use are instantiated in the compiled header, and the headers'
#   inline functions and those instantiations are compiled once, into a shared library of each
#   kind (tervo_pchcode_<kind>) that every target of the kind links: a source that uses the header
#   calls them there instead of compiling and instrumenting its own copies, which was most of the
#   work of a source that adds little code of its own. The test kind's library leaves GoogleTest's
#   own functions to the test program, which links GoogleTest.
function(tervo_precompiled_headers)
  if(NOT TERVO_PCH)
    return()
  endif()
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "TERVO_PCH needs clang")
  endif()
  # Every target's own options, so that the header matches the sources that use it.
  string(TOUPPER "${CMAKE_BUILD_TYPE}" cfg)
  separate_arguments(flags UNIX_COMMAND "${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${cfg}}")
  get_directory_property(opts COMPILE_OPTIONS)
  list(APPEND flags ${opts} ${CMAKE_CXX20_STANDARD_COMPILE_OPTION} ${CMAKE_CXX_COMPILE_OPTIONS_PIC})
  foreach(kind core ui test)
    set(kind_flags ${flags})
    if(kind STREQUAL "core")
      list(APPEND kind_flags ${TERVO_COVERAGE_OPTIONS})
    endif()
    set(deps Qt6::Core Qt6::Gui)
    if(NOT kind STREQUAL "core")
      list(APPEND deps Qt6::Widgets Qt6::PrintSupport)
    endif()
    set(dirs "")
    foreach(dep IN LISTS deps)
      get_target_property(d ${dep} INTERFACE_INCLUDE_DIRECTORIES)
      list(APPEND dirs ${d})
    endforeach()
    list(REMOVE_DUPLICATES dirs)
    list(TRANSFORM dirs PREPEND "-isystem;")
    if(kind STREQUAL "test")
      foreach(def IN LISTS TERVO_TEST_PCH_DEFINES)
        list(APPEND dirs -D${def})
      endforeach()
    endif()
    # The compiled header is named by what it holds: a source's dependencies name the headers
    # but not the compiled header, so a new set gives every user a new command line and each is
    # compiled again (it would otherwise call inline functions that the library no longer has).
    set(src ${CMAKE_SOURCE_DIR}/cmake/pch/${kind}.h)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    file(SHA1 ${src} sum)
    string(SUBSTRING ${sum} 0 12 sum)
    set(out ${CMAKE_BINARY_DIR}/pch/${kind}-${sum}.pch)
    set(obj ${CMAKE_BINARY_DIR}/pch/${kind}-${sum}.o)
    set(TERVO_PCH_FILE_${kind} ${out} CACHE INTERNAL "")
    file(STRINGS ${src} lines REGEX "^#include <[^>]+>")
    set(headers "")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "^#include <([^>]+)>.*" "\\1" h "${line}")
      list(APPEND headers -include ${h})
    endforeach()
    # The headers are named as forced includes of a main file of the system's (the C library's
    # predefined macros, which gcc includes in every source anyway), from the root folder and
    # written to standard output: no file name of this checkout or build goes into the result,
    # and the compiler cache can still preprocess what uses it. The main file is a regular file,
    # not /dev/null: a source's dependencies name it, and the cache takes a source's headers from
    # its dependencies only when each of them is a file (scripts/test.sh).
    set(cmd cd / && ${CMAKE_CXX_COMPILER} ${kind_flags} -Xclang -fno-pch-timestamp
            -fpch-instantiate-templates -fpch-codegen ${dirs} -x c++-header /usr/include/stdc-predef.h ${headers}
            -o - > ${out}.part && mv ${out}.part ${out})
    list(JOIN cmd " " cmd)
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/pch
      COMMAND sh -c "${cmd}"
      DEPENDS ${src}
      COMMENT "Precompiling the ${kind} headers" VERBATIM)
    add_custom_target(tervo_pch_${kind} DEPENDS ${out})
    add_custom_command(OUTPUT ${obj}
      COMMAND ${CMAKE_CXX_COMPILER} ${kind_flags} -c ${out} -o ${obj}
      DEPENDS ${out}
      COMMENT "Compiling the ${kind} headers' inline functions" VERBATIM)
    add_library(tervo_pchcode_${kind} SHARED ${obj})
    set_target_properties(tervo_pchcode_${kind} PROPERTIES LINKER_LANGUAGE CXX AUTOMOC OFF
                          LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
    target_link_libraries(tervo_pchcode_${kind} PRIVATE ${deps})
  endforeach()
endfunction()

# tervo_use_pch(<target> core|ui|test)
#   core is the kind of the code the fuzz targets run: it is compiled with their coverage hooks
#   (TERVO_FUZZ), and so is its header.
function(tervo_use_pch target kind)
  if(kind STREQUAL "core")
    target_compile_options(${target} PRIVATE ${TERVO_COVERAGE_OPTIONS})
  endif()
  if(TERVO_PCH)
    target_compile_options(${target} PRIVATE "SHELL:-include-pch ${TERVO_PCH_FILE_${kind}}")
    if(kind STREQUAL "test")
      target_compile_definitions(${target} PRIVATE ${TERVO_TEST_PCH_DEFINES})
    endif()
    add_dependencies(${target} tervo_pch_${kind})
    target_link_libraries(${target} PRIVATE tervo_pchcode_${kind})
  endif()
  set_target_properties(${target} PROPERTIES TERVO_PCH_KIND ${kind})
endfunction()

# Every target of `dir` and its sub-folders.
function(tervo_targets_below dir out)
  get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tervo_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether `target` links `wanted`, directly or through the libraries it links.
function(tervo_links target wanted out)
  set(seen "")
  set(todo ${target})
  set(found FALSE)
  while(todo AND NOT found)
    list(POP_FRONT todo t)
    # An imported target found in a sub-folder is known there only: it is matched by its name.
    if(t STREQUAL wanted)
      set(found TRUE)
    endif()
    if(t IN_LIST seen OR NOT TARGET ${t})
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    set(libs "")
    if(NOT imported)
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND libs ${iface})
    endif()
    list(TRANSFORM libs REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1")
    list(APPEND todo ${libs})
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# tervo_pch_for_the_rest()
#   Once every folder is added: each library and program that no helper gave a compiled header
#   (tools, picture makers, test mains of their own) takes the one of its kind: test when it links
#   GoogleTest, ui when it links Qt Widgets, core when it links Qt; one without Qt takes none.
function(tervo_pch_for_the_rest)
  if(NOT TERVO_PCH)
    return()
  endif()
  tervo_targets_below(${CMAKE_SOURCE_DIR} targets)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    get_target_property(kind ${t} TERVO_PCH_KIND)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
       OR kind OR t MATCHES "^tervo_pchcode_")
      continue()
    endif()
    tervo_links(${t} GTest::gtest test)
    tervo_links(${t} Qt6::Widgets ui)
    tervo_links(${t} Qt6::Core core)
    if(test)
      tervo_use_pch(${t} test)
    elseif(ui)
      tervo_use_pch(${t} ui)
    elseif(core)
      tervo_use_pch(${t} core)
    endif()
  endforeach()
endfunction()

function(tervo_lib_properties target kind)
  tervo_use_pch(${target} ${kind})
  if(TERVO_SHARED_LIBS)
    # No <target>_EXPORTS macro: nothing uses it, and it would differ from the shared headers'.
    set_target_properties(${target} PROPERTIES DEFINE_SYMBOL "" LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/lib)
  endif()
endfunction()

function(tervo_library name)
  cmake_parse_arguments(T "UI" "" "DEPS;UI_DEPS" ${ARGN})
  file(GLOB_RECURSE all_src CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(core_src ${all_src})
  list(FILTER core_src EXCLUDE REGEX "/ui/")
  list(FILTER core_src EXCLUDE REGEX "\\.qrc$")
  list(FILTER core_src EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} ${TERVO_LIB_KIND} ${core_src})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC Qt6::Core Qt6::Gui ${T_DEPS})
  tervo_lib_properties(${name} core)
  set(libs ${name} ${TERVO_PROGRAM_LIBS})
  set(TERVO_CORE_LIBS ${name} ${TERVO_CORE_LIBS} CACHE INTERNAL "")
  if(T_UI)
    set(ui_src ${all_src})
    list(FILTER ui_src INCLUDE REGEX "/ui/")
    add_library(${name}_ui ${TERVO_LIB_KIND} ${ui_src})
    target_link_libraries(${name}_ui PUBLIC ${name} Qt6::Widgets Qt6::PrintSupport ${T_UI_DEPS})
    tervo_lib_properties(${name}_ui ui)
    set(libs ${name}_ui ${libs})
  endif()
  set(TERVO_PROGRAM_LIBS ${libs} CACHE INTERNAL "")
endfunction()

# The session languages besides C.UTF-8 that the test programs labelled locale (those that read or
# write dates, times or numbers) run in as well: Japanese, and German for day-first dates and ','
# decimals.
set(TERVO_TEST_LOCALES ja_JP.UTF-8 de_DE.UTF-8)

# tervo_program_test(<program> [SHARDS n] [ONCE patterns] [COST seconds] [LABELS labels...] [ENVIRONMENT items...])
#   Runs a GoogleTest program as one test of ctest: one process runs all its tests, in their
#   order, and a failure's output (printed by ctest --output-on-failure) names each failed test.
#   A test program under AddressSanitizer costs about a second of start-up and leak check on a
#   machine where fresh memory is slow to touch; one process a program instead of one a test
#   saves most of the suite's time, and no discovery run at build time is needed.
#   Every entry runs in the session language C.UTF-8; a program labelled locale has the same
#   entries once more for each of TERVO_TEST_LOCALES, named <entry>@<locale> and labelled with
#   the locale as well. All of them are tests of one ctest run, which keeps every core busy until
#   the longest entries end instead of waiting for the last program of each language in turn.
#   SHARDS splits a long program into n processes (<program>/1 .. <program>/n, GoogleTest's own
#   sharding, every test in exactly one), so that on many cores it does not end the run alone;
#   they are started first.
#   ONCE names GoogleTest patterns (a GTEST_FILTER, "Suite.Test:Suite.Other*") of tests that run
#   only once a run: <program>/once carries the program's labels but "locale" and runs in C.UTF-8
#   alone, and the program's other entries leave them out in every language. It is meant for
#   tests whose cost lies in volume or in processes racing, not in anything a session's language
#   or number forms change (a view of a million records, a list split over sheets, two start-ups
#   at once). In a program of SHARDS n they are split as well, into as many processes as there
#   are patterns, n at most (<program>/once/1 ..).
#   COST gives a long program's seconds in one language: ctest starts it before the programs
#   without one, right after the shards and the once entries, so that a fresh build folder's run
#   does not end on it alone.
#   Whatever the tests write goes under the build folder or a temporary folder: the user's
#   configuration and cache folders (Qt's file dialog history, GStreamer's registry) are the
#   build folder's own, one set for each language, since a program runs in two languages at once.
function(tervo_program_test name)
  cmake_parse_arguments(T "" "SHARDS;ONCE;COST" "LABELS;ENVIRONMENT" ${ARGN})
  set(shards 1)
  if(T_SHARDS GREATER 1)
    set(shards ${T_SHARDS})
  endif()
  set(locales C.UTF-8)
  if(locale IN_LIST T_LABELS)
    list(APPEND locales ${TERVO_TEST_LOCALES})
  endif()
  foreach(loc IN LISTS locales)
    set(home ${CMAKE_BINARY_DIR}/test-home/${loc})
    file(MAKE_DIRECTORY ${home}/config ${home}/cache ${home}/data)
    set(env "QT_QPA_PLATFORM=offscreen" "LANG=${loc}" "LC_ALL=${loc}"
            "XDG_CONFIG_HOME=${home}/config" "XDG_CACHE_HOME=${home}/cache" "XDG_DATA_HOME=${home}/data"
            "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp"
            ${T_ENVIRONMENT})
    set(labels ${T_LABELS})
    set(suffix "")
    if(NOT loc STREQUAL "C.UTF-8")
      list(APPEND labels ${loc})
      set(suffix "@${loc}")
    endif()
    if(T_ONCE AND loc STREQUAL "C.UTF-8")
      set(once_labels ${T_LABELS})
      list(REMOVE_ITEM once_labels locale)
      string(REPLACE ":" ";" patterns "${T_ONCE}")
      list(LENGTH patterns once_shards)
      if(once_shards GREATER shards)
        set(once_shards ${shards})
      endif()
      if(once_shards EQUAL 1)
        set(once_tests ${name}/once)
      else()
        set(once_tests "")
        foreach(k RANGE 1 ${once_shards})
          list(APPEND once_tests ${name}/once/${k})
        endforeach()
      endif()
      set(index 0)
      foreach(once IN LISTS once_tests)
        set(once_env "${env}" "GTEST_FILTER=${T_ONCE}")
        if(once_shards GREATER 1)
          list(APPEND once_env "GTEST_TOTAL_SHARDS=${once_shards}" "GTEST_SHARD_INDEX=${index}")
          math(EXPR index "${index} + 1")
        endif()
        add_test(NAME ${once} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
        # Patterns that no longer name a test (a test renamed) must not pass as a run of nothing.
        set_tests_properties(${once} PROPERTIES LABELS "${once_labels}" COST 1000
          ENVIRONMENT "${once_env}" FAIL_REGULAR_EXPRESSION "\\] 0 tests from")
      endforeach()
    endif()
    if(T_ONCE)
      list(APPEND env "GTEST_FILTER=-${T_ONCE}")
    endif()
    if(shards EQUAL 1)
      add_test(NAME ${name}${suffix} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      set_tests_properties(${name}${suffix} PROPERTIES LABELS "${labels}" ENVIRONMENT "${env}")
      if(T_COST)
        set_tests_properties(${name}${suffix} PROPERTIES COST ${T_COST})
      endif()
      continue()
    endif()
    foreach(k RANGE 1 ${shards})
      math(EXPR index "${k} - 1")
      add_test(NAME ${name}/${k}${suffix} COMMAND ${name} WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
      set_tests_properties(${name}/${k}${suffix} PROPERTIES LABELS "${labels}" COST 1000
        ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
    endforeach()
  endforeach()
endfunction()

# Freed memory that AddressSanitizer holds back to catch a later use: 16 MB a test process instead
# of 256. A use right after a free is still caught; each process touches far less fresh memory,
# which on a machine where that is slow takes a good part of the suite's time.
set(TERVO_TEST_QUARANTINE "quarantine_size_mb=16")

# tervo_test(<name> SOURCES files... LIBS libs... [LABELS labels...] [SHARDS n] [ONCE patterns] [COST seconds])
function(tervo_test name)
  cmake_parse_arguments(T "" "SHARDS;ONCE;COST" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tervo_test_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TERVO_BIN_DIR})
  tervo_use_pch(${name} test)
  # Leak checks skip the dynamic TLS blocks: with some locales a loaded module leaves a range
  # there that makes the leak checker itself crash at exit.
  tervo_program_test(${name} SHARDS "${T_SHARDS}" ONCE "${T_ONCE}" COST "${T_COST}" LABELS ${T_LABELS}
                     ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0:${TERVO_TEST_QUARANTINE}"
                                 "TERVO_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
endfunction()

# tervo_bench(<name> SOURCES files... LIBS libs...)
function(tervo_bench name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Every benchmark has the shared clock figures, memory figures and start-up (bench/common).
  target_link_libraries(${name} PRIVATE ${T_LIBS} tervo_benchsupport)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TERVO_BIN_DIR}/bench)
  tervo_use_pch(${name} ui)
endfunction()
