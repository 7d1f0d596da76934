#pragma once

#include <map>
#include <utility>
#include <vector>

#include "cmdpipe/CmdRingConfig.h"
#include "cmdpipe/CmdRingStatus.h"

namespace Cmdpipe {

// The configurations that one ring serves, in the order they were added, each with the status in
// which the ring reports its completions. The ring's state machine holds it.
class CmdRingConfigStatusPairs : public Mox::PtrInterface {
 public:
  explicit CmdRingConfigStatusPairs(Mox::Name name) : name_(std::move(name)) {}

  Mox::Name const& name() const { return name_; }

  // Adds a configuration, once.
  void configEnq(Mox::Ptr<CmdRingConfig> const& config);
  std::vector<Mox::Ptr<CmdRingConfig>> const& config() const { return config_; }

  // Pairs a configuration, which it adds if need be, with its status; null undoes it. Completions
  // of a configuration without a status are not reported.
  void statusIs(Mox::Ptr<CmdRingConfig> const& config, Mox::Ptr<CmdRingStatus> const& status);
  Mox::Ptr<CmdRingStatus> status(CmdRingConfig const& config) const;

 private:
  Mox::Name name_;
  std::vector<Mox::Ptr<CmdRingConfig>> config_;
  std::map<CmdRingConfig const*, Mox::Ptr<CmdRingStatus>> status_;  // keyed by members of config_
};

Mox::Ptr<CmdRingConfigStatusPairs> cmdRingConfigStatusPairsFactory(Mox::Name const& name);

}  // namespace Cmdpipe
