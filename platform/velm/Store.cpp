/*
 * Walks paths through the directory tree: entity() looks up and gives up with null, while
 * directoryIs() makes what is missing and throws where it cannot.
 */
#include "velm/Store.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace Velm {

// The framework's type names are the qualified names of the classes.
Mox::String8 typeName(Mox::Entity const& entity) {
  // typeid gives the object's dynamic type, so a derived class shows its own name. The demangled
  // text comes from malloc, hence the deleter.
  char const* const mangled = typeid(entity).name();
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> const demangled(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 ? demangled.get() : mangled;
}

Store::Store() : root_(Mox::make<Mox::Dir>("")) {}

Mox::Ptr<Mox::Entity> Store::entity(std::string_view path) const {
  Mox::Ptr<Mox::Entity> found = root_;
  while (!path.empty()) {
    auto const dir = Mox::dynamicCast<Mox::Dir>(found);
    if (!dir) return nullptr;
    auto const slash = path.find('/');
    found = dir->entity(Mox::Name(path.substr(0, slash)));
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return found;
}

Mox::Ptr<Mox::Dir> Store::directoryIs(std::string_view path) {
  Mox::Ptr<Mox::Dir> dir = root_;
  // For "a/b", begin runs 0, 2, 4 and stops past size 3. With "<=", a trailing slash still reaches
  // childIs, whose empty name throws.
  for (std::size_t begin = 0; begin <= path.size();) {
    std::size_t const end = std::min(path.find('/', begin), path.size());
    dir = childIs<Mox::Dir>(*dir, path.substr(begin, end - begin), path.substr(0, end));
    begin = end + 1;
  }
  return dir;
}

}  // namespace Velm
