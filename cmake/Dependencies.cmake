# The installed libraries (scripts/setup). Only their header folders and link flags are passed on, so that
# every target compiles with the same options and can share one precompiled header.
find_package(PkgConfig REQUIRED)

function(qm_dependency name)
    pkg_check_modules(${name} REQUIRED QUIET ${ARGN})
    add_library(${name} INTERFACE)
    target_include_directories(${name} SYSTEM INTERFACE ${${name}_INCLUDE_DIRS})
    target_link_libraries(${name} INTERFACE ${${name}_LINK_LIBRARIES})
endfunction()

qm_dependency(qm_engine_libraries sdl2 SDL2_image SDL2_mixer libwebp libwebpdemux libjpeg spng glesv2 freetype2 fontconfig tinyxml2)
target_link_libraries(qm_engine_libraries INTERFACE gif deflate)
# Where labels may break a line: word boundaries, with the dictionaries for Chinese and Japanese; and the shaping of
# runs of text, which joins emoji sequences and kerns.
qm_dependency(qm_text_libraries icu-uc icu-i18n harfbuzz)
# icu-uc reads the names of archives that Chinese Windows wrote in GBK.
qm_dependency(qm_core_libraries libcurl libcrypto minizip zlib tinyxml2 icu-uc)
qm_dependency(qm_http_server cpp-httplib)
qm_dependency(qm_media_libraries libavformat libavcodec libswscale libswresample libavutil soundtouch sdl2)
# These macros shape the library's classes, so its one user must see those it was built with.
set_property(SOURCE demo/service/HttpServer.cpp PROPERTY COMPILE_OPTIONS ${qm_http_server_CFLAGS_OTHER})

find_path(QM_JNI_HEADERS jni.h PATHS /usr/lib/jvm/default-java/include ENV JAVA_HOME PATH_SUFFIXES include REQUIRED)
