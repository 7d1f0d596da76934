#pragma once

#include "hostkit/AgentFactory.h"

namespace Host {

// An agent library loaded into the process for good. The host knows its agent only through the
// factory that the library exports.
class AgentLibrary {
 public:
  // Throws std::runtime_error when the library or its factory cannot be found.
  explicit AgentLibrary(char const* fileName);

  Mox::Ptr<Hostkit::CAgent> agentNew(Mox::Name const& name) const { return factory_(name); }

 private:
  Hostkit::AgentFactory factory_;
};

}  // namespace Host
