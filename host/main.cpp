// pelo-tcam-host: stands in for the switch around the TCAM agent, and plays a script on it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <string_view>
#include <system_error>

#include "host/AgentLibrary.h"
#include "host/Host.h"
#include "host/Values.h"
#include "mox/Concat.h"
#include "mox/Trace.h"

namespace {

// The exit status for a bad command line or an unreadable script file as well as for a failing
// script line.
constexpr int scriptFailed = 2;
constexpr char agentLibrary[] = "libPeloTcam.so";

// A raw string that --help prints as it stands, line breaks and indents included. It repeats
// starting values and limits that other code sets, so a change there needs one here.
constexpr char help[] = R"(Usage: pelo-tcam-host [--trace FACILITY=LEVEL,...] [SCRIPT]

Loads the TCAM agent (libPeloTcam.so) and plays SCRIPT, or standard input, on a simulated switch:
the platform's state, the clients' requests, the redundancy state and a chassis of simulated chips
behind the agent's command ring. Time is virtual: it starts at 1 second and passes only in wait.
What the script asks to see goes to standard output; traces and logs go to standard error.

  --trace FACILITY=LEVEL,...   switches on the trace levels 0 to LEVEL of each facility, such as
                               PeloTcam (the agent) or Velm (the mounts); a facility that
                               nothing loaded traces on is refused
  --help                       prints this

A script has one action a line; # starts a comment. Numbers are decimal or 0x; lists look like
0-3,8; a field left out is 0. After each line the activity loop runs until it is idle, but
after ring take.

  platform tcamKeyVersion= pdpEnabled= fapType=
      sets only the fields given (at first 1, 0, 0); fapType is the system's FAP type; a new key
      version under a running agent ends the host as it ends the agent
  redundancy mode= protocol= stage=NAME
      sets only the fields given (at first mode 5: active); marks the stage complete
  db N slice=NAME storage= keySize= profileIndex= ownerBits= reservedBank= primaryDb=
       andBits= orBits= kpu= programs=LIST
      the information of database N, common or of the slice (also before its card is there);
      reservedBank is a bank map
  slice NAME faps=LIST fapType= chipType=
      a card arrives: its FAPs get the names NAME/FAP and their types, then its slot is ready
  coprocessor NAME faps=LIST coprocessorId= genId=
      a valid coprocessor appears, or changes
  remove slice NAME | remove coprocessor NAME | remove client NAME
      it goes; a slice with its FAPs' names, types and chips; its database information stays; a
      client with its whole directory, which a later request or client line makes anew, empty
  start | stop
      creates or drops the agent; state, chips and a hold on the ring stay; batches not yet run
      are lost
  client NAME tcamKeyVersion=
      the key version of the client's directory (at first 0)
  request CLIENT fap=N|all db= requestId= numBanks= inUse= kbpTcamInUse= numKbpTcamBanks=
          kbpLsnInUse= numKbpLsnBanks= tcamKeyVersion=
      stores a request; the client's directory is made if need be
  withdraw CLIENT fap= db=
      removes it
  interrupt fap= id=
      a FAP reports an interrupt
  ring hold | ring step | ring take | ring run | ring refuse
      holds the batches of the agent's ring, takes one of them, or lets them all run; after
      ring take the loop does not run, so that the batch's completion is not yet reported;
      ring refuse has the ring refuse every command of the next batch it takes, as a command
      error would
  wait SECONDS
      lets a finite time pass; fractions are allowed; the clock goes no further than 1e9
      seconds, beyond which a microsecond would no longer move it
  echo TEXT
      prints the text
  commands on | commands off
      prints each cmdlet as a chip gets it: command fap=F HEADER ADDRESS DATA...
  show
      prints what the agent has published: grants, UDA information and coprocessors

A line that cannot be read ends the host with FILE:LINE: what is wrong, and status 2.
)";

// What the command line asks for.
struct Arguments {
  bool help = false;
  std::string scriptName;                       // empty for standard input
  std::map<std::string, unsigned> traceLevels;  // the highest level of each facility
};

// "PeloTcam=8,Velm=0"
void traceLevelsAdd(std::string_view levels, Arguments& arguments) {
  while (!levels.empty()) {
    std::string_view const item = levels.substr(0, levels.find(','));
    // The min is for the last item, which has no comma to remove after it.
    levels.remove_prefix(std::min(levels.size(), item.size() + 1));
    auto const equals = item.find('=');
    if (equals == std::string_view::npos) {
      throw Host::ScriptError("--trace takes FACILITY=LEVEL, not " + std::string(item));
    }
    // The bound keeps the level a valid index for the loop in traceLevelsIs; text that is no
    // number or a higher level throws here.
    auto const level = Host::number(item.substr(equals + 1), Mox::numTraceLevels - 1);
    // A facility named for the first time starts at 0 in the map. Named again, in the same list or
    // a later --trace, it keeps the higher level: "Velm=3,Velm=1" leaves 3.
    unsigned& highest = arguments.traceLevels[std::string(item.substr(0, equals))];
    highest = std::max(highest, static_cast<unsigned>(level));
  }
}

