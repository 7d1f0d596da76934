/*
 * Turns each action of a history into one line of script and the call that carries it out, so that
 * a failed history can be replayed from its text. The actions go through act, which records the
 * line, runs the action and then has the checks look at the world. Where the checks keep their own
 * books of requests, cards, coprocessors or the agent's state, an action tells them around the
 * change, so that they know what to expect when they look. A history opens with setUp and closes
 * with settle and withdrawEverything, which are made of the same actions and so stand in the
 * script too.
 */
#include "support/SimulationWorld.h"

#include <algorithm>

#include "support/SimulationTerms.h"

namespace AgentTest {

using Hardware::Kbp::LsnBankMap;
using Hardware::Kbp::TcamBankMap;

template <class Action>
void SimulationWorld::act(std::string const& line, Action const& action) {
  // After the first failure nothing is run or recorded, so the script ends with the action that
  // broke.
  if (!failure().empty()) return;
  // The line goes in before the action runs, so that an action that throws is still in the script.
  script_ += line + '\n';
  try {
    action();
  } catch (std::exception const& error) {
    fail(Mox::concat("it threw: ", error.what()));
  }
  checkThroughout();
}

std::string SimulationWorld::report() const {
  if (failure().empty()) return "";
  // The replay prints the commands that the chips get, and says what went wrong.
  std::string headline = Mox::concat("seed ", seed_, ": ", failure());
  // The headline stands behind a single "# " in the script, and a line break in it would leave its
  // second half there without the mark.
  std::ranges::replace(headline, '\n', ' ');
  return Mox::concat(headline, "\nafter this history, for pelo-tcam-host:\n# ", headline,
                     "\ncommands on\n", script_, "show\n");
}

// The actions.

// Every database has its information in common, and most have the same in each slice.
void SimulationWorld::setUp(bool withCoprocessor) {
  // The database information, the cards and the coprocessor are in place before the agent starts.
  for (DbCase const& dbCase : dbCases()) {
    TcamDbInfo::Properties const& info = dbCase.info;
    std::vector<U32> const programs(info.programs.begin(), info.programs.end());
    std::string const line = Mox::concat(
        "db ", Mox::numberOf(info.db), " storage=", Mox::numberOf(info.storage),
        " keySize=", Mox::numberOf(info.keySize), " profileIndex=", info.profileIndex.value(),
        " ownerBits=", Mox::numberOf(info.ownerBits),
        " reservedBank=", hex(info.reservedBank.value()),
        " primaryDb=", Mox::numberOf(info.primaryDb), " andBits=", U32{info.andBits},
        " orBits=", U32{info.orBits}, " kpu=", U32{info.kpu.value()},
        programs.empty() ? "" : " programs=", listOf(programs));
    act(line, [&] { commonDbInfo(info.db, info); });
    // A database with common information only loops over an empty list, so it gets no slice lines.
    for (CardCase const& card : dbCase.commonOnly ? std::vector<CardCase>() : cardCases()) {
      act(line + " slice=" + card.slice, [&] { sliceDbInfo(card.slice, info.db, info); });
    }
  }
  for (CardCase const& card : cardCases()) cardIs(card);
  nothingPublishedYet();
  if (withCoprocessor) coprocessorIs(coprocessorCases().front(), 1);
  startAgent();
  waitFor("0.01");
}

// The clients' book gives the request its id and holds it before act runs the checks. The same id
// goes into the script line and into the request.
void SimulationWorld::requestIs(std::string const& client, TcamReqKey const& key, Ask const& ask) {
  U32 const requestId = clients().requestSent(client, key, ask);
  std::string line =
      Mox::concat("request ", client,
                  " fap=", key.fapId().isAllFap() ? "all" : std::to_string(key.fapId().value()),
                  " db=", Mox::numberOf(key.db()), " requestId=", requestId);
  auto const field = [&line](char const* name, U32 value, bool asHex = false) {
    // A zero field is left out. An on-chip ask for 10 banks with banks 8 and 9 in use adds "
    // numBanks=10 inUse=0x300" and nothing for the KBP kinds: counts are decimal, bank maps
    // hexadecimal.
    if (value != 0) line += Mox::concat(' ', name, '=', asHex ? hex(value) : std::to_string(value));
  };
  field("numBanks", ask.onChip.count);
  field("inUse", ask.onChip.inUse.value(), true);
  field("numKbpTcamBanks", ask.kbpTcam.count);
  field("kbpTcamInUse", ask.kbpTcam.inUse.value(), true);
  field("numKbpLsnBanks", ask.kbpLsn.count);
  field("kbpLsnInUse", ask.kbpLsn.inUse.value(), true);
  field("tcamKeyVersion", ask.keyVersion);
  act(line, [&] {
    // The in-use maps must fit the casts, 16 bits on chip and 8 for LSN, since the script line
    // shows the map before it is narrowed.
    theSwitch().client(client).requestIs(
        TcamRequest(key, requestId, AradBankMap(static_cast<U16>(ask.onChip.inUse.value())),
                    ask.onChip.count, TcamBankMap(ask.kbpTcam.inUse.value()), ask.kbpTcam.count,
                    LsnBankMap(static_cast<U8>(ask.kbpLsn.inUse.value())), ask.kbpLsn.count,
                    OlmTcam::TcamKeyVersion(ask.keyVersion)));
    run();
  });
}

void SimulationWorld::withdraw(std::string const& client, TcamReqKey const& key) {
  clients().withdrawn(client, key);
  act(Mox::concat("withdraw ", client,
                  " fap=", key.fapId().isAllFap() ? "all" : std::to_string(key.fapId().value()),
                  " db=", Mox::numberOf(key.db())),
      [&] {
        theSwitch().client(client).requestDel(key);
        run();
      });
}

void SimulationWorld::cardIs(CardCase const& card) {
  act(Mox::concat("slice ", card.slice, " faps=", listOf(card.faps), " fapType=",
                  Mox::numberOf(card.fapType), " chipType=", Mox::numberOf(card.chipType)),
      [&] {
        std::vector<FapId> ids;
        for (U32 const number : card.faps) ids.push_back(fap(number));
        // The checks hear of the card before it is put in and again once it is there, both ahead
        // of run. If cardIs throws, cardCame is not reached.
        cardComing(card);
        theSwitch().cardIs(card.slice, ids, card.fapType, card.chipType);
        cardCame(card);
        run();
      });
}

void SimulationWorld::cardDel(CardCase const& card) {
  act("remove slice " + card.slice, [&] {
    theSwitch().cardDel(card.slice);
    run();
  });
}

void SimulationWorld::coprocessorIs(CoprocessorCase const& coprocessor, U64 genId) {
  std::set<U64>& had = generations_[coprocessor.name];
  std::optional<Cmdpipe::Coprocessor> const last = lastGiven(coprocessor.name);
  // Giving the current generation again is no restart and keeps its number, as when only the FAPs
  // differ. With none given last, any number counts as a restart.
  bool const restarts = !last || last->genId() != genId;
  // A restart never returns to a generation already used. With 1 and 2 used and 2 the last, a call
  // with 1 gives 3; the set is ordered, so rbegin is its largest.
  if (restarts && had.contains(genId)) genId = *had.rbegin() + 1;
  had.insert(genId);
  Cmdpipe::Fapmask mask;
  for (U32 const number : coprocessor.faps) mask.fapIdIs(fap(number), true);
  Cmdpipe::Coprocessor const record(coprocessor.id, genId, mask);
  // This follows the reading of lastGiven above, which needs the record before this one.
  coprocessorGiven(coprocessor.name, record);
  act(Mox::concat("coprocessor ", coprocessor.name, " faps=", listOf(coprocessor.faps),
                  " coprocessorId=", coprocessor.id, " genId=", genId),
      [&] {
        theSwitch().coprocessors()->coprocessorIs(coprocessor.name, record);
        run();
      });
}

void SimulationWorld::coprocessorDel(CoprocessorCase const& coprocessor) {
  coprocessorTaken(coprocessor.name);
  act("remove coprocessor " + coprocessor.name, [&] {
    theSwitch().coprocessors()->coprocessorDel(coprocessor.name);
    run();
  });
}

void SimulationWorld::interrupt(U32 fapNumber, U32 interruptId) {
  act(Mox::concat("interrupt fap=", fapNumber, " id=", interruptId), [&] {
    theSwitch().interruptIs(fap(fapNumber), interruptId);
    run();
  });
}

void SimulationWorld::clientVersionIs(std::string const& client, U32 version) {
  act(Mox::concat("client ", client, " tcamKeyVersion=", version), [&] {
    theSwitch().client(client).tcamKeyVersionIs(OlmTcam::TcamKeyVersion(version));
    run();
  });
}

void SimulationWorld::clientGoes(std::string const& client) {
  clients().goes(client);
  act("remove client " + client, [&] {
    theSwitch().clientDel(client);
    run();
  });
}

void SimulationWorld::clientComesBack(std::string const& client) {
  clients().comesBack(client);
  // The return has no script line of its own: the client's line with key version 0 stands for it.
  clientVersionIs(client, 0);
}

void SimulationWorld::ringHold() {
  act("ring hold", [&] { ring().hold(); });
}

void SimulationWorld::ringStep() {
  act("ring step", [&] { ring().step(); });
}

void SimulationWorld::ringTake() {
  act("ring take", [&] { ring().take(); });
}

void SimulationWorld::ringRun() {
  act("ring run", [&] { ring().run(); });
}

void SimulationWorld::ringRefuse() {
  act("ring refuse", [&] {
    // The refusal is set and the checks are told before run. It can outlast this action, which is
    // why settle asks refusalPending.
    ring().refuseNext();
    refusalComing();
    run();
  });
}

void SimulationWorld::stopAgent() {
  act("stop", [&] {
    agentStopping();
    stop();
    agentStopped();
  });
}

void SimulationWorld::startAgent() {
  act("start", [&] {
    agentStarting();
    start();
    agentStarted();
  });
}

void SimulationWorld::waitFor(std::string const& seconds) {
  // The time stays text so that the script repeats it exactly. It is parsed inside the action,
  // where a malformed number becomes a failure of the history.
  act("wait " + seconds, [&] { wait(std::stod(seconds)); });
}

// The end of a history.

void SimulationWorld::settle() {
  // Key versions come first, because one client that disagrees keeps every request waiting. A
  // client that is away has no directory and is passed over; it returns only in
  // withdrawEverything.
  U32 const current = theSwitch().platform()->tcamKeyVersion().value();
  for (std::string const& client : clientNames()) {
    auto const dir = theSwitch().requests()->entity<TcamRequestDir>(client);
    if (dir && !dir->tcamKeyVersion().agreesWith(OlmTcam::TcamKeyVersion(current))) {
      clientVersionIs(client, 0);
    }
  }
  for (CardCase const& card : cardCases()) {
    if (!present(theSwitch(), card)) cardIs(card);
  }
  if (!running()) startAgent();
  ringRun();
  waitFor("0.01");
  // A restart often finds the coprocessor of the same generation and downloads nothing: a new
  // generation has the agent download every FAP behind it, so that every chip is checked.
  CoprocessorCase const& coprocessor = coprocessorCases().front();
  if (refusalPending()) {
    // A refusal still pending would fall on the download that the end-of-history checks read.
    coprocessorIs(coprocessor,
                  theSwitch().coprocessors()->coprocessor(coprocessor.name).genId() + 1);
    waitFor("0.01");
  }
  // Forgetting comes after the spare generation and before the last one, so that only downloads
  // from here on count. From generation 4, a pending refusal leads to 5 and then 6; without one, 5
  // is the last.
  downloadsForgotten();
  coprocessorIs(coprocessor, theSwitch().coprocessors()->coprocessor(coprocessor.name).genId() + 1);
  waitFor("0.01");
}

void SimulationWorld::withdrawEverything() {
  // This is a copy, since clientComesBack changes the clients' book during the loop. Absent
  // clients return before the withdrawals because checkNoWithdrawalLost passes over grants whose
  // owner has no directory.
  std::set<std::string> const returning = clients().away();
  for (std::string const& client : returning) clientComesBack(client);
  for (auto const& [client, key] : clients().sentRequests()) withdraw(client, key);
  waitFor("0.01");
}

}  // namespace AgentTest
