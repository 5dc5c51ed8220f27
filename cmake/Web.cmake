# The browser build (WebAssembly, emscripten), made by scripts/web: the same engine, game and
# scenes as on desktop, with the browser's platform services (web/) in place of the desktop's,
# every library linked statically from DEEPFIN_WEB_PREFIX (built there from Debian's source
# packages by scripts/web), and a page of our own (web/index.html) around deepfin.js.

set(DEEPFIN_WEB_PREFIX "" CACHE PATH "Where scripts/web installed the libraries built for the browser")
if(NOT EXISTS "${DEEPFIN_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in '${DEEPFIN_WEB_PREFIX}': build with scripts/web")
endif()
set(WEB_PREFIX ${DEEPFIN_WEB_PREFIX})

# The game catches exceptions (JSON, files), so they are caught here too.
add_compile_options(-fexceptions)
# GCC's option for batches is unknown to clang; its coroutines still live in std::experimental.
add_compile_options(-Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions)

add_library(web_libraries INTERFACE)
# SDL2's folder as -I: emscripten puts its own SDL 1 headers first among the system folders.
target_include_directories(web_libraries INTERFACE ${WEB_PREFIX}/include/SDL2)
target_include_directories(web_libraries SYSTEM INTERFACE ${WEB_PREFIX}/include)
# spdlog and fmt are used as header-only libraries.
target_compile_definitions(web_libraries INTERFACE FMT_HEADER_ONLY SPDLOG_FMT_EXTERNAL)
target_link_libraries(web_libraries
                      INTERFACE ${WEB_PREFIX}/lib/libSDL2_ttf.a ${WEB_PREFIX}/lib/libfreetype.a
                                ${WEB_PREFIX}/lib/libSDL2_mixer.a ${WEB_PREFIX}/lib/libSDL2.a
                                ${WEB_PREFIX}/lib/libbox2d.a ${WEB_PREFIX}/lib/libsqlite3.a)

# The desktop-only pieces: libcurl, the desktop's reminders and the processes they start, and
# screenshots through SDL_image.
file(GLOB_RECURSE WEB_ENGINE_SOURCES CONFIGURE_DEPENDS engine/*.cpp)
list(REMOVE_ITEM WEB_ENGINE_SOURCES
     ${CMAKE_SOURCE_DIR}/engine/platform/CurlHttpClient.cpp
     ${CMAKE_SOURCE_DIR}/engine/platform/DesktopNotifications.cpp
     ${CMAKE_SOURCE_DIR}/engine/platform/ProcessRunner.cpp
     ${CMAKE_SOURCE_DIR}/engine/render/Screenshot.cpp)
set_source_files_properties(engine/core/AllocationCount.cpp PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
add_library(deepfin_engine STATIC ${WEB_ENGINE_SOURCES})
target_include_directories(deepfin_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(deepfin_engine PUBLIC web_libraries)

file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS
     profile/*.cpp arena/*.cpp match/*.cpp menu/*.cpp services/*.cpp presentation/*.cpp scenes/*.cpp)
add_library(deepfin_game STATIC ${WEB_GAME_SOURCES})
target_link_libraries(deepfin_game PUBLIC deepfin_engine)
include(cmake/Version.cmake)

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS web/*.cpp)
add_executable(deepfin ${WEB_SOURCES} app/FrameMeter.cpp)
target_link_libraries(deepfin PRIVATE deepfin_game)
set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
# The font is packed into deepfin.data at the path the desktop finds it; the profile lives in
# IndexedDB (idbfs); the loop is the browser's, so the heap grows instead of being sized here.
target_link_options(deepfin PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_deepfin_report,_deepfin_page_hidden,_deepfin_page_covered,_deepfin_touch_seen
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  # SDL's audio calls emscripten's functions listed there from its own JavaScript.
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/sdl-audio-functions.json
  -sMIN_WEBGL_VERSION=1 -lidbfs.js -lGL
  "--preload-file=${WEB_FONT}@${WEB_FONT}")
set_target_properties(deepfin PROPERTIES SUFFIX ".js")
