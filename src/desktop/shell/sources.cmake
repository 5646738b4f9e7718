# The shell windows of the desktop program: splash window, pop-up menu,
# About window and the desktop's open action. Included into zelvora_desktop.
set(ZELVORA_SHELL_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/about_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/about_window.h
  ${CMAKE_CURRENT_LIST_DIR}/controls_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/controls_window.h
  ${CMAKE_CURRENT_LIST_DIR}/link_label.cpp
  ${CMAKE_CURRENT_LIST_DIR}/link_label.h
  ${CMAKE_CURRENT_LIST_DIR}/picture_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/picture_window.h
  ${CMAKE_CURRENT_LIST_DIR}/popup_menu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popup_menu.h
  ${CMAKE_CURRENT_LIST_DIR}/raised_frame.cpp
  ${CMAKE_CURRENT_LIST_DIR}/raised_frame.h
  ${CMAKE_CURRENT_LIST_DIR}/shell_picture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_picture.h
  ${CMAKE_CURRENT_LIST_DIR}/shell_open.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_open.h
  ${CMAKE_CURRENT_LIST_DIR}/shell_style.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_style.h
  ${CMAKE_CURRENT_LIST_DIR}/splash_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/splash_window.h
)
