# Tests that press buttons, pick menu items and type, run again under
# valgrind's memcheck (label memcheck; scripts/test runs them on the normal
# build). AddressSanitizer misses a widget deleted inside its own or a child's
# handler: the stray writes into freed memory happen inside Qt, which it does
# not instrument. memcheck ends the program at the first invalid access with
# status 1, so a test sees a program under test vanish (and its report in the
# transcript) or a test program fail. Only noise of system libraries is
# suppressed, in scripts/lib/valgrind.supp.
if(BRAMLO_SANITIZE OR BRAMLO_TSAN)
  return() # valgrind can't run sanitized programs
endif()
find_program(BRAMLO_VALGRIND valgrind)
if(NOT BRAMLO_VALGRIND)
  message(STATUS "valgrind not found: no memcheck tests")
  return()
endif()

set(BRAMLO_MEMCHECK
  ${BRAMLO_VALGRIND} --tool=memcheck --error-exitcode=1 --exit-on-first-error=yes --leak-check=no
  --num-callers=40 --suppressions=${PROJECT_SOURCE_DIR}/scripts/lib/valgrind.supp)
# Programs run 5 to 20 times slower under memcheck; waits for what should
# happen wait that much longer (a passing wait still ends at once).
set(BRAMLO_MEMCHECK_TIME_SCALE 5)

# bramlo_memcheck_test(Target TESTS gtest-names... [PROGRAM] [WITH programs...] [ONLY fakes...])
# One CTest entry per test, Memcheck.<test>, in its own headless desktop. By
# default the test program itself runs under memcheck; with PROGRAM it runs as
# usual and every program it starts through ProgramRun runs under memcheck.
function(bramlo_memcheck_test target)
  cmake_parse_arguments(M "PROGRAM" "" "TESTS;WITH;ONLY" ${ARGN})
  bramlo_desktop_launcher(launcher WITH ${M_WITH} ONLY ${M_ONLY})
  set(environment BRAMLO_TEST_TIME_SCALE=${BRAMLO_MEMCHECK_TIME_SCALE})
  set(command ${launcher})
  if(M_PROGRAM)
    string(JOIN " " wrapper ${BRAMLO_MEMCHECK})
    list(APPEND environment "BRAMLO_PROGRAM_WRAPPER=${wrapper}")
  else()
    list(APPEND command ${BRAMLO_MEMCHECK})
  endif()
  foreach(test ${M_TESTS})
    string(REGEX REPLACE "\\.\\*$" "" name "Memcheck.${test}")
    add_test(NAME ${name} COMMAND ${command} $<TARGET_FILE:${target}> --gtest_filter=${test})
    # Bounded: a wait that fails takes its limit times the scale before the test gives up.
    set_tests_properties(${name} PROPERTIES
      LABELS memcheck TIMEOUT 600 RESOURCE_LOCK desktop-input ENVIRONMENT "${environment}")
  endforeach()
endfunction()

# The peek clicked, typed into and answered, and the menu panel opened from the
# tray, typed into and closed, in the test program itself.
bramlo_memcheck_test(PeekDesktopTests
  TESTS PeekDesktopTest.*
  WITH openbox xcompmgr ONLY portal)
bramlo_memcheck_test(MenuPanelDesktopTests
  TESTS MenuPanelDesktopTest.*
  WITH trayer xcompmgr ONLY portal)

# The whole program answered with real clicks and keys: each snooze option and
# Done from a reminder's peek, the welcome's button, quick add by the hot key
# (also over a reminder, which comes back when Escape ends quick add),
# Settings in the panel (which closes it from inside its own click), Quit and
# ending signals while the panel is open (whose exit status is memcheck's
# verdict on the whole run). Tests that race
# the wall clock (reminders falling due while the machine sleeps) stay out:
# under memcheck the program starts too slowly.
bramlo_memcheck_test(ProgramTests PROGRAM
  TESTS
    ProgramTests/SnoozeFromAPeek.StoresTheSnoozeAndTheProgramCarriesOn/fiveMinutes
    ProgramTests/SnoozeFromAPeek.StoresTheSnoozeAndTheProgramCarriesOn/fifteenMinutes
    ProgramTests/SnoozeFromAPeek.StoresTheSnoozeAndTheProgramCarriesOn/oneHour
    ProgramTests/SnoozeFromAPeek.StoresTheSnoozeAndTheProgramCarriesOn/tomorrow
    ProgramTests.TheDemoTestReminderPeeksWhenDueAndDoneCompletesIt
    ProgramTests.TheFirstRunWelcomesAndItsAnswerStartsBramloAtLoginThenTheNextRunSummarises
    ProgramTests.AltSpaceOpensQuickAddWithTheKeyboardAndAddsWhatIsTyped
    ProgramTests.TheTrayToolTipFollowsAddedToDosAndChangesThatCantBeSaved
    ProgramTests.AReminderSwappedForQuickAddPeeksAgainWhenQuickAddEndsAndDoneCompletesIt
    ProgramTests.SettingsInThePanelClosesItAndOpensTheSettingsWindow
    ProgramTests.QuitInThePanelEndsTheProgramCleanly
    ProgramTests.SignalsArrivingTogetherWhileThePanelIsOpenEndItOnceWithZero)

