# Helpers that give every target of ours the same warnings, include root and test wiring.

# Warnings on our own code only; third-party headers come in as system includes.
# They become errors only when asked for (scripts/test and CI do): a packager's
# or a newer compiler's flags bring warnings of their own, and those must not
# stop an ordinary build.
function(bramlo_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(BRAMLO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Animation and date arithmetic must give the same bits on every machine:
# no fused multiply-add contraction, no fast-math.
function(bramlo_strict_float target)
  target_compile_options(${target} PRIVATE -ffp-contract=off -fno-fast-math)
endfunction()

# bramlo_library(Name SOURCES ... [LIBS ...])
function(bramlo_library name)
  cmake_parse_arguments(L "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${L_LIBS})
  bramlo_warnings(${name})
  bramlo_strict_float(${name})
endfunction()

# bramlo_test(Name SOURCES ... LIBS ... [LABELS ...] [RESOURCE_LOCK name] [LAUNCHER command...])
# One test program per unit; every TEST becomes its own CTest entry. A launcher
# runs the program both when its tests are listed and when each one runs.
function(bramlo_test name)
  cmake_parse_arguments(T "" "RESOURCE_LOCK" "SOURCES;LIBS;LABELS;LAUNCHER" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_LAUNCHER)
    set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${T_LAUNCHER}")
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gmock GTest::gtest_main)
  bramlo_warnings(${name})
  set(labels ${T_LABELS})
  if(NOT labels)
    set(labels domain)
  endif()
  set(props LABELS "${labels}" TIMEOUT 120)
  if(T_RESOURCE_LOCK)
    list(APPEND props RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${props})
endfunction()

# bramlo_desktop_launcher(VAR [WITH programs...] [ONLY fakes...] [ENV NAME=value...]): the
# command line of scripts/with-desktop that runs a command in its own headless
# desktop, with ENV in the environment of everything it starts.
function(bramlo_desktop_launcher var)
  cmake_parse_arguments(D "" "" "WITH;ONLY;ENV" ${ARGN})
  set(fakes ${CMAKE_BINARY_DIR}/tests/desktop/fakes/bramlo-fake-desktop)
  set(launcher ${PROJECT_SOURCE_DIR}/scripts/with-desktop --fakes ${fakes})
  if(D_ENV)
    set(launcher ${CMAKE_COMMAND} -E env ${D_ENV} ${launcher})
  endif()
  if(D_WITH)
    string(JOIN " " with ${D_WITH})
    list(APPEND launcher --with ${with})
  endif()
  if(D_ONLY)
    string(JOIN " " only ${D_ONLY})
    list(APPEND launcher --only ${only})
  endif()
  set(${var} ${launcher} PARENT_SCOPE)
endfunction()

# bramlo_desktop_test(Name SOURCES ... LIBS ... [RESOURCE_LOCK name] [WITH programs...] [ONLY fakes...] [ENV NAME=value...])
# A test program that needs a display and the buses: every test runs inside its own
# scripts/with-desktop (Xvfb, private session and system buses, the fake services).
# WITH starts real programs too (openbox xcompmgr dunst trayer at-spi, and
# Debian's xfconfd xfwm4 xfce4-panel xfce4-notifyd, dconf); ONLY limits
# the fakes. Tests that move the pointer or press keys take RESOURCE_LOCK desktop-input.
function(bramlo_desktop_test name)
  cmake_parse_arguments(T "" "RESOURCE_LOCK" "SOURCES;LIBS;WITH;ONLY;ENV" ${ARGN})
  bramlo_desktop_launcher(launcher WITH ${T_WITH} ONLY ${T_ONLY} ENV ${T_ENV})
  set(lock)
  if(T_RESOURCE_LOCK)
    set(lock RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  bramlo_test(${name} SOURCES ${T_SOURCES} LIBS ${T_LIBS} LABELS desktop ${lock} LAUNCHER ${launcher})
  add_dependencies(${name} bramlo-fake-desktop)
endfunction()

# bramlo_benchmark(Name SOURCES ... LIBS ...)
function(bramlo_benchmark name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark_main)
  bramlo_warnings(${name})
endfunction()

# bramlo_uses_artwork(target)
# The target finds the buddies' images where the build draws them (the
# BRAMLO_BUILD_RESOURCES_DIR definition) and, in a build with Qt, is built
# after them.
function(bramlo_uses_artwork target)
  target_compile_definitions(${target} PRIVATE BRAMLO_BUILD_RESOURCES_DIR="${CMAKE_BINARY_DIR}/resources")
  if(BRAMLO_WITH_QT)
    add_dependencies(${target} bramlo-artwork)
  endif()
endfunction()
