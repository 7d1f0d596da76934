#pragma once

#include <string_view>

#include "mox/Concat.h"
#include "mox/Dir.h"
#include "mox/Exception.h"

namespace Velm {

// The qualified name of an entity's type, as a mount names it: "Hardware::Pelo::Status".
Mox::String8 typeName(Mox::Entity const& entity);

// The state database of the process: entities by path, in a tree of directories below one root. A
// path is names joined by "/". The host owns the store and it outlives every agent: an agent that
// starts again mounts the very objects that its predecessor left, as they were left.
class Store : public Mox::PtrInterface {
 public:
  Store();

  // Null when a part of the path is missing, or one before the last is no directory. The empty
  // path is the root directory's.
  Mox::Ptr<Mox::Entity> entity(std::string_view path) const;

  // The T at the path. A missing one is made, named after the last part of the path, and so are
  // the missing directories on the way. A part that holds an entity of another type is not
  // replaced: that throws NameInUseException. An empty part throws RangeException.
  template <class T>
  Mox::Ptr<T> entityIs(std::string_view path) {
    auto const slash = path.rfind('/');
    if (slash == std::string_view::npos) return childIs<T>(*root_, path, path);
    return childIs<T>(*directoryIs(path.substr(0, slash)), path.substr(slash + 1), path);
  }

 private:
  Mox::Ptr<Mox::Dir> directoryIs(std::string_view path);

  template <class T>
  static Mox::Ptr<T> childIs(Mox::Dir& dir, std::string_view name, std::string_view path) {
    if (name.empty()) Mox::throwRangeException(Mox::concat("no name in the path '", path, "'"));
    Mox::Name const childName(name);
    Mox::Ptr<Mox::Entity> const existing = dir.entity(childName);
    if (!existing) return dir.entityIs<T>(childName);
    Mox::Ptr<T> child = Mox::dynamicCast<T>(existing);
    if (!child) {
      Mox::throwNameInUseException(Mox::concat(path, " holds a ", typeName(*existing)));
    }
    return child;
  }

  Mox::Ptr<Mox::Dir> root_;
};

}  // namespace Velm
