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
