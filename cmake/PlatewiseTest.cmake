# platewise_add_test(<name>
#     SOURCES <files>              a QtTest executable (QTEST_MAIN or QTEST_GUILESS_MAIN in the source)
#     LIBS <libraries>
#     LABEL unit|qml|peer|integration
#     [QML_DIR <dir>]              a Qt Quick Test runner over the tst_*.qml files of <dir>
#     [WRAPPER <command...>]       run the test through this command (for example a keyring session)
#     [ENVIRONMENT <VAR=value...>] overrides of the fixed defaults below
#     [TIMEOUT <seconds>])
#
# Every test runs offscreen, in the UTC time zone and the C.UTF-8 locale unless it sets its own.
#
# Every test fails on a QML warning: a binding loop, a warning that points into a .qml file or one the QML engine
# reports without a place. QtTest installs its own message handler when a test starts and never passes messages on
# to one installed before it, so the check reads what the test printed instead; a warning a test expects on purpose
# is swallowed by QTest::ignoreMessage and never printed.
#
# Every wait in a test ends, failing with its message, well before ctest's TIMEOUT: the program is told its limit
# (PLATEWISE_TEST_TIMEOUT, read by tests/fakes/WaitCeiling.h) and every source gets tests/fakes/TryWaits.h first,
# which makes Qt's QTRY_* macros wait under that ceiling by the clock instead of re-waiting twice their timeout.
# Under the sanitizers every test runs through tests/sanitizer/rerun-on-tracer-crash, which runs a program again only
# when LeakSanitizer's own tracer crashed in the exit leak check (a fault of the runtime on busy machines).
if(PLATEWISE_SANITIZE)
    set(PLATEWISE_TEST_LAUNCHER ${PROJECT_SOURCE_DIR}/tests/sanitizer/rerun-on-tracer-crash)
endif()

# Makes the QTRY_* macros of <target>'s sources wait as tests/fakes/TryWaits.h says.
function(platewise_test_waits target)
    target_compile_options(${target} PRIVATE
        "$<$<COMPILE_LANGUAGE:CXX>:SHELL:-include ${PROJECT_SOURCE_DIR}/tests/fakes/TryWaits.h>")
endfunction()

function(platewise_add_test name)
    cmake_parse_arguments(ARG "" "LABEL;QML_DIR;TIMEOUT" "SOURCES;LIBS;WRAPPER;ENVIRONMENT" ${ARGN})
    if(NOT ARG_LABEL)
        set(ARG_LABEL unit)
    endif()
    qt_add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE platewise_options Qt6::Test ${ARG_LIBS})
    platewise_test_waits(${name})
    if(ARG_QML_DIR)
        target_link_libraries(${name} PRIVATE Qt6::QuickTest)
        target_compile_definitions(${name} PRIVATE QUICK_TEST_SOURCE_DIR="${ARG_QML_DIR}")
        platewise_link_qml_plugins(${name})
    endif()
    add_test(NAME ${name} COMMAND ${PLATEWISE_TEST_LAUNCHER} ${ARG_WRAPPER} $<TARGET_FILE:${name}>)
    set(env QT_QPA_PLATFORM=offscreen TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8 QT_LOGGING_RULES=qt.qml.typeresolution.cycle=false)
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 120)
    endif()
    list(APPEND env PLATEWISE_TEST_TIMEOUT=${ARG_TIMEOUT} ${ARG_ENVIRONMENT})
    set(qml_warning "Binding loop detected" "Q(WARN|CRITICAL|FATAL) *: .*([.]qml:[0-9]+|<Unknown File>|QML [A-Za-z_]+:)")
    set_tests_properties(${name} PROPERTIES LABELS ${ARG_LABEL} ENVIRONMENT "${env}" TIMEOUT ${ARG_TIMEOUT}
        FAIL_REGULAR_EXPRESSION "${qml_warning}")
endfunction()
