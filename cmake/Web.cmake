# The browser build (emcmake): the same libraries, against the dependencies scripts/web.sh
# built from Debian sources into QUILLRUN_WEB_SYSROOT. Each gets the target name the
# desktop's find_package gives, so the folders' CMakeLists stay as they are. What the
# browser offers itself replaces the rest: fetch for curl, Intl for ICU, libmd's SHA-2 for
# OpenSSL, the page's canvas for libnotify.
set(QUILLRUN_WEB_SYSROOT "" CACHE PATH "Dependencies built for the browser (scripts/web.sh)")
set(QUILLRUN_WEB_HEADERS "" CACHE PATH "Header-only libraries, seen alone")
set(QUILLRUN_NATIVE_RESOURCES "" CACHE PATH "Generated resources of a native build (word graphs, fonts)")
if(NOT QUILLRUN_WEB_SYSROOT OR NOT QUILLRUN_WEB_HEADERS)
  message(FATAL_ERROR "The browser build is configured by scripts/web.sh")
endif()

function(quillrun_web_library name)
  cmake_parse_arguments(ARG "" "" "LIBS;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${QUILLRUN_WEB_SYSROOT}/include
                             ${QUILLRUN_WEB_SYSROOT}/include/SDL2 ${QUILLRUN_WEB_HEADERS})
  foreach(lib ${ARG_LIBS})
    target_link_libraries(${name} INTERFACE ${QUILLRUN_WEB_SYSROOT}/lib/${lib})
  endforeach()
  if(ARG_OPTIONS)
    target_link_options(${name} INTERFACE ${ARG_OPTIONS})
  endif()
endfunction()

quillrun_web_library(SDL2::SDL2 LIBS libSDL2.a)
quillrun_web_library(SDL2_image::SDL2_image LIBS libSDL2_image.a)
quillrun_web_library(SDL2_ttf::SDL2_ttf LIBS libSDL2_ttf.a libfreetype.a)
quillrun_web_library(SDL2_mixer::SDL2_mixer LIBS libSDL2_mixer.a)
quillrun_web_library(SQLite::SQLite3 LIBS libsqlite3.a)
quillrun_web_library(OpenSSL::Crypto LIBS libmd-sha2.a)
quillrun_web_library(fmt::fmt)
target_compile_definitions(fmt::fmt INTERFACE FMT_HEADER_ONLY=1)
quillrun_web_library(nlohmann_json::nlohmann_json)
quillrun_web_library(CURL::libcurl OPTIONS -sFETCH=1)
quillrun_web_library(ICU::uc)
quillrun_web_library(ICU::i18n)
quillrun_web_library(Threads::Threads)
quillrun_web_library(PkgConfig::LIBNOTIFY)

# Desktop sides of the seams that engine/web and platform/web replace.
set(QUILLRUN_WEB_REPLACED
    "/engine/http/Http\\.cpp$|/engine/host/InstanceLock\\.cpp$|/engine/locale/IcuCultures\\.cpp$|/platform/notifications/LibnotifyNotificationService\\.cpp$|/dictionary/IcuCultureName\\.cpp$|/engine/device/DesktopDevice\\.cpp$")
set(QUILLRUN_TESTS OFF CACHE BOOL "" FORCE)
set(QUILLRUN_BENCH OFF CACHE BOOL "" FORCE)
# What emscripten's libc++ lacks of C++20, named where the standard puts it.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-compat)
target_compile_options(quillrun_options INTERFACE -Wno-deprecated-experimental-coroutine -Wno-unused-private-field)
