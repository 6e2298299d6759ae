bramlo_benchmark(bench_reminder_engine
  SOURCES ReminderEngineBench.cpp
  LIBS Reminders
)