// Reads the whole command line before anything is opened or loaded, so a wrong argument is refused
// even next to --help. Options may stand before or after the script's name.
Arguments argumentsOf(int argc, char** argv) {
  Arguments arguments;
  for (int at = 1; at < argc; ++at) {
    std::string_view const argument = argv[at];
    if (argument == "--help") {
      arguments.help = true;
    } else if (argument == "--trace" && at + 1 < argc) {
      // Stepping over the value here keeps the loop from taking it for the script's name. A
      // --trace that ends the command line fails the condition above and is refused by the next
      // branch.
      traceLevelsAdd(argv[++at], arguments);
    } else if (argument.starts_with("-") && argument != "-") {
      throw Host::ScriptError("no option " + std::string(argument) + "; see --help");
    } else if (arguments.scriptName.empty()) {
      // A lone "-" asks for standard input, which the empty name stands for.
      arguments.scriptName = argument == "-" ? "" : argument;
    } else {
      throw Host::ScriptError("one script at most; see --help");
    }
  }
  return arguments;
}

// A name that no loaded code traces on is most likely mistyped, and would trace nothing.
void traceLevelsIs(std::map<std::string, unsigned> const& traceLevels) {
  // The facilities come in the order of their names, and the first unknown one throws. Those
  // before it are switched on by then, which does not matter because main ends on the error.
  for (auto const& [facility, highest] : traceLevels) {
    if (!Mox::traceFacilityKnown(facility)) {
      std::string known;
      for (std::string const& each : Mox::traceFacilities()) {
        known += Mox::concat(known.empty() ? "" : ", ", each);
      }
      throw Host::ScriptError(
          Mox::concat("--trace: no facility ", facility, "; there are ", known));
    }
    // A level includes those below it: PeloTcam=2 switches on 0, 1 and 2.
    for (unsigned level = 0; level <= highest; ++level) {
      Mox::traceLevelIs(facility, level, true);
    }
  }
}

void scriptOpen(std::ifstream& script, std::string const& scriptName) {
  std::error_code error;
  // On Linux a directory can be opened for reading and fails only at the first read, so without
  // this check it would pass for an empty script. With the error code the call does not throw: a
  // path that does not exist gives false and is left to the check after open.
  if (std::filesystem::is_directory(scriptName, error)) {
    throw Host::ScriptError("cannot read " + scriptName + ": it is a directory");
  }
  script.open(scriptName);
  if (!script) throw Host::ScriptError("cannot read " + scriptName);
}

int play(Host::AgentLibrary const& library, std::istream& script, std::string const& fileName) {
  // One host serves the whole script, so each line finds the state that earlier lines left. It
  // holds a reference to the library, which therefore has to outlive it; main owns the library and
  // play destroys the host on return.
  Host::Host host(library, std::cout);
  unsigned lineNumber = 0;
  for (std::string line; std::getline(script, line);) {
    // Counted before the line is played, so the first line is 1 in messages; empty and comment
    // lines count too.
    ++lineNumber;
    try {
      host.play(line);
    } catch (std::exception const& error) {  // a ScriptError, or what the platform refused
      // Brings out what earlier lines printed ahead of the message when both streams go to the
      // same place.
      std::cout.flush();
      std::cerr << fileName << ':' << lineNumber << ": " << error.what() << '\n';
      // The first failing line ends the script, since later lines would build on a state that was
      // not reached.
      return scriptFailed;
    }
  }
  return 0;
}

}  // namespace

// The order of the steps matters: arguments first, then the script file, then the library, then
// the trace levels. A mistyped script name is thus reported without loading the agent, and the
// levels are set before the host exists, so its construction can already be traced.
int main(int argc, char** argv) {
  try {
    Arguments const arguments = argumentsOf(argc, argv);
    // Help needs neither a script nor the agent's library, so it works where the library cannot be
    // loaded.
    if (arguments.help) {
      std::cout << help;
      return 0;
    }
    std::ifstream file;
    if (!arguments.scriptName.empty()) scriptOpen(file, arguments.scriptName);
    // The agent's facilities are known once its library is loaded.
    Host::AgentLibrary const library(agentLibrary);
    traceLevelsIs(arguments.traceLevels);
    if (arguments.scriptName.empty()) return play(library, std::cin, "stdin");
    // The file's name goes along just for the FILE:LINE of an error; standard input goes by
    // "stdin" there.
    return play(library, file, arguments.scriptName);
  } catch (Host::ScriptError const& error) {
    // Names the program instead of a script line: play reports a failing line itself and returns
    // the status, so its ScriptError does not get here.
    std::cerr << "pelo-tcam-host: " << error.what() << '\n';
    return scriptFailed;
  }
}
