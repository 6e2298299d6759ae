target_sources(Reminders PRIVATE ReminderEngine.cpp)
