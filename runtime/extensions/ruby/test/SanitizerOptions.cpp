// SanitizerOptions: the sanitizer settings the Ruby tests need, read by the sanitizer runtimes.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_options() {
    return "suppressions=" ORVANE_RUBY_TEST_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

extern "C" const char* __asan_default_options() {
    return "detect_stack_use_after_return=0";
}
#endif
