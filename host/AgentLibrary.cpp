#include "host/AgentLibrary.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace Host {

// The library stays loaded: its objects live as long as the process.
AgentLibrary::AgentLibrary(char const* fileName) {
  void* const library = dlopen(fileName, RTLD_NOW | RTLD_GLOBAL);
  if (!library) throw std::runtime_error(dlerror());
  auto const* const entry =
      static_cast<Hostkit::AgentFactory const*>(dlsym(library, Hostkit::agentFactorySymbol));
  if (!entry) {
    throw std::runtime_error(std::string(fileName) + " exports no " + Hostkit::agentFactorySymbol);
  }
  factory_ = *entry;
}

}  // namespace Host
