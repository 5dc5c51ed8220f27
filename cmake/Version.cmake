# The version header (profile/Version.h in the build folder), made from project()'s version.
configure_file(${CMAKE_SOURCE_DIR}/cmake/Version.h.in ${CMAKE_BINARY_DIR}/generated/profile/Version.h
               @ONLY)
target_include_directories(deepfin_game PUBLIC ${CMAKE_BINARY_DIR}/generated)
