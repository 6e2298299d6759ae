# The Linux platform services over the fake desktop services.
bramlo_desktop_test(SystemMonitorTests
  SOURCES SystemMonitorTests.cpp DesktopTestMain.cpp
  LIBS Platform Qt6::Gui Qt6::DBus
)

bramlo_desktop_test(NotificationServiceTests
  SOURCES NotificationServiceTests.cpp DesktopTestMain.cpp
  LIBS Platform Qt6::Gui Qt6::DBus
)
target_compile_definitions(NotificationServiceTests PRIVATE BRAMLO_NOTIFY_PROGRAM="$<TARGET_FILE:bramlo-notify>")
add_dependencies(NotificationServiceTests bramlo-notify)
