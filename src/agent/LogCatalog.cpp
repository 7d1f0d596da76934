/*
 * Holds a fixed table of named log messages and hands it out in two ways: as a view of the whole
 * table, and as a reference to the one entry that this agent logs. Each entry goes through one
 * helper, which fills in the settings that do not vary and leaves the name, the severity, the
 * texts and an optional interval to the entry. The table is const, so its readers share the same
 * handles and cannot change them. The order of the entries matters beyond their listing, because
 * the reference finds its entry by position and not by name.
 */
#include "agent/LogCatalog.h"

namespace Hardware::Pelo {
namespace {

using Mox::CallSupportIfPersists;
using Mox::ContactSupport;
using Mox::NoActionRequired;
using Severity = Mox::LogSeverity;

// The action text shared by HARDWARE_CHIP_BAD_VERSION and HARDWARE_NOT_PRESENT, so a change here
// changes what both tell the operator. HARDWARE_REG_ACCESS_FAILED has its own text, since it asks
// for a reset of the linecard and not for the card to be taken out. The array is at namespace
// scope and lasts as long as the process, so the pointer passed to the helper stays valid for as
// long as a handle may need it.
constexpr char reseatCard[] = "Remove and insert the card";
// The action text for PELO_ROUTING_OVERFLOW and PELO_IPV6_ROUTING_OVERFLOW, where routes do not
// fit and the operator has to act. The two matching RECOVERY_STARTED entries do not use it: their
// advice holds only if the overflow persists, and each names its own kind of overflow. A new
// wording here therefore has to be carried over to those two by hand. The RECOVERY_COMPLETED
// entries ask for no action at all.
constexpr char reconfigure[] = "Reconfigure your network.";

// Three messages are held back to one log in their interval; every message tells its occurrences
// apart by its name alone.
Mox::LogHandle message(char const* name, Severity severity, char const* format,
                       char const* explanation, char const* action, Mox::Seconds interval = 0) {
  // The values are matched by position, and the name, the format, the explanation and the action
  // are all plain character pointers: two of them swapped would still compile and would show up
  // only in the logged text. The last two values are the same for every entry, so entries differ
  // only in what they pass in. An entry that gives no interval gets 0, while
  // PELO_NIMBFPGA_ILKN_FLAP passes 60 and PELO_INTERRUPT_OCCURRED passes 7200. The format is not
  // checked here against any arguments, so whoever logs a message must pass values that fit its
  // placeholders in order: PELO_STUCK_VOQ_WITH_CREDITS takes a number first and then a string.
  return {name, severity, format, explanation, action, interval, 1, 0};
}

// clang-format off
Mox::LogHandle const catalog[] = {
  message("HARDWARE_ERROR_DETECTED", Severity::error, "A hardware error was detected on %s: %s.",
          "The chip reported an error that the software could not correct.", CallSupportIfPersists),
  message("HARDWARE_REG_ACCESS_FAILED", Severity::error, "Cannot read %s (%s) registers.",
          "Failed to read a chip's registers. This means either the chip is faulty, or PciE "
          "access has failed.", "Reset the linecard"),
  message("HARDWARE_CHIP_BAD_VERSION", Severity::error,
          "Cannot access %s (%s). Unexpected version: %d",
          "The version of this chip is not what was expected. This probably means the read of "
          "the version register failed, and we cannot access the chip's registers.", reseatCard),
  message("HARDWARE_NOT_PRESENT", Severity::error,
          "Previously accessible hardware %s is no longer accessible.",
          "Hardware which was previously accessible is no longer. Possibly the linecard was "
          "removed, or there is a PciE problem.", reseatCard),
  message("PELO_SWITCH_INIT_FAILED", Severity::error, "Initialization of %s failed: %s.",
          "The switching chip could not be brought up.", CallSupportIfPersists),
  message("PELO_INIT_FAILED", Severity::error, "Initialization of %s failed.",
          "A forwarding chip could not be brought up.", CallSupportIfPersists),
  message("PELO_INIT_SUCCEEDED", Severity::info, "Initialization of %s succeeded.",
          "A forwarding chip was brought up.", NoActionRequired),
  message("PELO_POWER_CYCLE_AFTER_INIT_FAILURE", Severity::error,
          "%s is power cycled after its initialization failed.",
          "The card is restarted to recover from a failed initialization.", CallSupportIfPersists),
  message("PELO_POWER_OFF_AFTER_DDR_PLL_LOCKED_FAILURE", Severity::error,
          "%s is powered off: its DDR PLL did not lock.",
          "The card's memory clock did not start, so the card cannot work.", CallSupportIfPersists),
  message("ETH_MACADDRBANKFULL", Severity::warning,
          "Unable to program %s host table entry for MAC address %s in VLAN %d due to hardware "
          "resource exhaustion",
          "The specified MAC address could not be programmed into the switching ASIC due to hash "
          "collisions in a bucket. Packets destined to the address will be flooded.",
          "Reduce the number of host table entries that need to be programmed into the switching "
          "ASIC. One or more of the following steps might be helpful: 1. Reduce the number of "
          "static mac entries. 2. Clear dynamic mac table entries. 3. Introduce additional layer 3 "
          "boundaries to reduce the number of MAC addresses. Please contact your technical support "
          "representative if you need additional assistance.", 60),
  message("PELO_FABRIC_NOT_PRESENT", Severity::error,
          "%s can no longer access the switching fabric, stopping all traffic.",
          "The chassis's fabriccards have been removed, or are not working. The chassis must have "
          "working fabriccards for traffic to forward.", "Reinsert the fabriccards."),
  message("PELO_INIT_TOO_LONG", Severity::error, "Initialization of %s takes too long.",
          "A forwarding chip did not come up in the time allowed.", CallSupportIfPersists),
  message("PELO_ERROR_OCCURRED", Severity::error, "An error occurred on %s: %s.",
          "A forwarding chip reported an error.", CallSupportIfPersists),
  message("PELO_QDR_ECC_ERROR", Severity::error, "ECC error in the QDR memory of %s.",
          "The chip's QDR memory returned data that failed its check.", CallSupportIfPersists),
  message("PELO_FABRIC_FIFO_SIZE_ERROR", Severity::error, "Fabric FIFO size error on %s.",
          "A fabric FIFO of the chip is configured with a size it cannot have.",
          CallSupportIfPersists),
  message("PELO_INGRESS_RESET", Severity::warning, "The ingress of %s is reset.",
          "The ingress of the chip is reset to recover from an error.", NoActionRequired),
  message("PELO_RESET_FULL_CHIP", Severity::warning, "%s is reset.",
          "The whole chip is reset to recover from an error.", NoActionRequired),
  message("PELO_REQUEST_RESET", Severity::warning, "A reset of %s is requested: %s.",
          "Software asked for a reset of the chip.", NoActionRequired),
  message("PELO_EXPECTED_INGRESS_RESET", Severity::info, "The ingress of %s is reset as expected.",
          "A planned reset of the chip's ingress.", NoActionRequired),
  message("PELO_ROUTING_OVERFLOW", Severity::error,
          "%s is unable to fit all the routes in hardware due to lack of %s. All routed traffic "
          "will be dropped.", "All routed traffic will be dropped due to lack of hardware "
          "resources.", reconfigure),
  message("PELO_ROUTING_OVERFLOW_RECOVERY_STARTED", Severity::error,
          "%s is starting to recover from routing overflow.", "All routes are being re-added.",
          "Reconfigure your network if routing overflow persists."),
  message("PELO_ROUTING_OVERFLOW_RECOVERY_COMPLETED", Severity::error,
          "%s has recovered from routing overflow.", "All routes are in hardware again.",
          NoActionRequired),
  message("PELO_IPV6_ROUTING_OVERFLOW", Severity::error,
          "%s is unable to fit all the ipv6 routes in hardware due to lack of %s. All ipv6 routed "
          "traffic will be dropped.", "All ipv6 routed traffic will be dropped due to lack of "
          "hardware resources.", reconfigure),
  message("PELO_IPV6_ROUTING_OVERFLOW_RECOVERY_STARTED", Severity::error,
          "%s is starting to recover from ipv6 routing overflow.",
          "All ipv6 routes are being re-added.",
          "Reconfigure your network if ipv6 routing overflow persists."),
  message("PELO_IPV6_ROUTING_OVERFLOW_RECOVERY_COMPLETED", Severity::error,
          "%s has recovered from ipv6 routing overflow.", "All ipv6 routes are in hardware again.",
          NoActionRequired),
  message("PELO_FABRIC_REQUEST_AUDIT", Severity::info, "Fabric request audit on %s: %s.",
          "A periodic check of the fabric requests found what the message says.",
          NoActionRequired),
  message("PELO_NIMBFPGA_SEU_ERROR", Severity::error, "%s detected a single event upset.",
          "A bit of the FPGA's configuration memory flipped.", ContactSupport),
  message("PELO_NIMBFPGA_CRC_ERROR", Severity::warning, "%s detected a CRC error.",
          "The FPGA received data that failed its check.", NoActionRequired),
  message("PELO_NIMBFPGA_ILKN_FLAP", Severity::error, "%s detected an ILKN link flap",
          "Some traffic may be dropped", CallSupportIfPersists, 60),
  message("PELO_PETRA_NOT_QUIET", Severity::debug, "%s is not quiet.",
          "The chip still had traffic in flight when it was expected to be idle.",
          NoActionRequired),
  message("PELO_STUCK_SCHEDULER_SHAPER", Severity::warning, "A scheduler shaper of %s is stuck.",
          "A shaper of the egress scheduler stopped giving credits.", CallSupportIfPersists),
  message("PELO_RESET_EGRESS_SCHEDULER", Severity::warning, "The egress scheduler of %s is reset.",
          "The egress scheduler is reset to recover from a stuck shaper.", NoActionRequired),
  message("PELO_STUCK_VOQ_INCONSISTENT_QUEUE", Severity::error, "Queue %d of %s is inconsistent.",
          "A virtual output queue holds packets but reports none.", NoActionRequired),
  message("PELO_STUCK_VOQ_WITH_CREDITS", Severity::warning, "Queue %d of %s is stuck with credits.",
          "A virtual output queue has credits but sends nothing.", NoActionRequired),
  message("PELO_AGENT_EXITING", Severity::warning, "Agent for %s is exiting because %s.",
          "A Pelo agent is exiting.", CallSupportIfPersists),
  message("PELO_EXPECTED_AGENT_EXIT", Severity::info,
          "Agent for %s will exit and restart because %s.", "Pelo agent will exit and restart.",
          NoActionRequired),
  message("PELO_DRAM_INIT_FAILURE", Severity::error, "The DRAM of %s failed to initialize.",
          "The chip's packet memory could not be brought up.", CallSupportIfPersists),
  message("PELO_POWER_CYCLE_REQUIRED", Severity::error, "%s needs a power cycle.",
          "The card cannot recover without being powered off and on.", CallSupportIfPersists),
  message("PELO_EGRESS_INCONSISTENT", Severity::error, "The egress of %s is inconsistent.",
          "The egress state of the chip does not agree with its configuration.",
          CallSupportIfPersists),
  message("PELO_EGRESS_CONSISTENT", Severity::error, "The egress of %s is consistent again.",
          "The egress state of the chip agrees with its configuration again.", NoActionRequired),
  message("PELO_FE600_WITHDRAWN_FROM_FABRIC", Severity::warning,
          "Fabric chip %s is withdrawn from the fabric.",
          "Traffic no longer goes through the fabric chip.", ContactSupport),
  message("PELO_FE600_RESTORED_TO_FABRIC", Severity::warning,
          "Fabric chip %s is restored to the fabric.",
          "Traffic goes through the fabric chip again.", NoActionRequired),
  message("PELO_POSSIBLE_FABRIC_ERROR", Severity::warning, "Possible fabric error on %s: %s.",
          "The fabric may be dropping traffic.", CallSupportIfPersists),
  message("PELO_RACL_MAX_LIMIT", Severity::error, "The routed ACLs of %s reached their limit.",
          "No further routed ACL entries fit in hardware.", NoActionRequired),
  message("PELO_FPGA_PARITY_ERROR", Severity::error, "Parity error in the FPGA of %s.",
          "The FPGA's memory returned data that failed its parity check.", CallSupportIfPersists),
  message("PELO_INTERRUPT_OCCURRED", Severity::error, "Interrupt %s on %s. %s",
          "Parity/Ecc errors have been detected in hardware. Most of these errors will be "
          "corrected by software", CallSupportIfPersists, 7200),
  message("PELO_POSSIBLE_STUCK_PORT", Severity::error, "Port %s of %s may be stuck.",
          "A port has packets queued but sends none.", CallSupportIfPersists),
  message("PELO_REBOOT_AFTER_INIT_FAILURE", Severity::error,
          "The system reboots after %s failed to initialize.",
          "A chip that the system cannot run without did not come up.", CallSupportIfPersists),
  message("PELO_SERDES_WITHDRAWN_FROM_FABRIC", Severity::warning,
          "Serdes %s of %s is withdrawn from the fabric.",
          "Traffic no longer goes through the fabric link.", CallSupportIfPersists),
  message("PELO_SERDES_RESTORED_TO_FABRIC", Severity::warning,
          "Serdes %s of %s is restored to the fabric.", "Traffic goes through the fabric link again.",
          NoActionRequired),
  message("PELO_POWER_OFF_AFTER_PERSISTENT_DMA_FAILURE", Severity::warning,
          "%s is powered off after persistent DMA failures.",
          "The card's DMA kept failing, so the card is taken out of service.",
          CallSupportIfPersists),
  message("PELO_DDR_NO_INFO", Severity::error, "No DDR information for %s.",
          "The card does not say how its memory is to be set up.", ContactSupport),
  message("PELO_IRR_MCDB_PARITY_ERROR_CORRECTED", Severity::warning,
          "A parity error in the multicast database of %s was corrected.",
          "Software rewrote the entry that failed its parity check.", NoActionRequired),
  message("PELO_CHIP_LEVEL_STORM_CONTROL_NOT_SUPPORTED_IN_NON_ARAD_CHIPS", Severity::warning,
          "Storm control per chip is not supported on %s.",
          "Only some chip models limit storms per chip; the setting is ignored on the others.",
          NoActionRequired),
  message("PELO_HASH_PRESET_ON_MIXED_FAPTYPE_SYSTEM", Severity::warning,
          "The hash preset %s is not applied on a system of mixed chip types.",
          "Chips of different types cannot share the hash preset.", NoActionRequired),
  message("PELO_DRAM_RETUNE", Severity::info, "The DRAM of %s is tuned again.",
          "The chip's packet memory interface is tuned again to keep it reliable.",
          NoActionRequired),
  message("PELO_MIRROR_RATE_LIMIT_INCOMPATIBLE", Severity::error,
          "The mirror rate limit %s is not supported on %s.",
          "The chip cannot limit mirrored traffic as configured; the limit is ignored.",
          NoActionRequired),
};
// clang-format on

}  // namespace

// The array converts to a span that takes its length from the array's type, so an entry added to
// the table is included with no count to update. Nothing is copied: the span points at the table
// itself, which has static storage, so a caller may keep the span after the call. The elements are
// const, and a caller can read the handles but not replace them. Positions in the span are the
// positions in the table, counted from 0, so element 0 is HARDWARE_ERROR_DETECTED.
std::span<Mox::LogHandle const> logCatalog() { return catalog; }

// The index must follow the table: counted from 0, entry 35 is PELO_EXPECTED_AGENT_EXIT. An entry
// inserted or removed ahead of it shifts the position, and the compiler does not notice. With one
// more entry in front, 35 would name PELO_AGENT_EXITING, a warning that also takes two strings, so
// an expected restart would be logged as a problem to call support about. New entries placed after
// this one leave the index right. The definition stands outside the unnamed namespace so that
// other units can link to it, though the table itself is visible only here.
Mox::LogHandle const& PELO_EXPECTED_AGENT_EXIT = catalog[35];

}  // namespace Hardware::Pelo
