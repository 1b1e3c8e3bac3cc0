# Every dependency comes from Debian's packages (scripts/setup.sh).
find_package(Qt6 6.4 REQUIRED COMPONENTS Core Gui Widgets Network NetworkAuth DBus Multimedia Svg OpenGL)
find_package(Qt6Keychain QUIET)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)
find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

# Debian's narrow OpenCV packages ship no OpenCVConfig.cmake.
find_path(OPENCV_INCLUDE_DIR opencv2/core.hpp PATH_SUFFIXES opencv4 REQUIRED)
add_library(mx_opencv INTERFACE)
target_include_directories(mx_opencv SYSTEM INTERFACE ${OPENCV_INCLUDE_DIR})
foreach(module core imgproc video calib3d)
  find_library(OPENCV_${module}_LIBRARY opencv_${module} REQUIRED)
  target_link_libraries(mx_opencv INTERFACE ${OPENCV_${module}_LIBRARY})
endforeach()

find_path(TURBOJPEG_INCLUDE_DIR turbojpeg.h REQUIRED)
find_library(TURBOJPEG_LIBRARY turbojpeg REQUIRED)
add_library(mx_turbojpeg INTERFACE)
target_include_directories(mx_turbojpeg SYSTEM INTERFACE ${TURBOJPEG_INCLUDE_DIR})
target_link_libraries(mx_turbojpeg INTERFACE ${TURBOJPEG_LIBRARY})

find_library(EGL_LIBRARY EGL REQUIRED)
find_library(GLESV2_LIBRARY GLESv2 REQUIRED)
add_library(mx_gles INTERFACE)
target_link_libraries(mx_gles INTERFACE ${EGL_LIBRARY} ${GLESV2_LIBRARY})
