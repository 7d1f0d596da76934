/*
 * Changes the free-bank records and lets their observers know. Each setter passes the field, its
 * attribute number and the observer method to a shared helper, and the per-FAP bank calls go
 * through `recordOf` to the record's own setter.
 */
#include "types/ResourceStatus.h"

#include "mox/Exception.h"

namespace Hardware::Pelo::AradTcam {

void FapResourceStatus::unallocatedBanksIs(BankMap banks) {
  update(unallocatedBanks_, banks, unallocatedBanksAttr, &NotifieeConst::onUnallocatedBanks);
}

U32 FapResourceStatus::numAllocRequestsInc(U32 step) {
  return increase(numAllocRequests_, step, numAllocRequestsAttr,
                  &NotifieeConst::onNumAllocRequests);
}

void FapResourceStatus::numAllocRequestsIs(U32 count) {
  // The step is unsigned, so a lower count works by wrapping: going from 5 to 3 passes 4294967294,
  // and adding that to 5 gives 3.
  numAllocRequestsInc(count - numAllocRequests_);
}

U32 FapResourceStatus::numFreeRequestsInc(U32 step) {
  return increase(numFreeRequests_, step, numFreeRequestsAttr, &NotifieeConst::onNumFreeRequests);
}

void FapResourceStatus::numFreeRequestsIs(U32 count) {
  numFreeRequestsInc(count - numFreeRequests_);
}

Mox::Ptr<FapResourceStatus> ResourceStatus::fapResourceStatusDel(FapId fapId) {
  return fapResourceStatus_.remove(fapId);
}

Mox::Ptr<FapResourceStatus> ResourceStatus::fapResourceStatusDel(Records::IteratorConst const& at) {
  return fapResourceStatus_.remove(at);
}

void ResourceStatus::fapResourceStatusIs(Mox::Ptr<FapResourceStatus> const& record) {
  if (!record) {
    // Must come before the record is stored, since its key is read through the pointer.
    Mox::throwNullParameter("Hardware::Pelo::AradTcam::ResourceStatus", "fapResourceStatus");
  }
  fapResourceStatus_.put(record->fapId(), record);
}

void ResourceStatus::maxBankMapIs(BankMap banks) {
  update(maxBankMap_, banks, maxBankMapAttr, &NotifieeConst::onMaxBankMap);
}

BankMap ResourceStatus::unallocatedBanksOnFap(FapId fapId) const {
  return recordOf(fapId).unallocatedBanks();
}

void ResourceStatus::unallocatedBanksOnFapIs(FapId fapId, BankMap v) {
  // The maximum has to be set before banks are recorded as free, as the new map is held against
  // it.
  MOX_ASSERT(v <= maxBankMap());
  recordOf(fapId).unallocatedBanksIs(v);
}

FapResourceStatus& ResourceStatus::recordOf(FapId fapId) const {
  // The all-FAP identifier is refused even though it may have a record, because that record serves
  // its counters and not a bank map.
  MOX_ASSERT(fapId != FapId::allFap());
  Mox::Ptr<FapResourceStatus> const* const record = fapResourceStatus_.find(fapId);
  MOX_ASSERT_AS(record, "fapResourceStatus(fapId)");
  return **record;
}

}  // namespace Hardware::Pelo::AradTcam
