/*
 * Plays a script, one line per call, against a simulated switch and an agent that the script
 * starts and stops. play splits the line, finds the action by its first word in a table of member
 * functions, and then runs the activity loop until it is idle, so the next line meets a settled
 * state; `ring take` puts that run off. Actions that read fields call done() before they touch the
 * switch, so a ScriptError from the reading leaves it as it was. The cmdlets pass through a
 * printer on their way to the chips.
 */
#include "host/Host.h"

#include <algorithm>
#include <iomanip>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <utility>

#include "cmdpipe/CmdRingSm.h"
#include "cmdpipe/SchanBus.h"
#include "host/Values.h"
#include "mox/ActivityLoop.h"

namespace Host {
namespace {

using Hardware::Pelo::FapId;
using Hardware::Pelo::AradTcam::Database;
using Hardware::Pelo::AradTcam::TcamGrant;
using Hardware::Pelo::AradTcam::TcamReqKey;
using Hardware::Pelo::AradTcam::TcamRequest;

constexpr char agentName[] = "PeloTcam";
constexpr char ringName[] = "bcmaccel";
constexpr Mox::Seconds startTime = 1.0;
// The clock counts seconds in a double, whose steps grow with the time. Past this time a
// microsecond later would be the same time, and a reactor that wakes again a little later, as the
// parity scan does, would be due at once for ever.
constexpr Mox::Seconds latestTime = 1e9;
constexpr Mox::Seconds microsecond = 1e-6;
// Stops the build if latestTime is raised so far that adding a microsecond no longer changes it.
// Doubles near 1e9 lie about 1.2e-7 apart, so there is still room.
static_assert(latestTime + microsecond > latestTime);
constexpr U32 maxFap = FapId::numSupported - 1;
// Kept below noFap, so that a script cannot put the value for no FAP into a mask.
constexpr U32 maxMaskFap = Cmdpipe::Fapmask::noFap - 1;

// Limits for the number readers, chosen per field so that the cast after the reading has a bounded
// value to narrow.
constexpr U64 maxU8 = 0xFF;
constexpr U64 maxU16 = 0xFFFF;
constexpr U64 maxU32 = 0xFFFFFFFF;
constexpr U64 maxU64 = ~U64{0};

std::string hex(U64 value) {
  // A stream of its own keeps std::hex from sticking to the host's output. 255 gives 0xff.
  std::ostringstream text;
  text << "0x" << std::hex << value;
  return text.str();
}

std::string fapText(FapId fap) { return fap.isAllFap() ? "all" : std::to_string(fap.value()); }

// Does not check that the number names a known database; the callers bound it by maxU32 and no
// more.
Database database(U64 number) { return static_cast<Database>(number); }

// The one word after the action, which it must have.
std::string const& name(std::vector<std::string> const& words, char const* what) {
  // words is never empty here, since play returns early on a line without words. `request` alone
  // gives "request needs a client name". The reference returned points into words and lives no
  // longer than it.
  if (words.size() < 2) throw ScriptError(std::string(words[0]) + " needs " + what);
  return words[1];
}

std::vector<std::string> fieldsAfter(std::vector<std::string> const& words, std::size_t first) {
  // The clamp turns a start past the end into an empty list instead of an iterator out of range.
  return {words.begin() + static_cast<std::ptrdiff_t>(std::min(first, words.size())), words.end()};
}

FapId fapField(Fields& fields) {
  // The field is read as text first because "all" is no number; any other value is then read
  // again, as a number. The limit is FapId::limit, not the maxFap that slices and interrupts use.
  if (fields.text("fap") == "all") return FapId::allFap();
  return FapId(static_cast<U32>(fields.number("fap", FapId::limit)));
}

}  // namespace

// The S-channel as the chips see it: every cmdlet, refused or not, is printed while printing is
// on, and then goes to the chassis.
class CmdletPrinter : public Cmdpipe::SchanBus {
 public:
  // Keeps a reference to the stream, which must outlive the printer, but shares ownership of the
  // chips.
  CmdletPrinter(Mox::Ptr<Cmdpipe::SchanBus> chips, std::ostream& out)
      : chips_(std::move(chips)), out_(out) {}

