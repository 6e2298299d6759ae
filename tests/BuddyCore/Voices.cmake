# Tests of the voices' shared parts: wording rules and how a line is picked.
bramlo_test(BuddyVoiceTests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/VoicePickTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/VoiceRulesTests.cpp
  LIBS
    BuddyCore
)
