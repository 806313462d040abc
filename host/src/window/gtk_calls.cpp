#include "window/gtk_calls.h"

#include <dlfcn.h>

namespace vaelmoor {

const GtkCalls* gtkCalls() {
  static const GtkCalls* loaded = [] () -> const GtkCalls* {
    // Its dependencies (GTK, GDK, GLib, JavaScriptCore) come with it and are searched too.
    void* lib = dlopen("libwebkit2gtk-4.1.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    static GtkCalls calls;
    bool complete = true;
#define VAELMOOR_LOAD(name)                                                   \
    calls.name = reinterpret_cast<decltype(calls.name)>(dlsym(lib, #name)); \
    complete = complete && calls.name;
    VAELMOOR_GTK_CALLS(VAELMOOR_LOAD)
#undef VAELMOOR_LOAD
    return complete ? &calls : nullptr;
  }();
  return loaded;
}

}  // namespace vaelmoor
