# Artwork images decoded by Qt, and the QImage of an image paint for the renderers.
bramlo_library(BuddyRenderArtwork
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/QtArtworkDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtArtworkImage.cpp
  LIBS BuddyCore Qt6::Gui
)
