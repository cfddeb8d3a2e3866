// A shared object that is not a component library: it exports no class-object entry.
extern "C" __attribute__((visibility("default"))) int TestLibraryVersion() {
    return 1;
}
