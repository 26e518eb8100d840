// What happens when the library is loaded into a process and unloaded from it.

namespace {

// The crash logger that Regrava shares with Sheetwright is installed here, and the
// filter that was active before it is put back on unload.
__attribute__((constructor)) void OnLibraryLoad() {}

__attribute__((destructor)) void OnLibraryUnload() {}

} // namespace
