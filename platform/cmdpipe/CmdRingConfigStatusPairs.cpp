#include "cmdpipe/CmdRingConfigStatusPairs.h"

#include <algorithm>

#include "mox/Exception.h"

namespace Cmdpipe {

void CmdRingConfigStatusPairs::configEnq(Mox::Ptr<CmdRingConfig> const& config) {
  MOX_ASSERT(config);
  if (std::find(config_.begin(), config_.end(), config) == config_.end()) config_.push_back(config);
}

void CmdRingConfigStatusPairs::statusIs(Mox::Ptr<CmdRingConfig> const& config,
                                        Mox::Ptr<CmdRingStatus> const& status) {
  MOX_ASSERT(config);
  configEnq(config);
  if (status) {
    status_[config.get()] = status;
  } else {
    status_.erase(config.get());
  }
}

Mox::Ptr<CmdRingStatus> CmdRingConfigStatusPairs::status(CmdRingConfig const& config) const {
  auto const found = status_.find(&config);
  return found == status_.end() ? nullptr : found->second;
}

Mox::Ptr<CmdRingConfigStatusPairs> cmdRingConfigStatusPairsFactory(Mox::Name const& name) {
  return Mox::make<CmdRingConfigStatusPairs>(name);
}

}  // namespace Cmdpipe
