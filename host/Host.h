#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "host/AgentLibrary.h"
#include "sim/Switch.h"

namespace Host {

class CmdletPrinter;

// The switch around one agent, driven by the lines of a script: the platform, the clients, the
// cards and coprocessors, the redundancy state, the ring and the time. It prints what the script
// asks to see on `out`.
class Host {
 public:
  Host(AgentLibrary const& library, std::ostream& out);
  Host(Host const&) = delete;
  Host& operator=(Host const&) = delete;
  ~Host();

  // One line of a script, and the activity loop until it is idle, but after ring take. Throws
  // ScriptError.
  void play(std::string const& line);

 private:
  using Words = std::vector<std::string>;

  void platform(Words const& words);
  void redundancy(Words const& words);
  void db(Words const& words);
  void slice(Words const& words);
  void coprocessor(Words const& words);
  void remove(Words const& words);
  void start(Words const& words);
  void stop(Words const& words);
  void client(Words const& words);
  void request(Words const& words);
  void withdraw(Words const& words);
  void interrupt(Words const& words);
  void ring(Words const& words);
  void wait(Words const& words);
  void commands(Words const& words);
  void show(Words const& words);

  AgentLibrary const& library_;
  std::ostream& out_;
  Sim::Switch switch_;
  Mox::Ptr<CmdletPrinter> printer_;
  Mox::Ptr<Hostkit::CAgent> agent_;
  bool loopWaits_ = false;  // after this line
};

}  // namespace Host
