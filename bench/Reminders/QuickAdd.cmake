# Quick-add parser: time per phrase over the committed phrase list, and a 10,000-character paste.
bramlo_benchmark(bench_quickadd
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/QuickAddBench.cpp
  LIBS Reminders
)
target_compile_definitions(bench_quickadd PRIVATE
  BRAMLO_QUICKADD_PHRASES="${CMAKE_CURRENT_LIST_DIR}/quickadd-phrases.txt")
