# The game for phone browsers: emscripten, WebGL 2, the page's canvas, Web Audio and browser
# storage. Built by scripts/web.sh into build-web/.

# The header-only libraries come from the Debian packages; only their own folders are put on the
# include path, so the host's C library headers never mix with emscripten's.
set(WEB_DEPS_INCLUDE "${CMAKE_BINARY_DIR}/deps/include")
file(MAKE_DIRECTORY "${WEB_DEPS_INCLUDE}")
foreach(dep glm nlohmann CLI spdlog fmt stb)
  if(NOT EXISTS "/usr/include/${dep}")
    message(FATAL_ERROR "/usr/include/${dep} is missing: run scripts/install-deps.sh")
  endif()
  file(CREATE_LINK "/usr/include/${dep}" "${WEB_DEPS_INCLUDE}/${dep}" SYMBOLIC)
endforeach()

# -O2: -Oz makes a frame several times slower in the browser for little less weight.
set(WEB_FLAGS -O2 -fexceptions)
add_compile_options(${WEB_FLAGS})
add_compile_definitions(FMT_HEADER_ONLY GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL)
include_directories(src SYSTEM "${WEB_DEPS_INCLUDE}")

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS
  src/engine/core/*.cpp src/engine/physics/*.cpp src/engine/tween/*.cpp src/engine/data/*.cpp
  src/engine/store/*.cpp src/engine/store/web/*.cpp src/engine/services/*.cpp
  src/engine/platform/*.cpp src/engine/platform/web/*.cpp src/engine/audio/*.cpp
  src/engine/render/*.cpp src/engine/render/ui/*.cpp src/engine/render/gl/*.cpp src/engine/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX ".*/SqliteSettingsBackend\\.cpp$")
file(GLOB_RECURSE WEB_GAME_SOURCES CONFIGURE_DEPENDS src/game/*.cpp src/app/*.cpp)
list(FILTER WEB_GAME_SOURCES EXCLUDE REGEX ".*/WindowRunner\\.cpp$")

add_executable(orbkart ${WEB_SOURCES} ${WEB_GAME_SOURCES})
set_target_properties(orbkart PROPERTIES SUFFIX ".js")

# The two interface fonts, cut down to the glyphs the interface bakes, under the paths the game
# opens them by.
find_program(PYFTSUBSET pyftsubset REQUIRED)
set(WEB_FONT_DIR "${CMAKE_BINARY_DIR}/fonts")
set(WEB_FONTS)
foreach(face DejaVuSans DejaVuSans-Bold)
  set(subset "${WEB_FONT_DIR}/${face}.ttf")
  add_custom_command(OUTPUT "${subset}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${WEB_FONT_DIR}"
    COMMAND ${PYFTSUBSET} /usr/share/fonts/truetype/dejavu/${face}.ttf --unicodes=U+0020-007E
      --no-hinting --layout-features= --output-file=${subset}
    DEPENDS /usr/share/fonts/truetype/dejavu/${face}.ttf VERBATIM)
  list(APPEND WEB_FONTS "${subset}")
endforeach()
add_custom_target(web_fonts DEPENDS ${WEB_FONTS})
add_dependencies(orbkart web_fonts)

target_link_options(orbkart PRIVATE ${WEB_FLAGS}
  # A function called with another signature than it has would become a trap: fail instead.
  -Wl,--fatal-warnings
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  # The page passes its address's options as Module.arguments; under node they are the command
  # line's, and the runtime exits with main's status when a headless run ends.
  -sENVIRONMENT=web,node -sEXIT_RUNTIME=1
  # The level descriptions under resources/Levels/src are the level tool's, not the game's.
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/resources@/resources"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/resources/Levels/src"
  "SHELL:--preload-file ${WEB_FONT_DIR}@/usr/share/fonts/truetype/dejavu")
file(GLOB_RECURSE WEB_RESOURCES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/resources/*")
set_property(TARGET orbkart APPEND PROPERTY LINK_DEPENDS ${WEB_RESOURCES} ${WEB_FONTS})

# The page shell, its manifest and service worker beside the program.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
foreach(page_file ${WEB_PAGE_FILES})
  get_filename_component(name "${page_file}" NAME)
  configure_file("${page_file}" "${CMAKE_BINARY_DIR}/${name}" COPYONLY)
endforeach()
