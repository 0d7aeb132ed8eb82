# The art generator and the target `assets`, which fills QM_RESOURCES and QM_DEMO_FILES from the lists in
# resources/ and demo/content/ (see resources/art/README.md).
qm_dependency(qm_art_libraries pangocairo librsvg-2.0 gdk-pixbuf-2.0 minizip zlib)

# The generator runs in every build, so it is always optimised and never sanitised.
file(GLOB art_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/art/*/*.cpp)
add_library(quillmoor_art_core STATIC ${art_sources})
target_include_directories(quillmoor_art_core PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(quillmoor_art_core PUBLIC qm_art_libraries)

add_executable(quillmoor_art ${CMAKE_CURRENT_LIST_DIR}/art/main.cpp)
target_link_libraries(quillmoor_art PRIVATE quillmoor_art_core)
foreach(target quillmoor_art_core quillmoor_art)
    target_compile_options(${target} PRIVATE -O2 -g0 -Wall -Wextra -Wno-missing-field-initializers -Wno-restrict
        $<$<BOOL:${QM_WARNINGS_ARE_ERRORS}>:-Werror>)
endforeach()

# The generator finds the lists and knows what is out of date, so a new list needs no new configuration.
add_custom_target(assets ALL
    COMMAND quillmoor_art build ${CMAKE_SOURCE_DIR} ${QM_RESOURCES} ${QM_DEMO_FILES}
    COMMENT "Making art, sounds and demo media"
    VERBATIM)

# Under the sanitizers, its tests link a copy that is built as the rest of the tree is, so that they judge its code.
if(QM_SANITIZE)
    add_library(quillmoor_art_tested STATIC ${art_sources})
    target_link_libraries(quillmoor_art_tested PUBLIC qm_art_libraries PRIVATE qm_options)
else()
    add_library(quillmoor_art_tested ALIAS quillmoor_art_core)
endif()
