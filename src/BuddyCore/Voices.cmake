# The voices' shared parts: the protocol, the occasions, the script machinery
# and the wording rules. Titles are measured in user-perceived characters, so ICU.
target_sources(BuddyCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BuddyVoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScriptedVoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoicePlaceholders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceRow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceRules.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VoiceScript.cpp
)
target_link_libraries(BuddyCore PUBLIC ICU::uc ICU::i18n)
