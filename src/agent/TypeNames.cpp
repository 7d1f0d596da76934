// The names of the types that this library defines, as metadata in the section ".mox.type" of the
// library file for the framework to read; no code here reads it. The names are grouped by source
// unit in the order in which the library is built, and each unit's names stand in the reverse of
// its registration order. Each name ends with a NUL. The first name of a unit, and any name of 32
// bytes or more with its NUL, starts on a multiple of 32 bytes (a name of 64 bytes or more on a
// multiple of 64), the gap filled with NULs.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace {

// Each unit's types in the order in which it registers them.
constexpr std::string_view tcamCmdRingTypes[] = {
    "Hardware::Pelo::AradTcam::TcamWriteCmd",
    "Hardware::Pelo::AradTcam::TcamAccessProfileWriteCmd",
    "Hardware::Pelo::AradTcam::TcamPdProfileWriteCmd",
    "Hardware::Pelo::AradTcam::TcamBankBlockOwnerWriteCmd",
    "Hardware::Pelo::AradTcam::TcamNopWriteCmd",
    "Hardware::Pelo::AradTcam::TcamResetBlockWriteCmd",
    "Hardware::Pelo::AradTcam::TcamParityMachineConfigurationWriteCmd",
    "Hardware::Pelo::AradTcam::TcamInitWriteCmd",
    "Hardware::Pelo::AradTcam::HitTableType",
    "Hardware::Pelo::AradTcam::TcamActionHitWriteCmd",
    "Hardware::Pelo::AradTcam::TcamReservationCmds",
    "Hardware::Pelo::AradTcam::TcamDownloadCmds",
    "Hardware::Pelo::AradTcam::TcamManager0Cmd",
    "Hardware::Pelo::AradTcam::TcamManager1Cmd",
    "Hardware::Pelo::AradTcam::TcamQueryFailureCmd",
};

constexpr std::string_view peloTcamAgentTypes[] = {
    "Hardware::Pelo::AradTcam::BankMap",
    "Hardware::Pelo::AradTcam::LocalTcamRequest",
    "Hardware::Pelo::AradTcam::LocalTcamGrant",
    "Hardware::Pelo::AradTcam::LocalDbInfo",
    "Hardware::Pelo::AradTcam::LocalConfig",
    "Hardware::Pelo::AradTcam::ResourceType",
    "Hardware::Pelo::AradTcam::FapResourceStatus",
    "Hardware::Pelo::AradTcam::ResourceStatus",
    "Hardware::Pelo::AradTcam::FapAradTcamStatus",
    "Hardware::Pelo::AradTcam::AradTcamStatus",
    "Hardware::Pelo::AradTcam::LocalStatus",
    "Hardware::Pelo::AradTcam::TcamSharedDbs",
    "Hardware::Kbp::UdaBankMap",
    "Hardware::Kbp::FapTcamStatus",
    "Hardware::Kbp::TcamStatus",
    "Hardware::Kbp::FapLsnStatus",
    "Hardware::Kbp::LsnStatus",
};

constexpr std::string_view peloTcamAgent[] = {
    "Hardware::Pelo::AradTcam::TcamRequestDirSm",
    "Hardware::Pelo::AradTcam::TcamRequestInputDirSm",
    "Hardware::Pelo::AradTcam::ResourceDir",
    "Hardware::Pelo::AradTcam::TcamAllocationSm",
    "Hardware::Pelo::AradTcam::CurrentBank",
    "Hardware::Pelo::AradTcam::TcamParitySm",
    "Hardware::Pelo::AradTcam::TcamManagerSm",
    "Hardware::Pelo::AradTcam::AgentSm",
    "Hardware::Pelo::AradTcam::Agent",
};

constexpr std::string_view resourceSm[] = {
    "Hardware::Pelo::AradTcam::ResourceSmFapData",
    "Hardware::Pelo::AradTcam::ResourceSm",
};

constexpr std::string_view aradTcamSm[] = {
    "Hardware::Pelo::AradTcam::AradTcamSm",
};

constexpr std::string_view kbpTcamSm[] = {
    "Hardware::Kbp::FapKbpTcamSmData",
    "Hardware::Kbp::TcamSm",
};

constexpr std::string_view kbpLsnSm[] = {
    "Hardware::Kbp::LsnSm",
};

constexpr std::string_view kbpCmdRingTypes[] = {
    "Hardware::Kbp::NopWriteCmd",
    "Hardware::Kbp::ElkWriteCmd",
    "Hardware::Kbp::LowPowerModeControlWriteCmd",
    "Hardware::Kbp::UdaConfigurationWriteCmd",
    "Hardware::Kbp::BlockNConfigurationWriteCmd",
    "Hardware::Kbp::LtrInfo",
    "Hardware::Kbp::LtrWriteCmd",
    "Hardware::Kbp::LtrBlockSelectXWriteCmd",
    "Hardware::Kbp::LtrSuperblockKpuSelectWriteCmd",
    "Hardware::Kbp::LtrParallelSearchXWriteCmd",
    "Hardware::Kbp::LtrRangeInsertion0WriteCmd",
    "Hardware::Kbp::LtrRangeInsertion1WriteCmd",
    "Hardware::Kbp::LtrExtendedCapability0WriteCmd",
    "Hardware::Kbp::LtrKpuNKeyConstruction0WriteCmd",
    "Hardware::Kbp::LtrKpuNKeyConstruction1WriteCmd",
    "Hardware::Kbp::LtrOpcodeExtensionWriteCmd",
};
constexpr std::span<std::string_view const> units[] = {
    tcamCmdRingTypes, peloTcamAgentTypes, peloTcamAgent, resourceSm,
    aradTcamSm,       kbpTcamSm,          kbpLsnSm,      kbpCmdRingTypes,
};

constexpr std::size_t alignmentOf(std::size_t size, bool firstOfUnit) {
  if (size >= 64) return 64;
  return size >= 32 || firstOfUnit ? 32 : 1;
}

// Lays the names out, and writes them into `image` unless it is null. Returns the size.
constexpr std::size_t layOut(char* image) {
  std::size_t at = 0;
  for (std::span<std::string_view const> const unit : units) {
    for (std::size_t i = unit.size(); i-- > 0;) {
      std::string_view const name = unit[i];
      std::size_t const alignment = alignmentOf(name.size() + 1, i + 1 == unit.size());
      at = (at + alignment - 1) / alignment * alignment;
      for (char const c : name) {
        if (image) image[at] = c;
        ++at;
      }
      ++at;  // the NUL, as the image starts all NUL
    }
  }
  return at;
}

constexpr std::array<char, layOut(nullptr)> imageOfNames() {
  std::array<char, layOut(nullptr)> image{};
  layOut(image.data());
  return image;
}

[[gnu::used, gnu::section(".mox.type"), gnu::aligned(64)]] constexpr auto typeNames =
    imageOfNames();

static_assert(typeNames.size() == 3585);

}  // namespace
