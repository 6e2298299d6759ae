# The quick-add parser and its date detector.
bramlo_test(QuickAddTests
  SOURCES
    DateDetectorTests.cpp
    QuickAddParserTests.cpp
    QuickAddPhraseTests.cpp
    QuickAddTitleTests.cpp
  LIBS
    Reminders
)

# Due instants of quick add against Python's zoneinfo, typed into the
# bramlo-quickadd tool; skipped in build trees that do not build the tool.
add_test(NAME QuickAddZoneinfo
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/quickadd_zones_test.py $<TARGET_FILE:bramlo-quickadd>)
set_tests_properties(QuickAddZoneinfo PROPERTIES LABELS domain TIMEOUT 120 SKIP_RETURN_CODE 77)

# The tool's options: help on standard output, mistakes on standard error.
add_test(NAME QuickAddToolOptions
  COMMAND /usr/bin/python3 ${CMAKE_CURRENT_SOURCE_DIR}/quickadd_options_test.py $<TARGET_FILE:bramlo-quickadd>)
set_tests_properties(QuickAddToolOptions PROPERTIES LABELS domain TIMEOUT 60 SKIP_RETURN_CODE 77)
