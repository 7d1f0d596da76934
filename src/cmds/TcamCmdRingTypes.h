#pragma once

// The unit TcamCmdRingTypes: the commands that program the on-chip TCAM of the FAPs through the
// command ring, and the batches that carry them. Each is made by its factory, given its optional
// attributes, appended to a batch and not changed afterwards; the ring encodes it for each chip
// type among its FAPs when it takes the batch up. Their reflection is declared apart from them,
// in the unit's reflection file.

#include "cmds/HitTableType.h"
#include "cmds/TcamAccessProfileWriteCmd.h"
#include "cmds/TcamActionHitWriteCmd.h"
#include "cmds/TcamBankBlockOwnerWriteCmd.h"
#include "cmds/TcamDownloadCmds.h"
#include "cmds/TcamInitWriteCmd.h"
#include "cmds/TcamManager0Cmd.h"
#include "cmds/TcamManager1Cmd.h"
#include "cmds/TcamNopWriteCmd.h"
#include "cmds/TcamParityMachineConfigurationWriteCmd.h"
#include "cmds/TcamPdProfileWriteCmd.h"
#include "cmds/TcamQueryFailureCmd.h"
#include "cmds/TcamReservationCmds.h"
#include "cmds/TcamResetBlockWriteCmd.h"
#include "cmds/TcamWriteCmd.h"

namespace Hardware::Pelo::AradTcam {

// Describes the unit's types to introspection, once, and only while it is active. Asking any of
// their descriptors tries it too.
void moxInitTcamCmdRingTypes();

// The load step of the unit: each descriptor with its type node, then the registration.
void loadTcamCmdRingTypes();

}  // namespace Hardware::Pelo::AradTcam
