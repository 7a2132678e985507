// Configure and ShowAbout open windows owned by the game's own window, so they are the
// only plug-in calls made inside the game's process.
#include "solver/SolverHost.h"

#include <boxwright/solver_plugin.h>

#include <dlfcn.h>

namespace bw {

namespace {

bool CallWindowExport(const std::string& pluginPath, const char* exportName, void* ownerWindow) {
    // A bare file name would make the loader search the system's library folders.
    const std::string path =
        pluginPath.find('/') == std::string::npos ? "./" + pluginPath : pluginPath;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    void* symbol = ::dlsym(library, exportName);
    if (symbol) reinterpret_cast<ConfigureFunction>(symbol)(ownerWindow);
    ::dlclose(library);
    return symbol != nullptr;
}

}  // namespace

bool CallSolverConfigure(const std::string& pluginPath, void* ownerWindow) {
    return CallWindowExport(pluginPath, "Configure", ownerWindow);
}

bool CallSolverShowAbout(const std::string& pluginPath, void* ownerWindow) {
    return CallWindowExport(pluginPath, "ShowAbout", ownerWindow);
}

}  // namespace bw
