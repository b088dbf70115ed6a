# wxWidgets 3.2 (GTK3). Two interface targets: qem_wxbase (non-GUI utilities: files, folders, configuration,
# paths, locale) for the model and runtime, and qem_wxgui (windows, HTML, web view) for the front ends and the
# HTML layer. FindwxWidgets overwrites its variables on every call, so each result is copied at once.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS base)
add_library(qem_wxbase INTERFACE)
target_include_directories(qem_wxbase SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(qem_wxbase INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(qem_wxbase INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(qem_wxbase INTERFACE ${wxWidgets_LIBRARIES})

find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview html richtext xml adv core base)
add_library(qem_wxgui INTERFACE)
target_include_directories(qem_wxgui SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(qem_wxgui INTERFACE ${wxWidgets_DEFINITIONS})
target_compile_options(qem_wxgui INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(qem_wxgui INTERFACE ${wxWidgets_LIBRARIES})

# GTK3 and X11 for the native window id handed to the renderer.
find_package(PkgConfig REQUIRED)
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0 gdk-x11-3.0)
find_package(X11 REQUIRED)
add_library(qem_gtk INTERFACE)
target_link_libraries(qem_gtk INTERFACE PkgConfig::GTK3 X11::X11)