# The menu panel opened over the launch greeting by a click on the tray icon
# and by the greeting's own "Show me", clicked or pressed from the keyboard,
# whose peek steps aside from inside its click. The due reminders' cases race
# the wall clock and stay out.
bramlo_memcheck_test(PanelBesidePeekTests PROGRAM
  TESTS
    PanelBesidePeekTests/PanelBesidePeekTest.ThePanelNeverSharesTheScreenWithAPeekAndOpensByTheTray/LaunchGreeting_TrayClick
    PanelBesidePeekTests/PanelBesidePeekTest.ThePanelNeverSharesTheScreenWithAPeekAndOpensByTheTray/LaunchGreeting_PeeksOpen
  WITH xfconfd xfwm4 xfce4-panel)
# The tray icon clicked in the real xfce4-panel, whose calls our own
# StatusNotifierItem answers from the session bus.
bramlo_memcheck_test(XfceTrayTests PROGRAM
  TESTS XfceTrayTest.*
  WITH xfconfd xfwm4 xfce4-panel)
bramlo_memcheck_test(PanelBesidePeekKeyboardTests PROGRAM
  TESTS PanelBesidePeekKeyboardTest.*)

# The launch summary's "Show me" pressed from the keyboard under xfwm4: the
# peek gives the keyboard back and steps aside as the panel opens. The rows
# of a reminder falling due race the wall clock and stay out.
bramlo_memcheck_test(BubbleKeysUnderXfwmTests PROGRAM
  TESTS
    BubbleKeysUnderXfwm/BubbleKeysUnderXfwmTest.TheKeysAnswerTheBubbleAndTheKeyboardEndsWhereTheUserExpects/ShowMe_light_Alone
    BubbleKeysUnderXfwm/BubbleKeysUnderXfwmTest.TheKeysAnswerTheBubbleAndTheKeyboardEndsWhereTheUserExpects/ShowMe_dark_BesideAnotherProgram
  WITH xfconfd xfwm4 xfce4-panel)

# The data file found gone or replaced under the running program, a quick add
# typed after it, then Quit from the panel or SIGTERM: the store's checks and
# rewrites run inside the program's own event handling.
bramlo_memcheck_test(DataFolderTests PROGRAM
  TESTS
    EachFault/DataTruth.TheNextStartShowsWhatThePanelShowedOrThePanelSaidWhyNot/folder_removed_then_a_change_then_Quit
    EachFault/DataTruth.TheNextStartShowsWhatThePanelShowedOrThePanelSaidWhyNot/file_replaced_by_a_folder_then_a_change_then_SIGTERM)

# A whole day in one process: six reminders peek in turn and are answered with
# Done, each snooze and Open; the menu panel takes quick adds, an edit, ticks,
# deletes and a drag; Settings goes through every tab and is closed by the
# window manager; Quit from the panel, opened from the tray. Faults that need
# a sequence show here: a view that outlives what it observes goes only at
# Quit, after everything else happened. Controls are found over AT-SPI and
# pressed with real clicks and keys; the exit status is memcheck's verdict.
bramlo_desktop_launcher(day_launcher WITH openbox trayer at-spi ONLY notifications systemd portal logind)
string(JOIN " " day_wrapper ${BRAMLO_MEMCHECK})
add_test(NAME Memcheck.ADayOfUse
  COMMAND ${day_launcher} /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/desktop/accessibility/day_of_use_test.py
          $<TARGET_FILE:bramlo>)
set_tests_properties(Memcheck.ADayOfUse PROPERTIES
  LABELS memcheck TIMEOUT 900 RESOURCE_LOCK desktop-input
  ENVIRONMENT "BRAMLO_TEST_TIME_SCALE=${BRAMLO_MEMCHECK_TIME_SCALE};BRAMLO_PROGRAM_WRAPPER=${day_wrapper}")
