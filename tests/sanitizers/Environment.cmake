# Read by CTest before it runs any test, so that all of them inherit these options.
# The runtime's own record of the main thread's dynamic thread-local blocks is now and then found spoilt when the leak
# check reads it at exit (it reads a block at a small address, and its tracer dies of a segmentation fault though every
# test passed). Those blocks come from malloc and are reached through the thread's vector of them all the same, so the
# leak check loses nothing without that record.
set(ENV{ASAN_OPTIONS} "handle_abort=1:check_initialization_order=1:intercept_tls_get_addr=0")
set(ENV{UBSAN_OPTIONS} "halt_on_error=1:print_stacktrace=1")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/leaks.supp:print_suppressions=0")
# Any race is a failure, and the reports go to the test's output.
set(ENV{TSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/../tsan.supp:print_suppressions=0:second_deadlock_stack=1")
