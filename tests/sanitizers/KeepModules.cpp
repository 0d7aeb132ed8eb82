// SDL unloads the GL driver with the window. LeakSanitizer would then count what the driver keeps as lost, and could
// not say whose it was, so sanitized programs never unload anything.
extern "C" int dlclose(void* /*module*/) {
    return 0;
}
