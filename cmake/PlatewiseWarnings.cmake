# Warning and sanitizer settings shared by every target of the project.
add_library(platewise_options INTERFACE)
target_compile_options(platewise_options INTERFACE -Wall -Wextra -Wpedantic -Wsuggest-override)
if(PLATEWISE_WERROR)
    target_compile_options(platewise_options INTERFACE -Werror)
endif()
if(PLATEWISE_SANITIZE)
    target_compile_options(platewise_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                       -fno-sanitize-recover=undefined)
    target_link_options(platewise_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(platewise_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_KEYWORDS)
