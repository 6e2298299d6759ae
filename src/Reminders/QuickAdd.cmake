# The quick-add parser and our English date detector.
target_sources(Reminders PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DateDetector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateDetectorDays.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateDetectorLexicon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateDetectorPhrase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateDetectorResolve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateDetectorTimes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DateDetectorTokens.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddDates.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddEnclosures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddMentions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddPatterns.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddRelative.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddRepeat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddResult.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickAddTitle.cpp
)
target_link_libraries(Reminders PUBLIC ICU::uc ICU::i18n)
