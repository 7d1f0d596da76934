#include "support/AllocFixture.h"

namespace AllocTest {
namespace {

// The databases whose information is the same on every slice.
constexpr std::array invariantDbs{23, 24, 28, 27, 26, 9, 29};

TcamDbInfo::Properties propertiesOf(Database database, DbProperties const& properties) {
  return {.db = database,
          .storage = properties.storage,
          .keySize = properties.keySize,
          .profileIndex = DbProfileIndex(properties.profileIndex),
          .ownerBits = static_cast<OwnerBits>(properties.ownerBits),
          .reservedBank = AradBankMap(properties.reservedBank),
          .primaryDb = properties.primaryDb};
}

}  // namespace

AllocFixture::AllocFixture() {
  localStatus->resourceIs(aradTcamStatusFactory());
  slice("slice1", {0, 1}, FapType::banks16);
  slice("slice2", {2, 3}, FapType::banks16);
}

AllocFixture::~AllocFixture() = default;

void AllocFixture::slice(std::string const& name, std::initializer_list<U32> faps, FapType type) {
  Cmdpipe::Fapmask mask;
  for (U32 const number : faps) {
    platform->fapIs(fap(number), name + "/" + std::to_string(number), type,
                    Hardware::ChipType::model5);
    mask.fapIdIs(fap(number), true);
  }
  platform->fapmaskForSliceIs(name, mask);
  pmfInfo->entityIs<Mox::Dir>(name)->entityIs<TcamDbStatusDir>(TcamDbStatusDir::entryName);
  platform->slotInfoIs(name, {SlotState::ready});
}

void AllocFixture::fapTypeIs(FapId fapId, FapType type) {
  platform->fapIs(fapId, platform->fapName(fapId), type, platform->chipType(fapId));
}

void AllocFixture::commonDbInfo(Database database, DbProperties const& properties) {
  common->dbInfoIs(propertiesOf(database, properties));
}

void AllocFixture::sliceDbInfo(std::string const& name, Database database,
                               DbProperties const& properties) {
  sliceDbStatus(*pmfInfo, name)->dbInfoIs(propertiesOf(database, properties));
}

void AllocFixture::published(FapId fapId, Database database, U32 requestId, U16 allocation,
                             std::string const& owner, U32 keyVersion) {
  grantStatus->grantIs(TcamGrant({fapId, database}, requestId, owner, TcamAllocationResult::granted,
                                 AradBankMap(allocation), {}, {},
                                 OlmTcam::TcamKeyVersion(keyVersion)));
}

void AllocFixture::start() {
  for (int const invariant : invariantDbs) localStatus->invariantDbIs(db(invariant), true);
  for (auto const& [name, entry] : pmfInfo->entityPtr()) {
    if (auto const status = sliceDbStatus(*pmfInfo, name)) localStatus->populateLocalDbInfo(status);
  }
  aradTcam = aradTcamSmFactory(localConfig, localStatus, pmfInfo, platform, cmdRingConfig);
  resourceDir->smIs(aradTcam);
  allocationSm = tcamAllocationSmFactory(localConfig, localStatus, resourceDir);
  intake = tcamRequestInputDirSmFactory(requests, localConfig, localStatus);
}

TcamRequestDir& AllocFixture::client(std::string const& name) {
  return *requests->entityIs<TcamRequestDir>(name);
}

void AllocFixture::removeClient(std::string const& name) { requests->entityPtrDel(name); }

void AllocFixture::put(FapId fapId, Database database, U32 numBanks, U16 inUse,
                       std::string const& clientName) {
  client(clientName)
      .requestIs(TcamRequest({fapId, database}, nextRequestId_++, AradBankMap(inUse), numBanks, {},
                             0, {}, 0, OlmTcam::TcamKeyVersion::unstated()));
}

void AllocFixture::withdraw(FapId fapId, Database database, std::string const& clientName) {
  client(clientName).requestDel({fapId, database});
}

LocalTcamGrant AllocFixture::grant(FapId fapId, Database database) const {
  return localStatus->grant({fapId, database});
}

U32 AllocFixture::allocation(FapId fapId, Database database) const {
  return grant(fapId, database).allocation().value();
}

U32 AllocFixture::freeBanks(FapId fapId) const {
  return localStatus->resource(ResourceType::aradTcam)->unallocatedBanksOnFap(fapId).value();
}

FapAradTcamStatus& AllocFixture::fapRecord(FapId fapId) const {
  auto const record = Mox::dynamicCast<FapAradTcamStatus>(
      localStatus->resource(ResourceType::aradTcam)->fapResourceStatus(fapId));
  return *record;
}

U32 AllocFixture::ownerBitmap(FapId fapId) const { return fapRecord(fapId).bankOwnerBitmap(); }

}  // namespace AllocTest
