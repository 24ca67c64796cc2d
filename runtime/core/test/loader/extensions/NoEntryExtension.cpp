// NoEntryExtension: a library in the extensions directory without the entry point.
extern "C" int orvane_test_no_entry_marker() {
    return 42;
}
