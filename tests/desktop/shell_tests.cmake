# Widget tests of the shell windows and the desktop's open action. They run
# on any Qt platform; the offscreen one is used unless QT_QPA_PLATFORM says
# otherwise. The open-action test records URLs with a QObject slot, so the
# binary needs moc.
set(CMAKE_AUTOMOC ON)
set(ZELVORA_SHELL_TEST_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/shell_about_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_open_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_pictures_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_popup_menu_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_splash_window_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_test_support.h
)
# The shipped pictures are checked where they lie in the source tree.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/shell_pictures_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZELVORA_SHELL_PICTURES=\"${CMAKE_CURRENT_LIST_DIR}/../../assets/shell\"")
