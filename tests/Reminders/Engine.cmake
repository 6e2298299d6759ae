bramlo_test(ReminderEngineTests
  SOURCES ReminderEngineTests.cpp
  LIBS Reminders
)
