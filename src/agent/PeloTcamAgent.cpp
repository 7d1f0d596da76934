// How reflection sees the agent: its entities, its start-up machine and the machines that the
// start-up builds, one declaration per type. The attribute numbers are part of the interface that
// generic clients use; the flag words are what introspection is told.
//
// An object argument that the machine needs is required: a generic constructor or maker refuses a
// null one by its name before anything is made. The two inputs that the start-up waits for may be
// null.

#include "agent/PeloTcamAgent.h"

#include <initializer_list>

#include "agent/Agent.h"
#include "mox/TypeUnit.h"

namespace Hardware::Pelo::AradTcam {
namespace {

// The descriptors below call this function, and its table at the end of the file takes their
// addresses, so each side needs the other. Declaring it here breaks the circle. The later unnamed
// namespace in this file is the same one, so this declaration and that definition are one
// function.
Mox::TypeUnit& peloTcamAgentTypes();

using Mox::overloadOf;
// Marks an argument for which a generic call refuses null. An entry without it, such as
// redundancyStatus, lets null through, so whoever adds an object argument must decide this for
// each list. Value arguments such as fapId or quietPeriod carry no mark.
constexpr auto required = Mox::NullArgument::refused;

// The references that the start-up machine is made with, in order.
std::initializer_list<Mox::ParamName> const& agentSmArguments() {
  // Both AgentSm's constructor and the Agent's maker of agentSm describe their arguments with this
  // one list, so names, order and null rules cannot drift apart. The arguments are positional: a
  // new one must take the same place here as in the code that makes the machine. Of the fifteen
  // entries only redundancyStatus and hwPeloStatus have no mark; they are the two inputs that may
  // still be null when the machine is made.
  static std::initializer_list<Mox::ParamName> const arguments = {
      {"tcamRequestConfigDir", "Mox::Dir", required},
      {"localConfig", "Hardware::Pelo::AradTcam::LocalConfig", required},
      {"localStatus", "Hardware::Pelo::AradTcam::LocalStatus", required},
      {"commonStatus", "Hardware::Pelo::AradTcam::TcamDbStatusDir", required},
      {"pmfInfoDir", "Mox::Dir", required},
      {"grantStatus", "Hardware::Pelo::AradTcam::GrantStatus", required},
      {"cmdRingConfig", "Cmdpipe::CmdRingConfig", required},
      {"cmdRingStatus", "Cmdpipe::CmdRingStatus", required},
      {"redundancyStatus", "Redundancy::RedundancyStatus"},
      {"agentInterruptData", "Pelo::Interrupts::AgentInterruptData", required},
      {"fapInterruptStatus", "Pelo::Interrupts::PeloInterruptStatus", required},
      {"coprocessorStatus", "Cmdpipe::CoprocessorStatus", required},
      {"tcamCoprocessor", "Cmdpipe::CoprocessorStatus", required},
      {"attachedCoprocessor", "Cmdpipe::CoprocessorStatus", required},
      {"hwPeloStatus", "Hardware::Pelo::Status"}};
  // A reference may be returned because the array behind a static initializer_list lives as long
  // as the list itself. With a local list that is not static, the array would be gone on return
  // and both callers would read dead memory.
  return arguments;
}

}  // namespace

// Like the other descriptors, it holds no type node itself: it hands the shared unit the type's
// short name and a function that fills in the description, and returns the node that the unit
// gives back. The description is therefore written in one place only, whether it is reached
// through this call or through the unit's table.
Mox::MoxType* TcamRequestDirSm::_fwkType() {
  return peloTcamAgentTypes().type<TcamRequestDirSm>("TcamRequestDirSm", [](auto& type) {
    // Each flags call belongs to the declaration just before it, so a new attribute must not be
    // put between an attribute and its flags. The generic constructor lets a null tcamRequestDir
    // or parentSm through and refuses the two others. parentSm's first word, 0x18220109, has the
    // bit 0x10000000 that no other parameter's has, so it must not be levelled with its
    // neighbours. The numbers go from 135 to 137; closing that gap would change the number by
    // which clients know handleTcamKeyVersion.
    type.constructor({{"tcamRequestDir", "Hardware::Pelo::AradTcam::TcamRequestDir"},
                      {"localConfig", "Hardware::Pelo::AradTcam::LocalConfig", required},
                      {"localStatus", "Hardware::Pelo::AradTcam::LocalStatus", required},
                      {"parentSm", "Hardware::Pelo::AradTcam::TcamRequestInputDirSm"}})
        .listConstructor(&tcamRequestDirSmFactory)
        .frameworkActivity()
        .flags(0x8200001, 0x400)
        .parameter(130, "tcamRequestDir", &TcamRequestDirSm::tcamRequestDir)
        .flags(0x8220109, 0x400)
        .derived(131, "name", &TcamRequestDirSm::name)
        .parameter(132, "localConfig", &TcamRequestDirSm::localConfig)
        .flags(0x8220109, 0x40000400)
        .parameter(133, "localStatus", &TcamRequestDirSm::localStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(134, "parentSm", &TcamRequestDirSm::parentSm)
        .flags(0x18220109, 0x40000400)
        .function(135, "handleTcamRequest",
                  overloadOf<TcamReqKey const&>(&TcamRequestDirSm::handleTcamRequest),
                  {"tcamReqKey"})
        .function(137, "handleTcamKeyVersion", &TcamRequestDirSm::handleTcamKeyVersion)
        .plain()
        .frameworkSwitches();
  });
}

// Describes the machine that TcamRequestDirSm names as its parentSm. The children are seen from
// here as the map tcamRequestDirSm, with a getter, a maker and a deleter, so the relation can be
// followed both ways: down through attribute 136 and up through the child's attribute 134.
Mox::MoxType* TcamRequestInputDirSm::_fwkType() {
  // Mox::PtrInterface is named as a second type here and for AgentSm, while the other machines
  // leave it out. A description copied from one of those must have it added.
  return peloTcamAgentTypes().type<TcamRequestInputDirSm, Mox::PtrInterface>(
      "TcamRequestInputDirSm", [](auto& type) {
        // A constructor position is not an attribute number. localConfig is the second argument
        // but attribute 132, because the derived name, which has a getter and no constructor
        // argument, takes 131. overloadOf selects handleInput by its parameter type, as the bare
        // address of an overloaded member would be ambiguous.
        type.constructor({{"inputDir", "Mox::Dir", required},
                          {"localConfig", "Hardware::Pelo::AradTcam::LocalConfig", required},
                          {"localStatus", "Hardware::Pelo::AradTcam::LocalStatus", required}})
            .listConstructor(&tcamRequestInputDirSmFactory)
            .frameworkActivity()
            .flags(0x8200001, 0x400)
            .parameter(130, "inputDir", &TcamRequestInputDirSm::inputDir)
            .flags(0x8220109, 0x400)
            .derived(131, "name", &TcamRequestInputDirSm::name)
            .parameter(132, "localConfig", &TcamRequestInputDirSm::localConfig)
            .flags(0x8220109, 0x40000400)
            .parameter(133, "localStatus", &TcamRequestInputDirSm::localStatus)
            .flags(0x8220109, 0x40000400)
            .function(134, "handleInput",
                      overloadOf<Mox::Name const&>(&TcamRequestInputDirSm::handleInput),
                      {{"name", "Mox::Name"}})
            .map(136, "tcamRequestDirSm", &TcamRequestInputDirSm::tcamRequestDirSm,
                 &TcamRequestInputDirSm::tcamRequestDirSmIs,
                 &TcamRequestInputDirSm::tcamRequestDirSmDel)
            .flags(0x9a20103, 0x400)
            .function(137, "allRequestorReady", &TcamRequestInputDirSm::allRequestorReady)
            .plain()
            .frameworkSwitches();
      });
}

// An entity rather than a machine, so it has neither framework activity nor framework switches.
// AgentSm makes and holds it as resourceDir, and both TcamAllocationSm and TcamManagerSm require
// one in their constructors: it is an object that the two machines share.
Mox::MoxType* ResourceDir::_fwkType() {
  return peloTcamAgentTypes().type<ResourceDir, Mox::Entity>("ResourceDir", [](auto& type) {
    // There is only a list constructor, with no argument names described beside it. The collection
    // sm is keyed by its members' attribute "type", so that attribute's name is relied on here.
    // Its number is the constant smAttr, not a literal, and changing the constant changes the
    // interface.
    type.listConstructor(&resourceDirFactory)
        .entities(smAttr, "sm", &ResourceDir::sm, &ResourceDir::smIs, &ResourceDir::smDel, "type");
  });
}

// Describes the machine that takes requests by key, through handleTcamRequest and through
// tryHandleTcamRequest, which also takes forceRequestEvaluation. Both are open to generic callers,
// under 133 and 134.
Mox::MoxType* TcamAllocationSm::_fwkType() {
  return peloTcamAgentTypes().type<TcamAllocationSm>("TcamAllocationSm", [](auto& type) {
    // hwPeloStatus is not among the constructor arguments: it is a stored attribute with a setter,
    // so a generic client can make the machine first and supply the status later. The parity and
    // manager machines differ, as they take it as a required argument. The numbers step from 134
    // to 136, and 135 must stay out of use for the later ones to keep theirs.
    type.constructor({{"localConfig", "Hardware::Pelo::AradTcam::LocalConfig", required},
                      {"localStatus", "Hardware::Pelo::AradTcam::LocalStatus", required},
                      {"resourceDir", "Hardware::Pelo::AradTcam::ResourceDir", required}})
        .listConstructor(&tcamAllocationSmFactory)
        .frameworkActivity()
        .flags(0x8200001, 0x400)
        .parameter(130, "localConfig", &TcamAllocationSm::localConfig)
        .flags(0x8220109, 0x400)
        .parameter(131, "localStatus", &TcamAllocationSm::localStatus)
        .flags(0x8220109, 0x400)
        .parameter(132, "resourceDir", &TcamAllocationSm::resourceDir)
        .flags(0x8220109, 0x40000400)
        .function(133, "handleTcamRequest",
                  overloadOf<TcamReqKey const&>(&TcamAllocationSm::handleTcamRequest),
                  {"tcamReqKey"})
        .function(134, "tryHandleTcamRequest", &TcamAllocationSm::tryHandleTcamRequest,
                  {"tcamReqKey", {"forceRequestEvaluation", "bool"}})
        .function(136, "handleSlotInfo", &TcamAllocationSm::handleSlotInfo,
                  {{"sliceName", "Mox::String"}})
        .stored(137, "hwPeloStatus", &TcamAllocationSm::hwPeloStatus,
                &TcamAllocationSm::hwPeloStatusIs)
        .flags(0x8220103, 0x400)
        .stored(138, "initialized", &TcamAllocationSm::initialized,
                &TcamAllocationSm::initializedIs)
        .flags(0x220103, 0x400)
        .function(139, "handleInitialized", &TcamAllocationSm::handleInitialized)
        .plain()
        .frameworkSwitches();
  });
}

// A small value type, not a machine: it pairs a FAP with a bank. TcamParitySm keeps these in its
// currentBank collection under the key "fapId", so the attribute's name here and the key's name
// there must stay the same.
Mox::MoxType* CurrentBank::_fwkType() {
  return peloTcamAgentTypes().type<CurrentBank>("CurrentBank", [](auto& type) {
    // The FAP is fixed when the value is made, while the bank has a setter and can change
    // afterwards. A generic constructor call with an empty list is refused, so no value arises
    // that way without a FAP. Attribute numbers count within their type: they start at 2 here and
    // at 130 in the machines.
    type.typeFlag(0x1)
        .constructor({{"fapId", "Hardware::Pelo::FapId"}})
        .listConstructor(&Mox::valueOf<CurrentBank, FapId>)
        .emptyListRefused()
        .equality()
        .parameter(2, "fapId", &CurrentBank::fapId)
        .stored(3, "bank", &CurrentBank::bank, &CurrentBank::bankIs)
        .flags(0x220107, 0x400);
  });
}

// Describes the parity machine. Its six constructor arguments are attributes 130 to 135 in the
// same order; what it keeps for itself, the current banks and the scan interval, follows from 136.
Mox::MoxType* TcamParitySm::_fwkType() {
  return peloTcamAgentTypes().type<TcamParitySm>("TcamParitySm", [](auto& type) {
    // All six arguments refuse null, hwPeloStatus among them, although AgentSm accepts a null one.
    // Through the generic constructor this machine can therefore be made only once the status is
    // there. The second flag word is not uniform: tcamCoprocessor and clock have 0x400, the other
    // four parameters 0x40000400. The numbers jump from 138 to 140.
    type.constructor({{"localStatus", "Hardware::Pelo::AradTcam::LocalStatus", required},
                      {"cmdRingConfig", "Cmdpipe::CmdRingConfig", required},
                      {"cmdRingStatus", "Cmdpipe::CmdRingStatus", required},
                      {"tcamCoprocessor", "Cmdpipe::CoprocessorStatus", required},
                      {"hwPeloStatus", "Hardware::Pelo::Status", required},
                      {"clock", "Mox::Clock", required}})
        .listConstructor(&tcamParitySmFactory)
        .frameworkActivity()
        .flags(0x8200001, 0x400)
        .parameter(130, "localStatus", &TcamParitySm::localStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(131, "cmdRingConfig", &TcamParitySm::cmdRingConfig)
        .flags(0x8220109, 0x40000400)
        .parameter(132, "cmdRingStatus", &TcamParitySm::cmdRingStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(133, "tcamCoprocessor", &TcamParitySm::tcamCoprocessor)
        .flags(0x8220109, 0x400)
        .parameter(134, "hwPeloStatus", &TcamParitySm::hwPeloStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(135, "clock", &TcamParitySm::clock)
        .flags(0x8220109, 0x400)
        .members(136, "currentBank", &TcamParitySm::currentBank, &TcamParitySm::currentBankIs,
                 &TcamParitySm::currentBankDel, "fapId")
        .flags(0x1a20103, 0x400)
        .stored(137, "scanInterval", &TcamParitySm::scanInterval, &TcamParitySm::scanIntervalIs)
        .flags(0x220103, 0x400)
        .function(138, "handleCoprocessor",
                  overloadOf<Mox::Name const&>(&TcamParitySm::handleCoprocessor),
                  {{"cop", "Mox::String"}})
        .function(
            140, "isParityScanAllowed", &TcamParitySm::isParityScanAllowed,
            {{"db", "Hardware::Pelo::AradTcam::Database"}, {"fapType", "Hardware::Pelo::FapType"}})
        .function(141, "handleClock", &TcamParitySm::handleClock)
        .plain()
        .stored(142, "initialized", &TcamParitySm::initialized, &TcamParitySm::initializedIs)
        .flags(0x220103, 0x400)
        .function(143, "handleInitialized", &TcamParitySm::handleInitialized)
        .plain()
        .frameworkSwitches();
  });
}

// Describes the machine that handles grants, coprocessors, the command ring's status and
// interrupts. It reads the same ring objects and tcamCoprocessor as the parity machine, and the
// same resourceDir as the allocation machine.
Mox::MoxType* TcamManagerSm::_fwkType() {
  return peloTcamAgentTypes().type<TcamManagerSm>("TcamManagerSm", [](auto& type) {
    // The eleven arguments are attributes 130 to 140 in order, so the last, clock, is 130 + 10 =
    // 140, and all of them refuse null. dataBufSize has no setter and its getter ignores the
    // instance, so every manager reports the same size. coprocessorsInDownload is made by name and
    // can be deleted again. The functions leave 146, 151 and 153 out, and these gaps are part of
    // the numbering.
    type.constructor({{"localStatus", "Hardware::Pelo::AradTcam::LocalStatus", required},
                      {"grantStatus", "Hardware::Pelo::AradTcam::GrantStatus", required},
                      {"resourceDir", "Hardware::Pelo::AradTcam::ResourceDir", required},
                      {"tcamCoprocessor", "Cmdpipe::CoprocessorStatus", required},
                      {"cmdRingConfig", "Cmdpipe::CmdRingConfig", required},
                      {"cmdRingStatus", "Cmdpipe::CmdRingStatus", required},
                      {"agentInterruptData", "Pelo::Interrupts::AgentInterruptData", required},
                      {"fapInterruptStatus", "Pelo::Interrupts::PeloInterruptStatus", required},
                      {"attachedCoprocessor", "Cmdpipe::CoprocessorStatus", required},
                      {"hwPeloStatus", "Hardware::Pelo::Status", required},
                      {"clock", "Mox::Clock", required}})
        .listConstructor(&tcamManagerSmFactory)
        .frameworkActivity()
        .flags(0x8200001, 0x400)
        .parameter(130, "localStatus", &TcamManagerSm::localStatus)
        .flags(0x8220109, 0x400)
        .parameter(131, "grantStatus", &TcamManagerSm::grantStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(132, "resourceDir", &TcamManagerSm::resourceDir)
        .flags(0x8220109, 0x40000400)
        .parameter(133, "tcamCoprocessor", &TcamManagerSm::tcamCoprocessor)
        .flags(0x8220109, 0x40000400)
        .parameter(134, "cmdRingConfig", &TcamManagerSm::cmdRingConfig)
        .flags(0x8220109, 0x40000400)
        .parameter(135, "cmdRingStatus", &TcamManagerSm::cmdRingStatus)
        .flags(0x8220109, 0x400)
        .parameter(136, "agentInterruptData", &TcamManagerSm::agentInterruptData)
        .flags(0x8220109, 0x400)
        .parameter(137, "fapInterruptStatus", &TcamManagerSm::fapInterruptStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(138, "attachedCoprocessor", &TcamManagerSm::attachedCoprocessor)
        .flags(0x8220109, 0x400)
        .parameter(139, "hwPeloStatus", &TcamManagerSm::hwPeloStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(140, "clock", &TcamManagerSm::clock)
        .flags(0x8220109, 0x400)
        .stored(141, "dataBuf", &TcamManagerSm::dataBuf, &TcamManagerSm::dataBufIs)
        .flags(0x220103, 0x400)
        .stored(142, "dataDmaAddr", &TcamManagerSm::dataDmaAddr, &TcamManagerSm::dataDmaAddrIs)
        .flags(0x220103, 0x400)
        .constant(143, "dataBufSize", [](TcamManagerSm const&) { return dataBufSize; })
        .instance(144, "coprocessorsInDownload", &TcamManagerSm::coprocessorsInDownload,
                  &TcamManagerSm::coprocessorsInDownloadIs,
                  &TcamManagerSm::coprocessorsInDownloadDel, {{"name", "Mox::Name"}})
        .function(145, "handleCoprocessor",
                  overloadOf<Mox::Name const&>(&TcamManagerSm::handleCoprocessor),
                  {{"cop", "Mox::String"}})
        .function(147, "handleClock", &TcamManagerSm::handleClock)
        .plain()
        .function(148, "handleCmdRingStatus", &TcamManagerSm::handleCmdRingStatus)
        .plain()
        .function(149, "handleTcamGrant",
                  overloadOf<TcamReqKey const&>(&TcamManagerSm::handleTcamGrant), {"tcamReqKey"})
        .function(150, "doUpdateGrant", &TcamManagerSm::doUpdateGrant, {"tcamReqKey", "grant"})
        .function(152, "handleInterrupt", &TcamManagerSm::handleInterrupt, {"fapInterruptData"})
        .function(154, "doVerify", &TcamManagerSm::doVerify)
        .plain()
        .stored(155, "initialized", &TcamManagerSm::initialized, &TcamManagerSm::initializedIs)
        .flags(0x220103, 0x400)
        .function(156, "handleInitialized", &TcamManagerSm::handleInitialized)
        .plain()
        .frameworkSwitches();
  });
}

// Describes the start-up machine. The machines that it builds show up as stored attributes 150 to
// 154, which can be read and set, while resourceDir, cmdRing and fapHandlerSm are instances with a
// maker and a deleter.
Mox::MoxType* AgentSm::_fwkType() {
  return peloTcamAgentTypes().type<AgentSm, Mox::PtrInterface>("AgentSm", [](auto& type) {
    // From the second argument on, the nth is attribute 130 + n: localConfig, the second, is 132
    // and hwPeloStatus, the fifteenth, is 145. The shift comes from resourceDir, which takes 131
    // although it is no argument. Among the stored attributes, the five machines have the first
    // flag word 0x8220103, while cmdBuf, quietPeriod and initialized have 0x220103. A new
    // attribute should follow the one that it resembles.
    type.constructor(agentSmArguments())
        .listConstructor(&agentSmFactory)
        .frameworkActivity()
        .flags(0x8200001, 0x400)
        .parameter(130, "tcamRequestConfigDir", &AgentSm::tcamRequestConfigDir)
        .flags(0x8220109, 0x40000400)
        .instance(131, "resourceDir", &AgentSm::resourceDir, &AgentSm::resourceDirIs,
                  &AgentSm::resourceDirDel)
        .parameter(132, "localConfig", &AgentSm::localConfig)
        .flags(0x8220109, 0x40000400)
        .parameter(133, "localStatus", &AgentSm::localStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(134, "commonStatus", &AgentSm::commonStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(135, "pmfInfoDir", &AgentSm::pmfInfoDir)
        .flags(0x8220109, 0x40000400)
        .parameter(136, "grantStatus", &AgentSm::grantStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(137, "cmdRingConfig", &AgentSm::cmdRingConfig)
        .flags(0x8220109, 0x40000400)
        .parameter(138, "cmdRingStatus", &AgentSm::cmdRingStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(139, "redundancyStatus", &AgentSm::redundancyStatus)
        .flags(0x8220109, 0x400)
        .parameter(140, "agentInterruptData", &AgentSm::agentInterruptData)
        .flags(0x8220109, 0x40000400)
        .parameter(141, "fapInterruptStatus", &AgentSm::fapInterruptStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(142, "coprocessorStatus", &AgentSm::coprocessorStatus)
        .flags(0x8220109, 0x40000400)
        .parameter(143, "tcamCoprocessor", &AgentSm::tcamCoprocessor)
        .flags(0x8220109, 0x40000400)
        .parameter(144, "attachedCoprocessor", &AgentSm::attachedCoprocessor)
        .flags(0x8220109, 0x40000400)
        .parameter(145, "hwPeloStatus", &AgentSm::hwPeloStatus)
        .flags(0x8220109, 0x400)
        .stored(146, "cmdBuf", &AgentSm::cmdBuf, &AgentSm::cmdBufIs)
        .flags(0x220103, 0x400)
        .constant(147, "cmdRingSize", [](AgentSm const&) { return cmdRingSize; })
        .instance(148, "cmdRing", &AgentSm::cmdRing, &AgentSm::cmdRingIs, &AgentSm::cmdRingDel,
                  {{"name", "Mox::String"},
                   {"dmabufSize", "U32"},
                   {"dmabufRawPtr", "U64"},
                   {"dmabufDmaAddress", "U32"}})
        .stored(149, "quietPeriod", &AgentSm::quietPeriod, &AgentSm::quietPeriodIs)
        .flags(0x220103, 0x400)
        .stored(150, "tcamRequestInputDirSm", &AgentSm::tcamRequestInputDirSm,
                &AgentSm::tcamRequestInputDirSmIs)
        .flags(0x8220103, 0x400)
        .stored(151, "tcamAllocationSm", &AgentSm::tcamAllocationSm, &AgentSm::tcamAllocationSmIs)
        .flags(0x8220103, 0x400)
        .stored(152, "tcamParitySm", &AgentSm::tcamParitySm, &AgentSm::tcamParitySmIs)
        .flags(0x8220103, 0x400)
        .stored(153, "tcamManagerSm", &AgentSm::tcamManagerSm, &AgentSm::tcamManagerSmIs)
        .flags(0x8220103, 0x400)
        .stored(154, "cmdRingSm", &AgentSm::cmdRingSm, &AgentSm::cmdRingSmIs)
        .flags(0x8220103, 0x400)
        .instance(155, "fapHandlerSm", &AgentSm::fapHandlerSm, &AgentSm::fapHandlerSmIs,
                  &AgentSm::fapHandlerSmDel,
                  {{"peloInterruptStatus", "Pelo::Interrupts::PeloInterruptStatus", required},
                   {"agentInterruptData", "Pelo::Interrupts::AgentInterruptData", required},
                   {"quietPeriod", "Mox::Seconds"}})
        .function(156, "handleRedundancyStatus", &AgentSm::handleRedundancyStatus)
        .plain()
        .function(158, "initLocalDbInfo", &AgentSm::initLocalDbInfo)
        .plain()
        .function(159, "handleTcamKeyVersion", &AgentSm::handleTcamKeyVersion)
        .plain()
        .stored(160, "initialized", &AgentSm::initialized, &AgentSm::initializedIs)
        .flags(0x220103, 0x400)
        .function(161, "handleInitialized", &AgentSm::handleInitialized)
        .plain()
        .frameworkSwitches();
  });
}

// The agent hears the mounts and starts as its bases do, under their numbers.
Mox::MoxType* Agent::_fwkType() {
  // Hostkit::CAgent is named as the second type, so the agent is described on top of that base.
  return peloTcamAgentTypes().type<Agent, Hostkit::CAgent>("Agent", [](auto& type) {
    // The generic makers set their own null rules. localStatus is refused without hwPeloStatus,
    // while agentSm, which uses the start-up machine's own list, accepts a null one. An agent
    // driven generically thus needs commonStatus, grantStatus, hwPeloStatus and pmfInfoDir at hand
    // before it can make localStatus, and needs localStatus before it can make agentSm, whose list
    // requires it.
    type.constructor({{"name", "Mox::Name"}})
        .listConstructor(&agentFactory)
        .function(258, "doMountsComplete", &Agent::doMountsComplete,
                  {"mountStatus", {"mountGroup", "Velm::EntityManager", required}})
        .flags(0x22001, 0x400)
        .function(doInitAttr, "doInit", &Agent::doInit)
        .flags(0x22001, 0x400)
        .plain()
        .instance(localConfigAttr, "localConfig", &Agent::localConfig, &Agent::localConfigIs,
                  &Agent::localConfigDel, {{"name", "Mox::Name"}})
        .instance(localStatusAttr, "localStatus", &Agent::localStatus, &Agent::localStatusIs,
                  &Agent::localStatusDel,
                  {{"name", "Mox::Name"},
                   {"commonStatus", "Hardware::Pelo::AradTcam::TcamDbStatusDir", required},
                   {"grantStatus", "Hardware::Pelo::AradTcam::GrantStatus", required},
                   {"hwPeloStatus", "Hardware::Pelo::Status", required},
                   {"pmfInfoDir", "Mox::Dir", required}})
        .instance(aradTcamStatusAttr, "aradTcamStatus", &Agent::aradTcamStatus,
                  &Agent::aradTcamStatusIs, &Agent::aradTcamStatusDel)
        .instance(kbpTcamStatusAttr, "kbpTcamStatus", &Agent::kbpTcamStatus,
                  &Agent::kbpTcamStatusIs, &Agent::kbpTcamStatusDel)
        .instance(kbpLsnStatusAttr, "kbpLsnStatus", &Agent::kbpLsnStatus, &Agent::kbpLsnStatusIs,
                  &Agent::kbpLsnStatusDel)
        .instance(cmdRingConfigAttr, "cmdRingConfig", &Agent::cmdRingConfig,
                  &Agent::cmdRingConfigIs, &Agent::cmdRingConfigDel, {{"name", "Mox::Name"}})
        .instance(cmdRingStatusAttr, "cmdRingStatus", &Agent::cmdRingStatus,
                  &Agent::cmdRingStatusIs, &Agent::cmdRingStatusDel, {{"name", "Mox::Name"}})
        .instance(attachedCoprocessorAttr, "attachedCoprocessor", &Agent::attachedCoprocessor,
                  &Agent::attachedCoprocessorIs, &Agent::attachedCoprocessorDel,
                  {{"name", "Mox::Name"}})
        .instance(agentInterruptDataAttr, "agentInterruptData", &Agent::agentInterruptData,
                  &Agent::agentInterruptDataIs, &Agent::agentInterruptDataDel,
                  {{"name", "Mox::Name"}})
        .instance(agentSmAttr, "agentSm", &Agent::agentSm, &Agent::agentSmIs, &Agent::agentSmDel,
                  agentSmArguments());
  });
}

namespace {

// The unit is a function static, so it is built on the first call from anywhere, whatever the
// order in which the program's other statics are set up, and by one thread only.
Mox::TypeUnit& peloTcamAgentTypes() {
  // The table holds the descriptors' addresses and not their results. A descriptor calls this
  // function, and entering it again while the static is still being built would be undefined
  // behaviour. A new type needs a row here as well as its descriptor; the rows follow the order of
  // the definitions above.
  static Mox::TypeUnit unit({
      {"Hardware::Pelo::AradTcam::TcamRequestDirSm", &TcamRequestDirSm::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamRequestInputDirSm", &TcamRequestInputDirSm::_fwkType},
      {"Hardware::Pelo::AradTcam::ResourceDir", &ResourceDir::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamAllocationSm", &TcamAllocationSm::_fwkType},
      {"Hardware::Pelo::AradTcam::CurrentBank", &CurrentBank::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamParitySm", &TcamParitySm::_fwkType},
      {"Hardware::Pelo::AradTcam::TcamManagerSm", &TcamManagerSm::_fwkType},
      {"Hardware::Pelo::AradTcam::AgentSm", &AgentSm::_fwkType},
      {"Hardware::Pelo::AradTcam::Agent", &Agent::_fwkType},
  });
  // Each caller gets the same unit, so the descriptors, the registration and the load step work on
  // one shared state.
  return unit;
}

}  // namespace

// Needs no earlier call: if nothing has used the unit yet, this builds it and then registers its
// types.
void moxInitPeloTcamAgent() { peloTcamAgentTypes().registerTypes(); }

// Goes through the same unit as the registration above, so the two entry points do not keep
// separate sets of types.
void loadPeloTcamAgent() { peloTcamAgentTypes().load(); }

}  // namespace Hardware::Pelo::AradTcam
