// Entry point the engine calls after loading the library.
extern "C" __attribute__((visibility("default"))) int pexaro_studycore_main() { return 0; }
