# The Linux platform services over the fake desktop services.
bramlo_desktop_test(SystemMonitorTests
  SOURCES SystemMonitorTests.cpp DesktopTestMain.cpp
  LIBS Platform Qt6::Gui Qt6::DBus
)
