// pelo-tcam-host: stands in for the switch around the TCAM agent, and plays a script on it.

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "host/AgentLibrary.h"
#include "host/Host.h"
#include "host/Values.h"
#include "mox/Trace.h"

namespace {

constexpr int scriptFailed = 2;
constexpr char agentLibrary[] = "libPeloTcam.so";

constexpr char help[] = R"(Usage: pelo-tcam-host [--trace FACILITY=LEVEL,...] [SCRIPT]

Loads the TCAM agent (libPeloTcam.so) and plays SCRIPT, or standard input, on a simulated switch:
the platform's state, the clients' requests, the redundancy state and a chassis of simulated chips
behind the agent's command ring. Time is virtual: it starts at 1 second and passes only in wait.
What the script asks to see goes to standard output; traces and logs go to standard error.

  --trace FACILITY=LEVEL,...   switches on the trace levels 0 to LEVEL of each facility, such as
                               PeloTcam (the agent) or Velm (the mounts)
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

// "PeloTcam=8,Velm=0"
void traceLevelsIs(std::string_view levels) {
  while (!levels.empty()) {
    std::string_view const item = levels.substr(0, levels.find(','));
    levels.remove_prefix(std::min(levels.size(), item.size() + 1));
    auto const equals = item.find('=');
    if (equals == std::string_view::npos) {
      throw Host::ScriptError("--trace takes FACILITY=LEVEL, not " + std::string(item));
    }
    auto const highest = Host::number(item.substr(equals + 1), Mox::numTraceLevels - 1);
    for (unsigned level = 0; level <= highest; ++level) {
      Mox::traceLevelIs(item.substr(0, equals), level, true);
    }
  }
}

int play(std::istream& script, std::string const& fileName) {
  Host::AgentLibrary const library(agentLibrary);
  Host::Host host(library, std::cout);
  unsigned lineNumber = 0;
  for (std::string line; std::getline(script, line);) {
    ++lineNumber;
    try {
      host.play(line);
    } catch (std::exception const& error) {  // a ScriptError, or what the platform refused
      std::cout.flush();
      std::cerr << fileName << ':' << lineNumber << ": " << error.what() << '\n';
      return scriptFailed;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string scriptName;
  try {
    for (int at = 1; at < argc; ++at) {
      std::string_view const argument = argv[at];
      if (argument == "--help") {
        std::cout << help;
        return 0;
      }
      if (argument == "--trace" && at + 1 < argc) {
        traceLevelsIs(argv[++at]);
      } else if (argument.starts_with("-") && argument != "-") {
        throw Host::ScriptError("no option " + std::string(argument) + "; see --help");
      } else if (scriptName.empty()) {
        scriptName = argument;
      } else {
        throw Host::ScriptError("one script at most; see --help");
      }
    }
  } catch (Host::ScriptError const& error) {
    std::cerr << "pelo-tcam-host: " << error.what() << '\n';
    return scriptFailed;
  }
  if (scriptName.empty() || scriptName == "-") return play(std::cin, "stdin");
  std::ifstream script(scriptName);
  if (!script) {
    std::cerr << "pelo-tcam-host: cannot read " << scriptName << '\n';
    return scriptFailed;
  }
  return play(script, scriptName);
}
