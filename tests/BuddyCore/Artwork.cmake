# Artwork loading: search order, cache, the program's resource folder, and
# lookups from several threads at once.
bramlo_test(BuddyArtworkTests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/BuddyArtworkCacheTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BuddyArtworkConcurrencyTests.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BuddyArtworkResourcesTests.cpp
  LIBS
    BuddyCore
)
target_compile_definitions(BuddyArtworkTests PRIVATE BRAMLO_TEST_BUILD_RESOURCES_DIR="${CMAKE_BINARY_DIR}/resources")
# The resource folder test expects the drawn images wherever the build draws them.
if(TARGET bramlo-artwork)
  add_dependencies(BuddyArtworkTests bramlo-artwork)
endif()

# The decoder on Qt, with the images the build draws.
if(TARGET BuddyRenderArtwork)
  bramlo_test(BuddyArtworkQtTests
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/BuddyArtworkQtDecoderTests.cpp
    LIBS BuddyRenderArtwork
  )
  target_compile_definitions(BuddyArtworkQtTests PRIVATE
    BRAMLO_TEST_BUILD_RESOURCES_DIR="${CMAKE_BINARY_DIR}/resources")
  if(TARGET bramlo-artwork)
    add_dependencies(BuddyArtworkQtTests bramlo-artwork)
  endif()
endif()
