# Artwork loading and the buddies drawn from it: the search folders and cache,
# the program's resource folder, and the sprite buddy character.
target_sources(BuddyCore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BuddyArtwork.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuddyArtworkCache.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BuddyArtworkResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteBuddy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteBuddyLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteBuddyStyle.cpp
)
# A program run from its build folder finds the images the build drew there.
target_compile_definitions(BuddyCore PRIVATE BRAMLO_BUILD_RESOURCES_DIR="${CMAKE_BINARY_DIR}/resources")
# Lookups take a mutex from any thread.
target_link_libraries(BuddyCore PUBLIC Threads::Threads)