  void printingIs(bool on) { printing_ = on; }

  void cmdletIs(FapId fap, std::span<U32 const> cmdlet, std::span<U32> answer) override {
    if (printing_) {
      out_ << "command fap=" << fap.value();
      for (U32 const word : cmdlet) {
        // The width holds for one output, so it is set again for each word, and std::dec restores
        // the base for the decimal numbers printed later. The word 0x1f comes out as 0x0000001f.
        out_ << " 0x" << std::hex << std::setw(8) << std::setfill('0') << word << std::dec;
      }
      out_ << '\n';
    }
    // Forwarded after the printing, so a command that the chips refuse has already been shown. The
    // answer is not printed.
    chips_->cmdletIs(fap, cmdlet, answer);
  }

 private:
  Mox::Ptr<Cmdpipe::SchanBus> chips_;
  std::ostream& out_;
  bool printing_ = false;
};

// The printer is made from switch_.chassis(), so the class must declare switch_ before printer_:
// members are initialised in the order of declaration.
Host::Host(AgentLibrary const& library, std::ostream& out)
    : library_(library), out_(out), printer_(Mox::make<CmdletPrinter>(switch_.chassis(), out)) {
  // In place before any agent can start, so that an agent's first cmdlets already pass through the
  // printer.
  Cmdpipe::schanBusIs(printer_);
  Mox::activityLoop().runUntil(startTime);
}

Host::~Host() {
  agent_ = nullptr;
  // Work left by the agent runs while the printer is still the bus. After that the chassis takes
  // its place, so the bus setting no longer leads to a printer whose stream the host does not own.
  Mox::activityLoop().run();
  Cmdpipe::schanBusIs(switch_.chassis());
}

void Host::play(std::string const& line) {
  // A comment runs from the first '#' to the end, even inside the text of an echo. Without a '#',
  // find gives npos and substr keeps the whole line.
  std::string const text = line.substr(0, line.find('#'));
  Words const words = wordsOf(text);
  // A blank or comment line does not run the loop either, so it leaves work put off by `ring take`
  // still waiting.
  if (words.empty()) return;
  // Built at the first call and shared by all hosts; it holds member pointers, not objects. A new
  // action needs an entry here.
  static std::map<std::string, void (Host::*)(Words const&)> const actions{
      {"platform", &Host::platform},
      {"redundancy", &Host::redundancy},
      {"db", &Host::db},
      {"slice", &Host::slice},
      {"coprocessor", &Host::coprocessor},
      {"remove", &Host::remove},
      {"start", &Host::start},
      {"stop", &Host::stop},
      {"client", &Host::client},
      {"request", &Host::request},
      {"withdraw", &Host::withdraw},
      {"interrupt", &Host::interrupt},
      {"ring", &Host::ring},
      {"wait", &Host::wait},
      {"commands", &Host::commands},
      {"show", &Host::show}};
  if (words[0] == "echo") {
    // Takes the raw text rather than the words, to keep the spacing inside it: `echo a   b` prints
    // "a   b". The first "echo" found is the action itself, and an echo with nothing after it
    // prints an empty line.
    auto const start = text.find_first_not_of(" \t", text.find("echo") + 4);
    out_ << (start == std::string::npos ? "" : text.substr(start)) << '\n';
  } else if (auto const action = actions.find(words[0]); action != actions.end()) {
    (this->*action->second)(words);
  } else {
    throw ScriptError("no action '" + words[0] + "'");
  }
  // The exchange clears the flag as it reads it, so the loop is held back for one line. An action
  // that throws never gets here, and its line does not run the loop.
  if (!std::exchange(loopWaits_, false)) Mox::activityLoop().run();
}

// Only the fields given are set, once the whole line has been read.
void Host::platform(Words const& words) {
  Fields fields(fieldsAfter(words, 1));
  // Optional values tell a field left out from one given as 0: `pdpEnabled=0` switches it off,
  // while leaving it out changes nothing.
  std::optional<U64> fapType;
  std::optional<U64> pdpEnabled;
  std::optional<U64> tcamKeyVersion;
  if (fields.has("fapType")) fapType = fields.number("fapType", maxU32);
  if (fields.has("pdpEnabled")) pdpEnabled = fields.number("pdpEnabled", 1);
  if (fields.has("tcamKeyVersion")) tcamKeyVersion = fields.number("tcamKeyVersion", maxU32);
  fields.done();
  Hardware::Pelo::Status& status = *switch_.platform();
  if (fapType) status.systemFapTypeIs(static_cast<Hardware::Pelo::FapType>(*fapType));
  if (pdpEnabled) status.pdpEnabledIs(*pdpEnabled != 0);
  if (tcamKeyVersion) {
    status.tcamKeyVersionIs(OlmTcam::TcamKeyVersion(static_cast<U32>(*tcamKeyVersion)));
  }
}

void Host::redundancy(Words const& words) {
  Fields fields(fieldsAfter(words, 1));
  std::optional<U64> protocol;
  std::optional<U64> mode;
  if (fields.has("protocol")) protocol = fields.number("protocol", maxU32);
  if (fields.has("mode")) mode = fields.number("mode", maxU32);
  std::string const stage = fields.text("stage");
  fields.done();
  Redundancy::RedundancyStatus& status = *switch_.redundancy();
  if (protocol) status.protocolIs(static_cast<Redundancy::RedundancyProtocol>(*protocol));
  // An empty stage counts as not given. A stage can be set to true from a script but not back to
  // false.
  if (!stage.empty()) status.switchoverStageIs(stage, true);
  // Set last, so that the protocol and stage of the same line are already in place when the mode
  // changes.
  if (mode) status.modeIs(static_cast<Redundancy::RedundancyMode>(*mode));
}

void Host::db(Words const& words) {
  Database const db = database(number(name(words, "a database number"), maxU32));
  Fields fields(fieldsAfter(words, 2));
  using namespace Hardware::Pelo::AradTcam;
  // Unlike platform, this hands over a whole set of properties, not just the fields that the line
  // gives.
  TcamDbInfo::Properties properties{
      .db = db,
      .storage = static_cast<DbStorage>(fields.number("storage", maxU32)),
      .keySize = static_cast<DbKeySize>(fields.number("keySize", maxU32)),
      .profileIndex =
          DbProfileIndex(static_cast<U32>(fields.number("profileIndex", DbProfileIndex::limit))),
      .ownerBits = static_cast<OwnerBits>(fields.number("ownerBits", 3)),
      .reservedBank = AradBankMap(static_cast<U32>(fields.number("reservedBank", maxU16))),
      .primaryDb = database(fields.number("primaryDb", maxU32)),
      .andBits = static_cast<U8>(fields.number("andBits", maxU8)),
      .orBits = static_cast<U8>(fields.number("orBits", maxU8)),
      .kpu = Hardware::Kbp::Kpu(static_cast<U32>(fields.number("kpu", maxU8))),
      .programs = {}};
  // Each number is at most 255, so the cast to U8 loses nothing.
  for (U32 const program : fields.numberList("programs", maxU8)) {
    properties.programs.push_back(static_cast<U8>(program));
  }
  std::string const slice = fields.text("slice");
  fields.done();
  // Without a slice the entry goes to the status common to all; with one, to that slice's own.
  auto const status = slice.empty() ? switch_.commonDbStatus() : switch_.sliceDbStatus(slice);
  status->dbInfoIs(properties);
}

void Host::slice(Words const& words) {
  std::string const slice = name(words, "a slice name");
  Fields fields(fieldsAfter(words, 2));
  // Checked before any value is read, so the message names the missing field: a line with fapType
  // alone gives "a slice needs faps".
  for (char const* required : {"faps", "fapType", "chipType"}) {
    if (!fields.has(required)) throw ScriptError(std::string("a slice needs ") + required);
  }
  std::vector<FapId> faps;
  for (U32 const fap : fields.numberList("faps", maxFap)) faps.emplace_back(fap);
  auto const fapType = static_cast<Hardware::Pelo::FapType>(fields.number("fapType", maxU32));
  auto const chipType = static_cast<Hardware::ChipType>(fields.number("chipType", maxU32));
  fields.done();
  switch_.cardIs(slice, faps, fapType, chipType);
}

void Host::coprocessor(Words const& words) {
  std::string const coprocessor = name(words, "a coprocessor name");
  Fields fields(fieldsAfter(words, 2));
  Cmdpipe::Fapmask faps;
  // The mask is a local value, so a later field that is refused leaves the coprocessor status
  // untouched.
  for (U32 const fap : fields.numberList("faps", maxMaskFap)) faps.fapIdIs(FapId(fap), true);
  auto const id = static_cast<U32>(fields.number("coprocessorId", maxU32));
  U64 const genId = fields.number("genId", maxU64);
  fields.done();
  switch_.coprocessors()->coprocessorIs(coprocessor, Cmdpipe::Coprocessor(id, genId, faps));
}

void Host::remove(Words const& words) {
  std::string const what = name(words, "slice, coprocessor or client");
  // Exactly action, kind and name. The count is checked before the kind, so `remove foo` is told
  // that a name is missing, not that foo is unknown.
  if (words.size() != 3) throw ScriptError("remove " + what + " needs a name, and no more");
  if (what == "slice") {
    switch_.cardDel(words[2]);
  } else if (what == "coprocessor") {
    switch_.coprocessors()->coprocessorDel(words[2]);
  } else if (what == "client") {
    switch_.clientDel(words[2]);
  } else {
    throw ScriptError("no remove " + what + ": it is slice, coprocessor or client");
  }
}

void Host::start(Words const& words) {
  // No field is read, so done() is there to turn down words after the action.
  Fields(fieldsAfter(words, 1)).done();
  if (agent_) throw ScriptError("the agent runs already");
  agent_ = library_.agentNew(agentName);
  // One agent at a time. What it queues here runs in the loop at the end of play.
  switch_.agentIs(agent_);
}

void Host::stop(Words const& words) {
  Fields(fieldsAfter(words, 1)).done();
  if (!agent_) throw ScriptError("no agent runs");
  // Gives up the host's hold on the agent; the loop run after the line does the work this leaves.
  // The switch and its published state stay for the next start.
  agent_ = nullptr;
}

void Host::client(Words const& words) {
  std::string const client = name(words, "a client name");
  Fields fields(fieldsAfter(words, 2));
  auto const version = static_cast<U32>(fields.number("tcamKeyVersion", maxU32));
  fields.done();
  switch_.client(client).tcamKeyVersionIs(OlmTcam::TcamKeyVersion(version));
}

void Host::request(Words const& words) {
  std::string const client = name(words, "a client name");
  Fields fields(fieldsAfter(words, 2));
  TcamReqKey const key(fapField(fields), database(fields.number("db", maxU32)));
  using Hardware::Kbp::LsnBankMap;
  using Hardware::Kbp::TcamBankMap;
  using Hardware::Pelo::AradTcam::AradBankMap;
  // The compiler may evaluate these arguments in any order. That does not matter for the values,
  // as each field is looked up by its name, not its place in the line.
  TcamRequest const request(
      key, static_cast<U32>(fields.number("requestId", maxU32)),
      AradBankMap(static_cast<U32>(fields.number("inUse", maxU16))),
      static_cast<U32>(fields.number("numBanks", maxU32)),
      TcamBankMap(static_cast<U32>(fields.number("kbpTcamInUse", maxU32))),
      static_cast<U32>(fields.number("numKbpTcamBanks", maxU32)),
      LsnBankMap(static_cast<U32>(fields.number("kbpLsnInUse", maxU8))),
      static_cast<U32>(fields.number("numKbpLsnBanks", maxU32)),
      OlmTcam::TcamKeyVersion(static_cast<U32>(fields.number("tcamKeyVersion", maxU32))));
  fields.done();
  switch_.client(client).requestIs(request);
}

void Host::withdraw(Words const& words) {
  std::string const client = name(words, "a client name");
  Fields fields(fieldsAfter(words, 2));
  // The key alone picks the request to withdraw; no request identifier is given.
  TcamReqKey const key(fapField(fields), database(fields.number("db", maxU32)));
  fields.done();
  switch_.client(client).requestDel(key);
}

void Host::interrupt(Words const& words) {
  Fields fields(fieldsAfter(words, 1));
  FapId const fap(static_cast<U32>(fields.number("fap", maxFap)));
  auto const id = static_cast<U32>(fields.number("id", maxU32));
  fields.done();
  switch_.interruptIs(fap, id);
}

void Host::ring(Words const& words) {
  std::string const what = name(words, "hold, step, take, run or refuse");
  Fields(fieldsAfter(words, 2)).done();
  if (what == "hold") {
    Cmdpipe::CmdRingSm::namedHoldIs(ringName, true);
  } else if (what == "step" || what == "take") {
    // With no machine of that name, step and take do nothing and raise no error.
    if (Cmdpipe::CmdRingSm* const machine = Cmdpipe::CmdRingSm::named(ringName)) machine->step();
    // Take keeps play from running the loop after this line, so what the step queued stays waiting
    // and the next line, such as a show, sees the state in between.
    loopWaits_ = what == "take";
  } else if (what == "run") {
    Cmdpipe::CmdRingSm::namedHoldIs(ringName, false);
  } else if (what == "refuse") {
    Cmdpipe::CmdRingSm::namedRefusesNextBatchIs(ringName, true);
  } else {
    throw ScriptError("no ring " + what + ": it is hold, step, take, run or refuse");
  }
}

void Host::wait(Words const& words) {
  std::string const& text = name(words, "a number of seconds");
  if (words.size() > 2) throw ScriptError("wait takes a number of seconds, and no more");
  Mox::Seconds const end = Mox::now() + seconds(text);
  // Refused before the clock moves. With the clock at 1, a wait of 999999999 ends exactly at the
  // limit and is accepted, while 1000000000 is refused.
  if (end > latestTime) {
    std::ostringstream why;
    why << "wait " << text << " would take the clock past " << latestTime
        << " seconds, beyond which it cannot keep a microsecond";
    throw ScriptError(why.str());
  }
  Mox::activityLoop().runUntil(end);
}

void Host::commands(Words const& words) {
  std::string const what = name(words, "on or off");
  if (words.size() > 2 || (what != "on" && what != "off")) {
    throw ScriptError("commands is on or off");
  }
  // Switches the printing alone; cmdlets reach the chips either way.
  printer_->printingIs(what == "on");
}

void Host::show(Words const& words) {
  Fields(fieldsAfter(words, 1)).done();
  std::vector<TcamGrant> grants;
  for (auto const& [key, grant] : switch_.grantStatus()->grant()) grants.push_back(grant);
  // Sorted by key so that the output does not depend on the order in which the status holds its
  // grants. None is filtered out: one with an error code is listed too.
  std::ranges::sort(grants, {}, &TcamGrant::tcamReqKey);
  for (TcamGrant const& grant : grants) {
    out_ << "grant fap=" << fapText(grant.tcamReqKey().fapId())
         << " db=" << Mox::numberOf(grant.tcamReqKey().db()) << " requestId=" << grant.requestId()
         << " owner=" << grant.owner() << " errorCode=" << Mox::numberOf(grant.errorCode())
         << " allocation=" << hex(grant.allocation().value())
         << " kbpTcamAllocation=" << hex(grant.kbpTcamAllocation().value())
         << " kbpLsnAllocation=" << hex(grant.kbpLsnAllocation().value())
         << " tcamKeyVersion=" << grant.tcamKeyVersion().value() << '\n';
  }
  // The ordered maps here and below serve the same end: UDA entries come out by bank number,
  // coprocessors by name.
  std::map<unsigned, Hardware::Pelo::AradTcam::KbpTcamUdaInfo> udaInfos;
  for (auto const& [bank, info] : switch_.grantStatus()->udaInfo()) udaInfos[bank.value()] = info;
  for (auto const& [bank, info] : udaInfos) {
    out_ << "uda tcam=" << bank << " db=" << Mox::numberOf(info.db())
         << " requestId=" << info.requestId() << " uda=" << info.uda().value() << '\n';
  }
  std::map<std::string, U64> coprocessors;
  for (auto const& [name, coprocessor] : switch_.tcamCoprocessor()->coprocessor()) {
    coprocessors[name] = coprocessor.genId();
  }
  for (auto const& [name, genId] : coprocessors) {
    out_ << "coprocessor name=" << name << " genId=" << genId << '\n';
  }
}

}  // namespace Host
