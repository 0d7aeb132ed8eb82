# Read by CTest before it runs any test, so that all of them inherit these options.
set(ENV{ASAN_OPTIONS} "handle_abort=1:check_initialization_order=1")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/leaks.supp:print_suppressions=0")
# Any race is a failure, and the reports go to the test's output.
set(ENV{TSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/../tsan.supp:print_suppressions=0:second_deadlock_stack=1")
