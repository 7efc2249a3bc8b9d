# Warning and sanitizer settings shared by every target of the project.
add_library(platewise_options INTERFACE)
# The compile options are g++'s and apply to C++ sources only: the Objective-C++ facade (src/VantorObjC) is compiled
# by clang with flags of its own and links the instrumented libraries unsanitized.
target_compile_options(platewise_options INTERFACE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wsuggest-override>)
if(PLATEWISE_WERROR)
    target_compile_options(platewise_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Werror>)
endif()
# AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer; every report ends the process, so a test that
# provokes one fails. Frame pointers keep the reports' stacks whole. g++ 12's maybe-uninitialized analysis misfires
# on the instrumented code (moves of std::optional, std::variant and std::function members), so it is left to the
# unsanitized builds.
if(PLATEWISE_SANITIZE)
    target_compile_options(platewise_options INTERFACE
        $<$<COMPILE_LANGUAGE:CXX>:-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
                                  -Wno-maybe-uninitialized>)
    target_link_options(platewise_options INTERFACE -fsanitize=address,undefined)
endif()
target_compile_definitions(platewise_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_KEYWORDS)
