# The content tree: store/ holds the sources; the build lays them beside the executable,
# together with whatever the tools in tools/ compile from them.
file(GLOB_RECURSE STORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/store/*)
set(CONTENT_STAMP ${CMAKE_BINARY_DIR}/content.stamp)
add_custom_command(
    OUTPUT ${CONTENT_STAMP}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_SOURCE_DIR}/store ${CMAKE_BINARY_DIR}/store
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/store ${CMAKE_BINARY_DIR}/store
    COMMAND ${CMAKE_COMMAND} -E touch ${CONTENT_STAMP}
    DEPENDS ${STORE_SOURCES}
    COMMENT "Laying out the content tree")
# Generated content (outputs of tools/) is added to this list by tools/CMakeLists.txt.
set_property(GLOBAL PROPERTY QUORLUND_GENERATED_CONTENT "")
if(EXISTS ${CMAKE_SOURCE_DIR}/tools/CMakeLists.txt)
    add_subdirectory(tools)
endif()
get_property(GENERATED_CONTENT GLOBAL PROPERTY QUORLUND_GENERATED_CONTENT)
add_custom_target(content ALL DEPENDS ${CONTENT_STAMP} ${GENERATED_CONTENT})
